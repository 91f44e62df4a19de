# Writes a manual page as plain text for Windows: UTF-8 with a byte-order mark and CR LF line
# ends, no overstriking or colour, 78 columns.
#   cmake -DGROFF=groff -DPAGE=page.1 -DTEXT=page.txt -P text_manual.cmake
execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou -rLL=78n ${PAGE}
  OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not read ${PAGE}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${TEXT} "${byte_order_mark}${text}")

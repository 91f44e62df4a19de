#include "app/win32/role_list.h"

#include <commctrl.h>

#include <climits>

#include "app/main_window_layout.h"

namespace zerulin {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The list view reads the text and never writes through the pointer it is given.
char* Pointer(const Text& text) { return const_cast<char*>(text.str().c_str()); }

}  // namespace

bool SetUpRoleList(HWND list) {
  const DWORD extended = LVS_EX_GRIDLINES | LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES;
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);  // returns the old ones
  bool done = SendMessageA(list, LVM_SETTEXTCOLOR, 0, kBlack) &&
              SendMessageA(list, LVM_SETTEXTBKCOLOR, 0, kWhite) &&
              SendMessageA(list, LVM_SETBKCOLOR, 0, kWhite);
  for (int column = 0; column < kRoleColumnCount; ++column) {
    const Text title = layout::kColumns[column].title;
    LVCOLUMNA description{};
    description.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    description.fmt = LVCFMT_LEFT;
    description.cx = layout::kColumns[column].width;
    description.pszText = Pointer(title);
    done = done && SendMessageA(list, LVM_INSERTCOLUMNA, column,
                                reinterpret_cast<LPARAM>(&description)) == column;
  }
  return done;
}

int InsertRoleRow(HWND list, std::optional<int> position, const Text& itemText) {
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_INDENT | LVIF_PARAM;
  item.iItem = position.value_or(-1) < 0 ? INT_MAX : *position;  // past the end appends
  item.pszText = Pointer(itemText);
  item.iImage = -1;
  return static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

void SetRoleCell(HWND list, int item, std::optional<int> column, const Text& text) {
  LVITEMA cell{};
  cell.iSubItem = column.value_or(0);
  cell.pszText = Pointer(text);
  SendMessageA(list, LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&cell));
}

}  // namespace zerulin

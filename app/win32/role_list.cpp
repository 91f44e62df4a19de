/*
 * Drives a report-view list view through its messages. SetUpRoleList styles it and inserts the
 * columns once it is made, ScaleRoleColumns resizes them when the DPI changes, InsertRoleRow and
 * SetRoleCell fill rows, and RoleRows reads cells back. Each function works over kRoleColumnCount
 * columns from layout::kColumns, with code page 936 on the program's side and UTF-16 on the
 * list's.
 */
#include "app/win32/role_list.h"

#include <commctrl.h>

#include <climits>
#include <string>

#include "app/main_window_layout.h"
#include "app/win32/wide_text.h"
#include "app/win32/window_dpi.h"

namespace zerulin {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The list view reads the text and never writes through the pointer it is given.
wchar_t* Pointer(const std::wstring& text) { return const_cast<wchar_t*>(text.c_str()); }

}  // namespace

bool SetUpRoleList(HWND list, UINT dpi) {
  const DWORD extended = LVS_EX_GRIDLINES | LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);  // returns the old ones
  // Each colour message answers nonzero on success; through && one refusal also skips the later
  // ones and every column insertion below.
  bool done = SendMessageW(list, LVM_SETTEXTCOLOR, 0, kBlack) &&
              SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, kWhite) &&
              SendMessageW(list, LVM_SETBKCOLOR, 0, kWhite);
  for (int column = 0; column < kRoleColumnCount; ++column) {
    const std::wstring title = WideText(layout::kColumns[column].title);
    LVCOLUMNW description{};
    description.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    description.fmt = LVCFMT_LEFT;
    description.cx = ScaledPixels(layout::kColumns[column].width, dpi);
    description.pszText = Pointer(title);
    // LVM_INSERTCOLUMNW answers the index it used, -1 on failure; anything but the requested index
    // counts as refused.
    done = done && SendMessageW(list, LVM_INSERTCOLUMNW, column,
                                reinterpret_cast<LPARAM>(&description)) == column;
  }
  return done;
}

void ScaleRoleColumns(HWND list, UINT dpi) {
  for (int column = 0; column < kRoleColumnCount; ++column) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column,
                 ScaledPixels(layout::kColumns[column].width, dpi));
  }
}

int InsertRoleRow(HWND list, std::optional<int> position, const Text& itemText) {
  const std::wstring text = WideText(itemText.view());
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE | LVIF_INDENT | LVIF_PARAM;
  // Absent gives -1 and so INT_MAX, an index past the last item, which the list view takes as an
  // append.
  item.iItem = position.value_or(-1) < 0 ? INT_MAX : *position;  // past the end appends
  item.pszText = Pointer(text);
  item.iImage = -1;
  return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void SetRoleCell(HWND list, int item, std::optional<int> column, const Text& text) {
  const std::wstring wide = WideText(text.view());
  LVITEMW cell{};
  // LVM_SETITEMTEXTW reads only iSubItem and pszText, so no mask is set.
  cell.iSubItem = column.value_or(0);
  cell.pszText = Pointer(wide);
  SendMessageW(list, LVM_SETITEMTEXTW, item, reinterpret_cast<LPARAM>(&cell));
}

RoleTable RoleRows(HWND list, int first, int count) {
  RoleTable rows(static_cast<size_t>(count));
  for (int row = 0; row < count; ++row) {
    for (int column = 0; column < kRoleColumnCount; ++column) {
      // A cell holds at most what its text asks for; grown until the list says it fits.
      std::wstring text(64, L'\0');
      for (;;) {
        LVITEMW cell{};
        cell.iSubItem = column;
        cell.pszText = text.data();
        cell.cchTextMax = static_cast<int>(text.size());
        const auto length = static_cast<size_t>(
            SendMessageW(list, LVM_GETITEMTEXTW, first + row, reinterpret_cast<LPARAM>(&cell)));
        // The list copies at most cchTextMax - 1 units, so a length filling that much may be cut
        // and the buffer doubles. A 70-unit cell: 63 back from 64, grown to 128, then 70 and kept.
        if (length + 1 < text.size()) {
          text.resize(length);
          break;
        }
        text.resize(text.size() * 2);
      }
      rows[row][column] = GbkText(text);
    }
  }
  return rows;
}

}  // namespace zerulin

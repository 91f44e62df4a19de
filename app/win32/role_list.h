// The role list: a report-view list view with the five role columns.
#pragma once

#include <windows.h>

#include <optional>

#include "app/role_view.h"
#include "text/text.h"

namespace zerulin {

// Gives a freshly made list view its look: grid lines, info tips and sub-item images, black
// text on white, and the columns ID, 玩家昵称, 大区, 等级 and 段位, left-aligned, without images,
// their widths scaled to `dpi`. False when the list view refused a part of it.
bool SetUpRoleList(HWND list, UINT dpi);

// Scales the columns' widths to `dpi` anew.
void ScaleRoleColumns(HWND list, UINT dpi);

// Inserts an item whose text is `itemText`, with no image, state, indent or item data, at
// `position`, or after the last item when the position is negative or absent. Returns the new
// item's index, -1 on failure.
int InsertRoleRow(HWND list, std::optional<int> position, const Text& itemText);

// Replaces the text of `column` (0 when absent) of item `item`.
void SetRoleCell(HWND list, int item, std::optional<int> column, const Text& text);

// The cells of `count` items from item `first`, as the list shows them.
RoleTable RoleRows(HWND list, int first, int count);

}  // namespace zerulin

// FillRoleTable: the role rows of a result page, written into a view.
#pragma once

#include "app/role_pattern.h"
#include "app/role_view.h"
#include "text/text.h"

namespace zerulin {

// "正则创建失败，请检查正则表达式语句是否有误！" in code page 936.
inline constexpr char kPatternFailedMessage[] =
    "\xD5\xFD\xD4\xF2\xB4\xB4\xBD\xA8\xCA\xA7\xB0\xDC\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xD5\xFD"
    "\xD4\xF2\xB1\xED\xB4\xEF\xCA\xBD\xD3\xEF\xBE\xE4\xCA\xC7\xB7\xF1\xD3\xD0\xCE\xF3\xA3\xA1";

// "匹配失败，QQ 查全区没有查到！数量：0" in code page 936; the 0 is part of the text.
inline constexpr char kNoMatchMessage[] =
    "\xC6\xA5\xC5\xE4\xCA\xA7\xB0\xDC\xA3\xAC"
    "QQ \xB2\xE9\xC8\xAB\xC7\xF8\xC3\xBB\xD3\xD0\xB2\xE9\xB5\xBD\xA3\xA1\xCA\xFD\xC1\xBF\xA3\xBA"
    "0";

// "找不到正则表达式引擎：本机的 VBScript 已关闭或卸载。请在“设置 > 系统 > 可选功能”中添加
// VBScript 后重试。" in code page 936: on a Windows where VBScript.RegExp cannot be made and no
// other pattern engine is built in, what is missing and how to turn it on.
inline constexpr char kNoPatternEngineMessage[] =
    "\xD5\xD2\xB2\xBB\xB5\xBD\xD5\xFD\xD4\xF2\xB1\xED\xB4\xEF\xCA\xBD\xD2\xFD\xC7\xE6\xA3\xBA"
    "\xB1\xBE\xBB\xFA\xB5\xC4"
    " VBScript "
    "\xD2\xD1\xB9\xD8\xB1\xD5\xBB\xF2\xD0\xB6\xD4\xD8\xA1\xA3\xC7\xEB\xD4\xDA\xA1\xB0\xC9\xE8\xD6"
    "\xC3"
    " > "
    "\xCF\xB5\xCD\xB3"
    " > "
    "\xBF\xC9\xD1\xA1\xB9\xA6\xC4\xDC\xA1\xB1\xD6\xD0\xCC\xED\xBC\xD3"
    " VBScript "
    "\xBA\xF3\xD6\xD8\xCA\xD4\xA1\xA3";

// Clears the view and writes one row per match of kRolePattern in `page` (code page 936):
// column 0 the match number from 1, columns 1 to 4 groups 1 to 4. Returns the row count.
// The rows reach the view as one table. When the pattern cannot be run or finds nothing, shows
// the matching message instead, leaves the rows as they were and returns 0; when no pattern
// engine can be had at all, kNoPatternEngineMessage.
int FillRoleTable(RoleView& view, const Text& page);

}  // namespace zerulin

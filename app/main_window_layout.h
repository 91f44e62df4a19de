// The main window as both front ends build it, written once as plain data: places and sizes
// in pixels at 96 DPI, texts in code page 936. A window scales the pixels to its screen.
#pragma once

#include <array>

#include "app/role_view.h"
#include "text/text.h"

namespace zerulin::layout {

// The whole window, frame included; it opens centred on the primary screen.
inline constexpr int kWindowWidth = 436;
inline constexpr int kWindowHeight = 290;

// A place in the window's client area.
struct Rect {
  int left;
  int top;
  int width;
  int height;
};

enum class ControlKind { kLabel, kPushButton, kEdit, kReportList };

// The system's default GUI font, or one of the window's fonts A and B.
enum class FontName { kDefaultGui, kA, kB };

struct Control {
  const char* name;  // as the window's layout names it
  ControlKind kind;
  Rect place;
  const char* text;  // shown from the start
  FontName font;
  bool tabStop;
};

// An account of the bundled demo service, in the number box from the start so that a first
// click shows rows.
inline constexpr char kSampleNumber[] = "2718281828";

inline constexpr Control kNumberLabel = {
    "\xB1\xEA\xC7\xA9"
    "1",  // 标签1
    ControlKind::kLabel,
    {8, 222, 32, 24},
    "QQ\xBA\xC5\xA3\xBA",  // QQ号：
    FontName::kDefaultGui,
    false};
inline constexpr Control kForumButton = {
    "\xB0\xB4\xC5\xA5"
    "2",  // 按钮2
    ControlKind::kPushButton,
    {304, 216, 112, 32},
    "Telvario",
    FontName::kB,
    true};
inline constexpr Control kNumberEdit = {
    "\xB1\xE0\xBC\xAD\xBF\xF2"
    "1",  // 编辑框1
    ControlKind::kEdit,
    {40, 221, 136, 24},
    kSampleNumber,
    FontName::kA,
    true};
inline constexpr Control kRoleList = {
    "\xB3\xAC\xBC\xB6\xC1\xD0\xB1\xED\xBF\xF2"
    "1",  // 超级列表框1
    ControlKind::kReportList,
    {9, 8, 408, 200},
    "",
    FontName::kDefaultGui,
    true};
inline constexpr Control kQueryButton = {
    "\xB0\xB4\xC5\xA5"
    "1",  // 按钮1
    ControlKind::kPushButton,
    {196, 217, 86, 32},
    "\xB2\xE9\xD1\xAF",  // 查询
    FontName::kA,
    true};

// Every control in the order the window makes them, which is also the Tab order.
inline constexpr std::array<const Control*, 5> kControls = {
    &kNumberLabel, &kForumButton, &kNumberEdit, &kRoleList, &kQueryButton};

// Fonts A and B differ only in the face: bold, with characters 14 pixels high.
inline constexpr char kFontAFace[] = "\xD3\xD7\xD4\xB2";  // 幼圆
inline constexpr char kFontBFace[] = "\xB7\xC2\xCB\xCE";  // 仿宋
inline constexpr int kFontCharacterHeight = 14;
inline constexpr int kFontWeight = 700;

// The role list's columns, left-aligned, with their titles and widths.
struct Column {
  const char* title;
  int width;
};
inline constexpr std::array<Column, kRoleColumnCount> kColumns = {{
    {"ID", 30},
    {"\xCD\xE6\xBC\xD2\xEA\xC7\xB3\xC6", 120},  // 玩家昵称
    {"\xB4\xF3\xC7\xF8", 80},                   // 大区
    {"\xB5\xC8\xBC\xB6", 50},                   // 等级
    {"\xB6\xCE\xCE\xBB", 100},                  // 段位
}};

// The role list's context menu: copy the selected row, and all rows with the column titles.
inline constexpr char kCopyRowCommand[] = "\xB8\xB4\xD6\xC6";                  // 复制
inline constexpr char kCopyAllCommand[] = "\xB8\xB4\xD6\xC6\xC8\xAB\xB2\xBF";  // 复制全部

// The caption of a query's message box: "信息：".
inline constexpr char kMessageCaption[] = "\xD0\xC5\xCF\xA2\xA3\xBA";

// "Zerulin  欢迎访问Morvent论坛：" followed directly by the forum's host.
Text WindowCaption();

// The forum thread 按钮2 opens in the browser: http://<forum host>/forum.php?...
Text ForumThreadAddress();

}  // namespace zerulin::layout

// The window's fixed texts, in code page 936 like every text the window shows.
#pragma once

namespace zerulin {

// "Zerulin  欢迎访问Morvent论坛：", followed in the caption by the forum host.
inline constexpr char kCaptionStart[] =
    "Zerulin  \xBB\xB6\xD3\xAD\xB7\xC3\xCE\xCA"
    "Morvent\xC2\xDB\xCC\xB3\xA3\xBA";

// "QQ号："
inline constexpr char kNumberLabel[] = "QQ\xBA\xC5\xA3\xBA";

inline constexpr char kForumButton[] = "Telvario";

// "查询"
inline constexpr char kQueryButton[] = "\xB2\xE9\xD1\xAF";

// "信息：", the caption of a query's message box.
inline constexpr char kMessageCaption[] = "\xD0\xC5\xCF\xA2\xA3\xBA";

// Face names of fonts A ("幼圆") and B ("仿宋").
inline constexpr char kFontAFace[] = "\xD3\xD7\xD4\xB2";
inline constexpr char kFontBFace[] = "\xB7\xC2\xCB\xCE";

}  // namespace zerulin

/*
 * Builds the window caption and the forum thread address around the one shared forum host.
 */
#include "app/main_window_layout.h"

#include "app/hosts.h"

namespace zerulin::layout {

Text WindowCaption() {
  return ConcatText(
      "Zerulin  \xBB\xB6\xD3\xAD\xB7\xC3\xCE\xCA"
      "Morvent\xC2\xDB\xCC\xB3\xA3\xBA",
      kForumHost);
}

Text ForumThreadAddress() {
  return ConcatText("http://", kForumHost, "/forum.php?mod=viewthread&tid=42&extra=page=1");
}

}  // namespace zerulin::layout

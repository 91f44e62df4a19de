// QueryRoles: one role query from the number box to the filled list.
#pragma once

#include "app/role_view.h"
#include "text/text.h"

namespace zerulin {

// Posts "qq=" + the number to http://<serviceHost>/index/ajax_lol.html, reads the number box
// again (it may have changed meanwhile), fetches http://<serviceHost>/<number>.html and fills
// `view` from the page. The number goes out as typed. Without `cookies` the post's cookies
// reach the page request through the process-wide cookie store; with it they travel in
// *cookies alone (start it empty), so queries side by side keep their sessions apart.
// Returns false when either request got no answer (no connection, or no status line came
// back); the view then shows what it shows for an empty page.
bool QueryRoles(RoleView& view, const Text& serviceHost, Text* cookies = nullptr);

}  // namespace zerulin

#pragma once
#include <webkit2/webkit2.h>

namespace installer::platform {

// Keeps `view` on the page's own origin: navigation anywhere else, in any frame, is refused and no
// second window is ever opened. Web links are opened by the page through the opener facility.
void restrict_navigation(WebKitWebView* view);

}  // namespace installer::platform

#pragma once
#include <webkit2/webkit2.h>

#include "platform/web_window.hpp"

namespace installer::platform {

// Keeps `view` where `may_navigate` allows: navigation anywhere else, in any frame, is refused and
// no second window is ever opened. Web links are opened by the page through the opener facility.
void restrict_navigation(WebKitWebView* view, WebWindowSetup::NavigationRule may_navigate);

}  // namespace installer::platform

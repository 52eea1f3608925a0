#pragma once
#include <webkit2/webkit2.h>

#include "platform/web_window.hpp"

namespace installer::platform {

// The window's web view in `context`, with the start-up script injected at document start in the top
// frame; controlled by automation when the setup allows it. Floating: the window takes it.
WebKitWebView* create_web_view(WebKitWebContext* context, const WebWindowSetup& setup);

}  // namespace installer::platform

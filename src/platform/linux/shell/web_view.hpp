#pragma once
#include <webkit2/webkit2.h>

#include <cstdint>

#include "platform/web_window.hpp"

namespace installer::platform {

// The window's web view in `context`, with the start-up script injected at document start in the top
// frame, showing the page's colour until the page draws; controlled by automation when the setup
// allows it. Floating: the window takes it.
WebKitWebView* create_web_view(WebKitWebContext* context, const WebWindowSetup& setup);

// 0xRRGGBB as a toolkit colour.
GdkRGBA opaque_colour(std::uint32_t rgb);

}  // namespace installer::platform

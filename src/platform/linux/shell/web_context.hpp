#pragma once
#include <webkit2/webkit2.h>

#include "glib_owner.hpp"
#include "platform/web_window.hpp"

namespace installer::platform {

// The web context of the window: storage in the per-application folders, the page's scheme, the
// user's preferred language, and remote control only when started for automation.
GObjectOwner<WebKitWebContext> create_web_context(const WebWindowSetup& setup);

}  // namespace installer::platform

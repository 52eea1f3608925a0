#pragma once
#include <webkit2/webkit2.h>

namespace installer::platform {

// Serves the embedded page files under the page's own scheme, as a secure origin. Any path that is
// not one of the embedded files gets 404; no request ever reaches the file system.
void register_app_scheme(WebKitWebContext* context);

}  // namespace installer::platform

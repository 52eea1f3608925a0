#pragma once
#include <webkit2/webkit2.h>

namespace installer::platform {

// When the web view's content process dies (a crash, or the system ending it for its memory), the
// window would stay blank for good; the start page is loaded again instead, a few times at most, so
// a page that brings its process down every time cannot keep the installer reloading.
void recover_from_web_process_crashes(WebKitWebView* view);

}  // namespace installer::platform

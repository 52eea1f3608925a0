#pragma once

namespace installer::platform {

// True when `uri` lies in the page's own origin (app://localhost, no port). Everything else is
// foreign: it is not navigated to and its messages are not answered.
bool is_page_origin(const char* uri);

}  // namespace installer::platform

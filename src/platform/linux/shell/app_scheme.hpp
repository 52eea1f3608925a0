#pragma once
#include <webkit2/webkit2.h>

#include <string>

#include "platform/web_window.hpp"

namespace installer::platform {

// Answers every request under `scheme` with `serve`, as a secure origin.
void register_page_scheme(WebKitWebContext* context, const std::string& scheme,
                          WebWindowSetup::PageFileServer serve);

}  // namespace installer::platform

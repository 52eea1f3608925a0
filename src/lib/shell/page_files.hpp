#pragma once
// What the page's own scheme answers: the embedded files of the page, and 404 for anything else.

#include <string_view>

#include "platform/web_window.hpp"

namespace installer::shell {

// `url` is the whole requested URL, `path` its path as the web view reports it. No request ever
// reaches the file system.
platform::WebWindowSetup::PageFile serve_page_file(std::string_view url, std::string_view path);

}  // namespace installer::shell

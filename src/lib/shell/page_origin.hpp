#pragma once
// The page's own origin: the embedded files are served under it, and nothing else is trusted.

#include <string_view>

namespace installer::shell {

// True when `url` (a URL, or an origin "scheme://host[:port]") lies in the page's own origin:
// app://localhost, no port, no user. Everything else is foreign: it is not navigated to and its
// messages are not answered.
bool is_page_origin(std::string_view url);

// Whether the view may show `url`: the page's origin, or an empty document that takes its
// origin from the page (about:blank, about:srcdoc).
bool may_navigate(std::string_view url);

}  // namespace installer::shell

#pragma once
// A response body as text: decoded by the charset of its Content-Type, UTF-8 by default, with
// undecodable bytes replaced by U+FFFD (the answer to the page must be valid UTF-8).

#include <string>
#include <string_view>

namespace installer::net {

// `content_type` is the response's Content-Type value, empty when it has none.
std::string body_text(std::string_view bytes, std::string_view content_type);

}  // namespace installer::net

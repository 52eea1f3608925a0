/*
 * Converts a response body to UTF-8 in two steps: charset_of extracts the charset name, then
 * body_text picks the converter by it. A missing or unlisted charset goes to utf8_lossy.
 */
#include "net/body_text.hpp"

#include <algorithm>
#include <cctype>

#include "core/utf8.hpp"

namespace installer::net {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The charset parameter of a Content-Type value, lower case, or empty.
std::string charset_of(std::string_view content_type) {
  const std::string type = lower(content_type);
  const auto at = type.find("charset=");
  if (at == std::string::npos) return {};
  // Skips the 8 characters of "charset=". For `text/html; Charset="Latin1"; a=b` the value is cut
  // at the semicolon and stripped to latin1.
  std::string value = type.substr(at + 8);
  value = value.substr(0, value.find(';'));
  std::erase_if(value, [](char c) { return c == '"' || c == '\'' || c == ' '; });
  return value;
}

std::string latin1_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // A Latin-1 byte equals its Unicode code point, so two UTF-8 bytes suffice: 0xE9 becomes
      // 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::string body_text(std::string_view bytes, std::string_view content_type) {
  const std::string charset = charset_of(content_type);
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii") return latin1_to_utf8(bytes);
  return utf8_lossy(bytes);
}

}  // namespace installer::net

#pragma once
#include <string>
#include <string_view>

namespace installer {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The bytes with each ill-formed sequence replaced by U+FFFD; well-formed UTF-8 passes unchanged.
std::string utf8_lossy(std::string_view bytes);

// Text from a web engine, which encodes a string's unpaired surrogate as though it were a character
// (three bytes ED A0..BF 80..BF, "WTF-8"; WebKitGTK does): each such surrogate becomes one U+FFFD,
// as the same string gives through UTF-16 (utf8_from_utf16) or as an escaped "\udc00", and every
// other ill-formed sequence is replaced as utf8_lossy replaces it.
std::string utf8_from_wtf8(std::string_view bytes);

// The same text as UTF-16 code units, ill-formed sequences replaced as utf8_lossy does: what a
// toolkit string built from them holds is exactly utf8_lossy(bytes).
std::u16string utf16_from_utf8(std::string_view bytes);

// UTF-16 code units as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view units);

}  // namespace installer

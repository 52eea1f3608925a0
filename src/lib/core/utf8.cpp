/*
 * Checks, repairs and converts text between UTF-8 and UTF-16. All reading of UTF-8 goes through
 * read_sequence, which reports either a well-formed length or how many bytes to replace, so
 * validation, repair and conversion agree on what is ill-formed. Its callers drop the reported
 * bytes from the front and go on with the rest. Either outcome covers at least one byte, which is
 * what makes their loops end.
 */
#include "core/utf8.hpp"

namespace installer {
namespace {

struct Sequence {
  std::size_t length;  // of the well-formed sequence at the start, 0 when there is none
  std::size_t broken;  // otherwise: the bytes one U+FFFD stands for (the maximal ill-formed subpart)
};

// Reads the sequence at the start of `bytes` (not empty).
Sequence read_sequence(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char lead = *p;
  if (lead < 0x80) return {1, 0};
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // 80..C1 and F5..FF start no sequence: they are continuation bytes, leads that could only give
    // overlong forms, or beyond the range.
    return {0, 1};
  }
  // The lead and every byte that still fits the sequence so far are one broken unit.
  for (std::size_t i = 1; i < length; ++i) {
    // E2 82 41 stops at i = 2, so E2 82 is one broken unit and 41 is read anew as "A". Input that
    // ends early stops the same way.
    const bool fits = i < bytes.size() && p[i] >= (i == 1 ? low : 0x80) && p[i] <= (i == 1 ? high : 0xBF);
    if (!fits) return {0, i};
  }
  return {length, 0};
}

// The code point of a well-formed sequence of `length` bytes.
char32_t decode(const unsigned char* p, std::size_t length) {
  if (length == 1) return p[0];
  // Masks off the length marker: for three bytes 0xFF >> 4 keeps the low four bits, so E2 82 AC
  // gives 0x2, then 0x82, then 0x20AC.
  char32_t point = p[0] & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (p[i] & 0x3F);
  return point;
}

// Expects a code point up to 0x10FFFF that is no surrogate, and checks neither; utf8_from_utf16
// replaces lone halves before it calls.
void append_utf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto sequence = read_sequence(bytes);
    if (sequence.length == 0) return false;
    bytes.remove_prefix(sequence.length);
  }
  return true;
}

namespace {

// Whether `bytes` starts with a surrogate encoded as a three-byte sequence: ED A0..BF 80..BF.
bool starts_with_encoded_surrogate(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  return bytes.size() >= 3 && p[0] == 0xED && p[1] >= 0xA0 && p[1] <= 0xBF && p[2] >= 0x80 && p[2] <= 0xBF;
}

std::string lossy(std::string_view bytes, bool surrogate_is_one_unit) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto sequence = read_sequence(bytes);
    if (sequence.length) {
      out.append(bytes.substr(0, sequence.length));
      bytes.remove_prefix(sequence.length);
      continue;
    }
    out.append("\xEF\xBF\xBD");  // U+FFFD
    // For ED B0 80 read_sequence reports one broken byte, as B0 is above 9F, and the two left over
    // would each be replaced too. Taking all three gives one U+FFFD instead of three.
    bytes.remove_prefix(surrogate_is_one_unit && starts_with_encoded_surrogate(bytes) ? 3 : sequence.broken);
  }
  return out;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) { return lossy(bytes, false); }

std::string utf8_from_wtf8(std::string_view bytes) { return lossy(bytes, true); }

std::u16string utf16_from_utf8(std::string_view bytes) {
  std::u16string out;
  // Enough for any input: no sequence or broken unit gives more UTF-16 units than it has bytes.
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto sequence = read_sequence(bytes);
    char32_t point = kReplacement;
    if (sequence.length) {
      point = decode(reinterpret_cast<const unsigned char*>(bytes.data()), sequence.length);
      bytes.remove_prefix(sequence.length);
    } else {
      bytes.remove_prefix(sequence.broken);
    }
    if (point < 0x10000) {
      out += static_cast<char16_t>(point);
    } else {
      // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives D83D DE00.
      point -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (point >> 10));
      out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    }
  }
  return out;
}

std::string utf8_from_utf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    // A high half pairs only with a low half right after it. Otherwise it is replaced alone, and
    // the next unit is looked at in its own right.
    if (is_high_surrogate(unit) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      append_utf8(out, kReplacement);
    } else {
      append_utf8(out, unit);
    }
  }
  return out;
}

}  // namespace installer

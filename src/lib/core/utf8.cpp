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
    return {0, 1};
  }
  // The lead and every byte that still fits the sequence so far are one broken unit.
  for (std::size_t i = 1; i < length; ++i) {
    const bool fits = i < bytes.size() && p[i] >= (i == 1 ? low : 0x80) && p[i] <= (i == 1 ? high : 0xBF);
    if (!fits) return {0, i};
  }
  return {length, 0};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto sequence = read_sequence(bytes);
    if (sequence.length == 0) return false;
    bytes.remove_prefix(sequence.length);
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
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
    bytes.remove_prefix(sequence.broken);
  }
  return out;
}

}  // namespace installer

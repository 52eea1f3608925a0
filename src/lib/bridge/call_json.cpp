#include "bridge/call_json.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/utf8.hpp"

namespace installer {
namespace {

constexpr std::string_view kReplacementEscape = "\\ufffd";

// The code unit of the escape "\uXXXX" starting at `at`, if there is one.
std::optional<unsigned> escaped_unit(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const char c = text[i];
    unit <<= 4;
    if (c >= '0' && c <= '9') unit |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') unit |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') unit |= static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
  }
  return unit;
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `text` with every escaped surrogate that is not half of a pair replaced by an escaped U+FFFD.
// Only escapes inside strings count; the text is otherwise left exactly as it is.
std::string replace_lone_surrogates(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (!in_string) {
      in_string = c == '"';
      out += c;
      ++i;
      continue;
    }
    if (c == '"') {
      in_string = false;
      out += c;
      ++i;
      continue;
    }
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
      ++i;
      continue;
    }
    const auto unit = escaped_unit(text, i);
    if (!unit || (!is_high_surrogate(*unit) && !is_low_surrogate(*unit))) {
      out.append(text.substr(i, 2));  // any other escape, kept whole so its second character is not read anew
      i += 2;
      continue;
    }
    const auto next = escaped_unit(text, i + 6);
    if (is_high_surrogate(*unit) && next && is_low_surrogate(*next)) {
      out.append(text.substr(i, 12));
      i += 12;
      continue;
    }
    out.append(kReplacementEscape);
    i += 6;
  }
  return out;
}

// What the reader reads: the text as UTF-8 (what the web engine encoded as an unpaired surrogate and
// every ill-formed sequence as U+FFFD), then every escaped lone surrogate as an escaped U+FFFD.
std::string readable_text(std::string_view text) { return replace_lone_surrogates(utf8_from_wtf8(text)); }

// The library's reason without its tag ("[json.exception.parse_error.101] "). What it quotes of the
// text may end inside a character; that part is replaced.
std::string reason_of(const Json::exception& e) {
  std::string_view what = e.what();
  if (what.starts_with("[json.exception.")) {
    if (const auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  return utf8_lossy(what);
}

// Reads events only to find the top-level object's string member of one name; keeps no values.
class MemberFinder final : public nlohmann::json_sax<Json> {
 public:
  explicit MemberFinder(std::string_view name) : name_(name) {}
  std::optional<std::string> found;

  bool null() override { return other(); }
  bool boolean(bool) override { return other(); }
  bool number_integer(number_integer_t) override { return other(); }
  bool number_unsigned(number_unsigned_t) override { return other(); }
  bool number_float(number_float_t, const string_t&) override { return other(); }
  bool binary(binary_t&) override { return other(); }
  bool string(string_t& value) override {
    if (at_member()) found = value;
    wanted_ = false;
    return true;
  }
  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& key) override {
    wanted_ = depth_ == 1 && top_is_object_ && key == name_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool at_member() const { return wanted_ && depth_ == 1; }
  // Any value but a string: a later member of the name that is not a string replaces an earlier one,
  // as it does in the parsed document.
  bool other() {
    if (at_member()) found.reset();
    wanted_ = false;
    return true;
  }
  bool open(bool object) {
    if (depth_ == 0) top_is_object_ = object;
    other();
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  std::string_view name_;
  std::uint64_t depth_ = 0;
  bool top_is_object_ = false;
  bool wanted_ = false;
};

}  // namespace

Result<CallJson> parse_call_json(std::string_view text, int max_depth) {
  bool too_deep = false;
  // The parser itself keeps its nesting on the heap; a value whose start lies too deep is dropped
  // with everything inside it, so nothing deeper is ever built.
  auto keep = [&too_deep, max_depth](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= max_depth) {
      too_deep = true;
      return false;
    }
    return true;
  };
  try {
    return CallJson{Json::parse(readable_text(text), keep), too_deep};
  } catch (const Json::exception& e) {  // every failure of the library: syntax, number range, …
    return fail(reason_of(e));
  }
}

std::optional<std::string> leading_string_member(std::string_view text, std::string_view name) {
  MemberFinder finder(name);
  Json::sax_parse(readable_text(text), &finder);
  return finder.found;
}

std::string too_deep_text(const std::string& command) {
  return "invalid args for command `" + command + "`: nested deeper than " + std::to_string(kMaxArgumentDepth) +
         " levels";
}

}  // namespace installer

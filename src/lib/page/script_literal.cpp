#include "page/script_literal.hpp"

#include "core/utf8.hpp"

namespace installer::page {

std::string js_string_literal(std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string literal = "\"";
  literal.reserve(text.size() + 2);
  for (const char16_t unit : utf16_from_utf8(text)) {
    if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
      literal += static_cast<char>(unit);
      continue;
    }
    literal += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) literal += kHex[(unit >> shift) & 0xF];
  }
  literal += '"';
  return literal;
}

std::string async_call_script(std::string_view function_body, std::string_view parameter, std::string_view argument) {
  std::string script = "(async function (";
  script.append(parameter).append(") {\n").append(function_body).append("\n})(");
  script.append(js_string_literal(argument));
  // The script's value is what evaluateJavaScript hands back. The call's promise is no value WebKit can
  // return, and an undefined one the WebKit of macOS 10.15 reports as an error (an unsupported result
  // type): every batch would count as failed. So the script ends on a plain value.
  script.append(").catch(function (error) { console.error(error); });\ntrue;\n");
  return script;
}

std::string preferred_language_script(std::string_view language_tag) {
  std::string script = "(function (language) {\n";
  script +=
      "  var languages = Object.freeze([language]);\n"
      "  Object.defineProperty(Navigator.prototype, \"language\", {configurable: true, get: function () { return language; }});\n"
      "  Object.defineProperty(Navigator.prototype, \"languages\", {configurable: true, get: function () { return languages; }});\n"
      "})(";
  script.append(js_string_literal(language_tag)).append(");\n");
  return script;
}

}  // namespace installer::page

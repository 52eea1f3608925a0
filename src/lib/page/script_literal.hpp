#pragma once
// Host data written into script text, for web views that can only evaluate a script: every value is a
// string literal the script engine reads back exactly, never code.

#include <string>
#include <string_view>

namespace installer::page {

// A double-quoted JavaScript string literal of `text` (UTF-8; ill-formed sequences become U+FFFD), in
// ASCII only: quote, backslash, control characters and everything outside ASCII are \uXXXX escapes,
// so the line and paragraph separators U+2028/U+2029 cannot end a line of the script and no lone
// surrogate reaches the script's text. The literal is also a JSON string of the same text.
std::string js_string_literal(std::string_view text);

// A script that calls an async function with body `function_body` and one parameter `parameter`,
// passing `argument` as a string literal. The script's own value is `true`: neither the call's promise
// nor undefined, which older WebKit (macOS 10.15's) reports as a failed evaluation. So it completes
// when the function has run to its first await; a failure after that is reported on the page's console.
std::string async_call_script(std::string_view function_body, std::string_view parameter, std::string_view argument);

// Runs before the page's scripts and makes navigator.language (and navigator.languages) report
// `language_tag`, for web views whose preferred language cannot be set otherwise.
std::string preferred_language_script(std::string_view language_tag);

}  // namespace installer::page

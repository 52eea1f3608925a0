#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "core/utf8.hpp"
#include "page/script_literal.hpp"
#include "process/captured_program.hpp"

using namespace installer;
using installer::page::async_call_script;
using installer::page::js_string_literal;
using installer::page::preferred_language_script;

namespace {

// Texts that would break out of, or end, a string literal spliced into a script unescaped.
const std::vector<std::string> kHostile = {
    "",
    "plain",
    "\"); window.hacked = true; (\"",
    "'; window.hacked = true; '",
    "back\\slash \\u0041 \\",
    "lines\n\r\t and \x01\x1F\x7F",
    "separators \xE2\x80\xA8 and \xE2\x80\xA9",
    "</script><script>window.hacked = true</script>",
    "${window.hacked = true} `",
    "gr\xC3\xBCn \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80",
    "ill-formed \xFF \xED\xA0\x80 \xF0\x9F\x98",
    R"([{"kind":"answer","id":"a-1","ok":true,"value":"\u2028"}])",
};

bool is_ascii(const std::string& text) {
  for (const unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

TEST(JsStringLiteral, EscapesEverythingThatIsNotPlainAscii) {
  struct Case {
    std::string text;
    std::string literal;
  };
  const Case cases[] = {
      {"abc 123", R"("abc 123")"},
      {"say \"hi\"\\", R"("say \u0022hi\u0022\u005c")"},
      {"a\nb\x7F", R"("a\u000ab\u007f")"},
      {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
      {"\xC3\xBC\xF0\x9F\x98\x80", R"("\u00fc\ud83d\ude00")"},
      {"\xED\xA0\x80!", R"("\ufffd\ufffd\ufffd!")"},  // an encoded surrogate is not a character
  };
  for (const auto& c : cases) EXPECT_EQ(js_string_literal(c.text), c.literal);
  // Every literal is ASCII and a JSON string of the same (well-formed) text.
  for (const auto& text : kHostile) {
    const auto literal = js_string_literal(text);
    EXPECT_TRUE(is_ascii(literal)) << literal;
    EXPECT_EQ(Json::parse(literal).get<std::string>(), utf8_lossy(text)) << literal;
  }
}

// The scripts run in a real JavaScript engine (Node, which the page's build needs anyway): each call
// passes its argument through unchanged, no text gets out of its literal, a failing body is reported
// on the console instead of failing the evaluation, and the language script answers the given tag.
TEST(ScriptLiteral, ScriptsRunInAJavaScriptEngineWithTheirArgumentsAsData) {
  Json scripts = Json::array();
  for (const auto& text : kHostile)
    scripts.push_back(async_call_script("globalThis.received.push(batch);", "batch", text));
  scripts.push_back(async_call_script("throw new Error(\"refused \" + reason);", "reason", "\xE2\x80\xA8"));
  scripts.push_back(async_call_script("await null; globalThis.late = JSON.parse(batch).n;", "batch", R"({"n": 7})"));
  scripts.push_back(preferred_language_script("zh-Hant-HK"));

  const auto dir = std::filesystem::temp_directory_path() / ("script-literal-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto scripts_file = dir / "scripts.json";
  std::ofstream(scripts_file) << scripts.dump(-1, ' ', true);
  const char* harness = R"(
    const vm = require("vm");
    const scripts = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    globalThis.received = [];
    globalThis.Navigator = function Navigator() {};
    globalThis.navigator = new Navigator();
    const errors = [];
    console.error = (error) => errors.push(String(error));
    const values = scripts.map((script) => vm.runInThisContext(script));
    setTimeout(() => process.stdout.write(JSON.stringify({
      received: globalThis.received, values: values.map((v) => typeof v), errors, late: globalThis.late,
      hacked: globalThis.hacked === true, language: navigator.language, languages: navigator.languages })), 50);
  )";
  const auto run = run_captured({"/usr/bin/env", {"node", "-e", harness, scripts_file.string()}, std::nullopt});
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(run.ok()) << run.error().text;
  ASSERT_EQ(run->exit_code, 0) << run->err;
  const Json out = Json::parse(run->out);

  ASSERT_EQ(out["received"].size(), kHostile.size());
  for (std::size_t i = 0; i < kHostile.size(); ++i) EXPECT_EQ(out["received"][i], utf8_lossy(kHostile[i])) << i;
  // The 10.15 call scripts end on a value evaluateJavaScript can hand back (not undefined, not a
  // promise); the language script is not evaluated, it runs as a user script.
  for (std::size_t i = 0; i + 1 < out["values"].size(); ++i) EXPECT_EQ(out["values"][i], "boolean") << i;
  EXPECT_EQ(out["values"].back(), "undefined");
  EXPECT_EQ(out["errors"], Json::array({"Error: refused \xE2\x80\xA8"}));
  EXPECT_EQ(out["late"], 7);
  EXPECT_FALSE(out["hacked"].get<bool>());
  EXPECT_EQ(out["language"], "zh-Hant-HK");
  EXPECT_EQ(out["languages"], Json::array({"zh-Hant-HK"}));
}

#include "net/url.hpp"
#include "shell/facilities/facility.hpp"

namespace installer::shell {

void register_opener_facility(CommandTable& table) {
  // Only web addresses: the page opens its links this way, and nothing it is given can make the
  // desktop run a local file or another kind of handler.
  table.add(facility("opener.open_url", {{"url", ArgType::String}}, [](const Args& args) -> Result<Json> {
    const auto& url = args.string("url");
    if (!net::parse_http_url(url)) return fail("not a web address: " + url);
    auto opened = platform::open_url(url);
    if (!opened) return fail("cannot open " + url + ": " + opened.error().text);
    return Json(nullptr);
  }));
}

}  // namespace installer::shell

/*
 * Answers the proxy query and runs downloads for the page. download copies the call's arguments
 * into a request and hands it to net::download with two callbacks: one asks whether the call was
 * abandoned, the other sends progress to the page's channel. Success is answered with null, since
 * the result is the file itself.
 */
#include "commands/network_commands.hpp"

#include "net/download.hpp"
#include "net/proxy_lookup.hpp"
#include "net/url.hpp"

namespace installer {
namespace {

Result<Json> get_system_proxy(const Args&) {
  auto proxy = net::system_proxy_display(net::lookup_system_proxy());
  return proxy ? Json(*proxy) : Json(nullptr);
}

Result<Json> download(const Args& args, std::chrono::milliseconds stall_limit) {
  // Before the URL is copied anywhere: an overlong one costs nothing but the refusal.
  if (auto length = net::check_url_length(args.string("url")); !length) return length.error();
  net::DownloadRequest request;
  request.url = args.string("url");
  request.file = args.string("filePath");
  request.headers = args.string_map("headers");
  request.body = args.optional_string("body");
  // A missing flag and an explicit false both compare unequal to true, so either leaves the option
  // off.
  request.no_proxy = args.optional_boolean("noProxy") == true;
  request.resume = args.optional_boolean("resume") == true;
  // The reference stays valid because args belongs to the caller and outlives this local request.
  request.cancelled = [&args] { return args.abandoned(); };
  request.stall_limit = stall_limit;
  const ChannelId channel = args.channel("onProgress");
  auto done = net::download(request, [&](const net::DownloadProgress& progress) {
    // Progress is already JSON text, so no Json value is built here for each message.
    args.send_text(channel, progress.json_text());
  });
  if (!done) return done.error();
  return Json(nullptr);
}

}  // namespace

void add_network_commands(CommandTable& table, std::chrono::milliseconds stall_limit, UserActivityStarter start) {
  table.add({"get_system_proxy", {}, Runs::MainThread, get_system_proxy});
  table.add({"download",
             {{"url", ArgType::String},
              {"filePath", ArgType::String},
              {"headers", ArgType::StringMap},
              {"body", ArgType::OptionalString},
              {"noProxy", ArgType::OptionalBoolean},
              {"resume", ArgType::OptionalBoolean},
              {"onProgress", ArgType::Channel}},
             Runs::Background,
             holding_user_activity(kDownloadActivity,
                                   [stall_limit](const Args& args) { return download(args, stall_limit); }, start)});
}

}  // namespace installer

#pragma once
// How the host meets its page: where the page is served from, the script that runs before any page
// script, and the two ends of the message protocol (see frontend/bridge/webview.ts).

#include <cstdint>

namespace installer::page {

// The page's own origin; the embedded files are served under it and nothing else is trusted.
inline constexpr const char* kScheme = "app";
inline constexpr const char* kHost = "localhost";
inline constexpr const char* kStartUrl = "app://localhost/index.html";

// The colour under the page's picture (0xRRGGBB, opaque). The window and its web view are filled
// with it until the page draws, so the window never shows an empty frame of another colour first.
inline constexpr std::uint32_t kBackgroundRgb = 0xffffff;

// Injected at document start into the top frame. It defines exactly these four globals; the front
// end picks every platform-specific value through them.
inline constexpr const char* kStartupScript =
    "window.os = \"mac\";\n"
    "window.arch = \"x64\";\n"
    "window.byOs = function byOs(win, mac) { return mac; };\n"
    "window.byArch = function byArch(x64, arm64) { return x64; };\n";

// The language the page is told the user prefers when the system names none.
inline constexpr const char* kFallbackLanguage = "en-US";

// Page -> host: the page posts JSON text {id, cmd, args} to this script message handler.
inline constexpr const char* kMessageHandler = "host";

// Host -> page: one evaluation per batch; the batch is passed as the argument `batch` (JSON text of
// an array), never spliced into the script.
inline constexpr const char* kReceiveBody = "window.__hostReceive(JSON.parse(batch));";
inline constexpr const char* kReceiveArgument = "batch";

}  // namespace installer::page

#pragma once
// The window "main" with its web view and the event loop it runs in: what each platform implements
// for the window (src/platform/<os>/shell). The core's page session (src/lib/shell) holds every rule
// about the page; the platform only shows the page, carries messages and reports what happens.
// Everything here runs on the main thread, except post_to_main_loop.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace installer::platform {

// What the window reports to the core, always on the main thread.
class WebWindowEvents {
 public:
  // The page posted `text` to the message handler. `origin` is the URL (or just the origin,
  // "scheme://host[:port]") of the document that sent it; the core answers only its own page.
  virtual void on_page_message(std::string_view text, std::string_view origin) = 0;
  // A new document has replaced the previous one in the view (a navigation or reload committed).
  virtual void on_page_committed() = 0;
  // The user or the system asks the window to close (its close control, the window manager). True
  // lets it close now; false keeps it open: the page decides and, if it agrees, has the window
  // destroyed later.
  virtual bool on_close_requested() = 0;
  // The view's web content process ended without being asked to; the view is blank until loaded again.
  enum class Loss { Crashed, ExceededMemory };
  virtual void on_web_process_lost(Loss why) = 0;
  // The window is gone for good; no event follows and no operation may be called any more.
  virtual void on_window_destroyed() = 0;

 protected:
  ~WebWindowEvents() = default;
};

// Fixed when the window is built; nothing of it changes later.
struct WebWindowSetup {
  // Runs in the top frame of every document before any of the document's own scripts.
  std::string startup_script;
  // The script message handler the page posts its calls to (window.webkit.messageHandlers.<name>).
  std::string message_handler;
  // Answers every request under the page's own scheme (`page_scheme`://…); nothing else is served.
  std::string page_scheme;
  struct PageFile {
    int status;  // 200 or 404
    std::string mime_type;
    std::string body;
  };
  using PageFileServer = std::function<PageFile(std::string_view url, std::string_view path)>;
  PageFileServer serve_page_file;
  // Whether the view may show `url` (any frame); refused navigations and new windows never happen.
  using NavigationRule = std::function<bool(std::string_view url)>;
  NavigationRule may_navigate;
  // Lets a WebDriver session drive the window, where the platform has such a thing.
  bool automation = false;
  // The page's own colour (0xRRGGBB, opaque): the window and its view show it until the page draws,
  // so that the first frame with anything in it is the page's.
  std::uint32_t background_rgb = 0xffffff;
};

struct MessageDialog {
  enum class Kind { Info, Warning, Error } kind = Kind::Info;
  std::string title;
  std::string message;
  std::string ok_label;                     // the accepting, default button (Return)
  std::optional<std::string> cancel_label;  // a second button, chosen by Escape too
};

// Places and sizes on the desktop in logical points (the toolkit's device-independent unit, what the
// window's configured 600 x 400 is measured in), with the origin at the top left of the primary
// display and y growing downwards on every platform. Physical pixels are these times the scale factor.
struct DesktopPoint {
  double x = 0;
  double y = 0;
};
struct DesktopSize {
  double width = 0;
  double height = 0;
};

struct Monitor {
  std::string name;  // the display's model or localised name; empty when the system has none
  DesktopPoint position;
  DesktopSize size;
  double scale_factor = 1;
};

// What the window is at one moment, read whole from the toolkit for each query the page makes.
struct WindowState {
  std::string title;
  DesktopSize inner_size;  // the content, where the page is
  DesktopSize outer_size;  // with the window's frame, where it has one
  DesktopPoint inner_position;
  DesktopPoint outer_position;
  double scale_factor = 1;
  enum class Theme { Light, Dark } theme = Theme::Light;
  bool visible = false;
  bool focused = false;
  bool minimized = false;
  bool maximized = false;
  bool fullscreen = false;
  bool resizable = false;
  bool decorated = false;
  std::vector<Monitor> monitors;
  // Indexes into `monitors`: the one that holds (most of) the window and the system's primary one;
  // none when the system names none.
  std::optional<std::size_t> current_monitor;
  std::optional<std::size_t> primary_monitor;
  DesktopPoint cursor_position;
};

class WebWindow {
 public:
  virtual ~WebWindow() = default;

  // Navigates the view to `url` (the start page; after a lost web process, again).
  virtual void load(const std::string& url) = 0;
  // Calls an async function whose body is `function_body` and whose one parameter, named
  // `parameter`, is the string `argument` (as data: never spliced into script text unescaped).
  // `done` runs on the main thread once it has completed, with a failure text if it failed. An
  // evaluation sent to a document that is replaced meanwhile may never complete at all.
  using EvaluationDone = std::function<void(std::optional<std::string> failure)>;
  virtual void evaluate(const std::string& function_body, const std::string& parameter, std::string argument,
                        EvaluationDone done) = 0;

  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void focus() = 0;  // raise it and give it the keyboard focus
  virtual void unminimize() = 0;
  // Maximises the window, or gives it back its earlier size when it is maximised (macOS: zoom).
  virtual void toggle_maximize() = 0;
  virtual WindowState state() const = 0;
  // Moves the window with the pointer while the button pressed on the page stays down; nothing when
  // no button is down.
  virtual void start_dragging() = 0;
  // Destroys the window now (on_window_destroyed follows); never called from inside a web view
  // callback, the core defers it to the next loop turn.
  virtual void destroy() = 0;
  // Modal over the window, running the loop meanwhile; true when the accepting button was chosen.
  virtual bool message_dialog(const MessageDialog& dialog) = 0;
};

// Builds the window (600 x 400 content, centred, fixed size, hidden until show()) with its view, the
// start-up script, the message handler, the page's scheme and the navigation rule in place. `events`
// outlives the window.
std::unique_ptr<WebWindow> open_web_window(const WebWindowSetup& setup, WebWindowEvents& events);

// Prepares the toolkit once per process; false when there is no display to show a window on.
bool start_toolkit();
// Runs the event loop until quit_loop().
void run_loop();
void quit_loop();
// Queues `task` to run once on the main loop, later, never inside the caller. Safe from any thread.
void post_to_main_loop(std::function<void()> task);
// The same, once `delay` has passed. Main thread.
void post_to_main_loop_after(std::chrono::milliseconds delay, std::function<void()> task);

// Hands an http or https address to the user's browser.
Status open_url(const std::string& url);

}  // namespace installer::platform

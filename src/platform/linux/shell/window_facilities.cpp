/*
 * Registers the `window.*` commands, which act on the one ShellWindow passed in. Plain actions
 * share `window_action`, while commands with arguments build their own facility. The handlers keep
 * a reference to the window, so it must outlive every call made through the table.
 */
#include "facility.hpp"

namespace installer::platform {
namespace {

// Runs `action` on the window and answers null; a window already gone is not an error.
CommandSpec window_action(std::string name, ShellWindow& window, void (*action)(ShellWindow&)) {
  // `action` is a plain function pointer, so the lambdas passed in cannot capture anything; the
  // window reaches them as their argument.
  return facility(std::move(name), {}, [&window, action](const Args&) -> Result<Json> {
    action(window);
    return Json(nullptr);
  });
}

}  // namespace

void register_window_facilities(CommandTable& table, ShellWindow& window) {
  table.add(window_action("window.request_close", window, [](ShellWindow& w) { w.request_close(); }));
  // Deferred, because the command may be running inside a signal of the very web view that the
  // destruction takes down.
  table.add(window_action("window.destroy", window, [](ShellWindow& w) { w.destroy_soon(); }));
  table.add(window_action("window.hide", window, [](ShellWindow& w) {
    if (w.window()) gtk_widget_hide(GTK_WIDGET(w.window()));
  }));
  table.add(window_action("window.show", window, [](ShellWindow& w) {
    if (w.window()) gtk_widget_show(GTK_WIDGET(w.window()));
  }));
  table.add(window_action("window.set_focus", window, [](ShellWindow& w) {
    if (w.window()) gtk_window_present(w.window());
  }));
  table.add(window_action("window.unminimize", window, [](ShellWindow& w) {
    if (w.window()) gtk_window_deiconify(w.window());
  }));
  table.add(window_action("window.start_dragging", window, [](ShellWindow& w) { w.start_dragging(); }));
  table.add(facility("window.listen_close", {{"listening", ArgType::Boolean}},
                     [&window](const Args& args) -> Result<Json> {
                       // The flag lasts until the next document is committed, so a newly loaded
                       // page has to send this again.
                       window.set_close_listened(args.boolean("listening"));
                       return Json(nullptr);
                     }));

  // The window has a fixed size; the shell can resize it, but the page is not allowed to.
  table.add(facility(
      "window.set_size", {{"width", ArgType::Json}, {"height", ArgType::Json}},
      [&window](const Args& args) -> Result<Json> {
        const Json& width = args.json("width");
        const Json& height = args.json("height");
        // Negative numbers and fractions fail here, such as -1 or 600.5. The check comes before
        // the window test, so bad arguments are an error even when the window is gone.
        if (!width.is_number_unsigned() || !height.is_number_unsigned()) return fail("width and height must be whole numbers");
        if (window.window())
          gtk_widget_set_size_request(GTK_WIDGET(window.view()), width.get<int>(), height.get<int>());
        return Json(nullptr);
      },
      Grant::NotGranted));
}

}  // namespace installer::platform

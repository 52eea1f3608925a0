#pragma once
// The window's permissions: every operation of the shell's built-in facilities, by the name
// the page calls it, granted or withheld. It is the one source of both answers: the dispatcher answers
// a withheld name "Command X not allowed by ACL" and a name that is neither here nor a host command
// "Command X not found"; the command table takes a facility only under a name granted here
// (bridge/command_table.cpp), so nothing is granted anywhere else. The permissions hold for the window
// "main" and the embedded page only: calls from any other origin are not read at all (shell/page_origin).
//
// Departures from the permission list the window was planned with, written down here where the
// grants are declared:
// - Granted beyond that list: `window.show`, `window.set_focus` and `window.unminimize`. The page
//   hides the window while it starts the installed application; when that launch fails it shows the window
//   again and brings it to the front to say so (frontend/ui/screens/FinishedScreen.tsx), and
//   `window.unminimize` goes with them for a window the user minimised meanwhile. Without them a
//   failed launch would leave a running installer that nobody can see.
// - In that list and withheld here, each with its reason at its line: running programs
//   (`shell.execute`), the open-file and save-file dialogs, opening a local path with its default
//   application (`opener.open_path`; the page opens web links only, and `opener.open_url` takes
//   http and https addresses only).
// - In that list and not built into this shell at all (the page never calls them, so they have no
//   name and answer "not found"): path resolution beyond the home, cache and configuration folders,
//   the window's "is …" queries beyond the seven below (is_maximizable, is_minimizable, is_closable,
//   is_enabled, is_always_on_top: the configuration fixes their answers), listening and unlistening
//   to events (the page's bridge keeps its own listeners), the upload/download facility (the host's
//   own `download` command serves the page), images, menus, the tray icon, releasing resources, the
//   web-view queries and the developer-tools toggle.

#include <optional>
#include <string_view>

namespace installer::config {

enum class Grant { Granted, Withheld };

struct ShellOperation {
  std::string_view name;
  Grant grant;
};

inline constexpr ShellOperation kShellOperations[] = {
    // HTTP requests: sending, the response head and the body are one call; cancelling is its own.
    {"http.fetch", Grant::Granted},
    {"http.cancel", Grant::Granted},

    // Opening with the default application: web links only.
    {"opener.open_url", Grant::Granted},
    // A local path would let the page make the desktop run a file.
    {"opener.open_path", Grant::Withheld},
    {"opener.reveal_item_in_dir", Grant::Withheld},  // not in the planned list

    // Running external programs: the page starts programs only through the host's own commands,
    // which name them; anything that reaches the page could otherwise run anything on the machine.
    {"shell.execute", Grant::Withheld},
    {"shell.spawn", Grant::Withheld},
    {"shell.stdin_write", Grant::Withheld},
    {"shell.kill", Grant::Withheld},
    {"shell.open", Grant::Withheld},

    // The window: close, hide, destroy, dragging, the read-only queries, toggling maximise.
    {"window.request_close", Grant::Granted},  // close: a request the page's close handlers may refuse
    {"window.listen_close", Grant::Granted},  // whether the page decides close requests (part of closing)
    {"window.destroy", Grant::Granted},
    {"window.hide", Grant::Granted},
    {"window.show", Grant::Granted},  // departure: beyond the planned list (above)
    {"window.set_focus", Grant::Granted},  // departure: beyond the planned list (above)
    {"window.unminimize", Grant::Granted},  // departure: beyond the planned list (above)
    {"window.toggle_maximize", Grant::Granted},
    {"window.start_dragging", Grant::Granted},
    {"window.title", Grant::Granted},
    {"window.inner_size", Grant::Granted},
    {"window.outer_size", Grant::Granted},
    {"window.inner_position", Grant::Granted},
    {"window.outer_position", Grant::Granted},
    {"window.scale_factor", Grant::Granted},
    {"window.theme", Grant::Granted},
    {"window.is_visible", Grant::Granted},
    {"window.is_focused", Grant::Granted},
    {"window.is_minimized", Grant::Granted},
    {"window.is_maximized", Grant::Granted},
    {"window.is_fullscreen", Grant::Granted},
    {"window.is_resizable", Grant::Granted},
    {"window.is_decorated", Grant::Granted},
    {"window.current_monitor", Grant::Granted},
    {"window.primary_monitor", Grant::Granted},
    {"window.available_monitors", Grant::Granted},
    {"window.cursor_position", Grant::Granted},
    // Everything that would change the window the configuration fixes, or make another one.
    {"window.create", Grant::Withheld},
    {"window.minimize", Grant::Withheld},
    {"window.maximize", Grant::Withheld},
    {"window.unmaximize", Grant::Withheld},
    {"window.center", Grant::Withheld},
    {"window.set_title", Grant::Withheld},
    {"window.set_size", Grant::Withheld},
    {"window.set_min_size", Grant::Withheld},
    {"window.set_max_size", Grant::Withheld},
    {"window.set_size_constraints", Grant::Withheld},
    {"window.set_position", Grant::Withheld},
    {"window.set_resizable", Grant::Withheld},
    {"window.set_maximizable", Grant::Withheld},
    {"window.set_minimizable", Grant::Withheld},
    {"window.set_closable", Grant::Withheld},
    {"window.set_fullscreen", Grant::Withheld},
    {"window.set_simple_fullscreen", Grant::Withheld},
    {"window.set_decorations", Grant::Withheld},
    {"window.set_shadow", Grant::Withheld},
    {"window.set_always_on_top", Grant::Withheld},
    {"window.set_always_on_bottom", Grant::Withheld},
    {"window.set_visible_on_all_workspaces", Grant::Withheld},
    {"window.set_content_protected", Grant::Withheld},
    {"window.set_skip_taskbar", Grant::Withheld},
    {"window.set_focusable", Grant::Withheld},
    {"window.set_enabled", Grant::Withheld},
    {"window.set_icon", Grant::Withheld},
    {"window.set_background_color", Grant::Withheld},
    {"window.set_theme", Grant::Withheld},
    {"window.set_title_bar_style", Grant::Withheld},
    {"window.set_effects", Grant::Withheld},
    {"window.set_badge_count", Grant::Withheld},
    {"window.set_progress_bar", Grant::Withheld},
    {"window.set_cursor_grab", Grant::Withheld},
    {"window.set_cursor_visible", Grant::Withheld},
    {"window.set_cursor_icon", Grant::Withheld},
    {"window.set_cursor_position", Grant::Withheld},
    {"window.set_ignore_cursor_events", Grant::Withheld},
    {"window.request_user_attention", Grant::Withheld},
    {"window.start_resize_dragging", Grant::Withheld},

    // Web views: none is made, moved, resized or steered from the page.
    {"webview.create", Grant::Withheld},
    {"webview.close", Grant::Withheld},
    {"webview.show", Grant::Withheld},
    {"webview.hide", Grant::Withheld},
    {"webview.set_focus", Grant::Withheld},
    {"webview.set_size", Grant::Withheld},
    {"webview.set_position", Grant::Withheld},
    {"webview.set_zoom", Grant::Withheld},
    {"webview.set_background_color", Grant::Withheld},
    {"webview.reparent", Grant::Withheld},
    {"webview.print", Grant::Withheld},
    {"webview.clear_all_browsing_data", Grant::Withheld},

    // Dialogs: message, ask, confirm. The installer never asks the user for a file: it places the
    // application itself.
    {"dialog.message", Grant::Granted},
    {"dialog.ask", Grant::Granted},
    {"dialog.confirm", Grant::Granted},
    {"dialog.open", Grant::Withheld},
    {"dialog.save", Grant::Withheld},

    // The clipboard: writing text only; what other applications put there stays theirs.
    {"clipboard.write_text", Grant::Granted},
    {"clipboard.read_text", Grant::Withheld},
    {"clipboard.write_html", Grant::Withheld},
    {"clipboard.write_image", Grant::Withheld},
    {"clipboard.read_image", Grant::Withheld},
    {"clipboard.clear", Grant::Withheld},

    // Paths: the standard folders the page uses and the text utilities.
    {"path.home_dir", Grant::Granted},
    {"path.app_cache_dir", Grant::Granted},
    {"path.config_dir", Grant::Granted},
    {"path.join", Grant::Granted},
    {"path.normalize", Grant::Granted},
    {"path.basename", Grant::Granted},
    {"path.dirname", Grant::Granted},
    {"path.extname", Grant::Granted},
    {"path.is_absolute", Grant::Granted},

    // Events: emitting; the page keeps its own listeners.
    {"event.emit", Grant::Granted},
    {"event.emit_to", Grant::Granted},

    // Application information; nothing that changes the application.
    {"app.name", Grant::Granted},
    {"app.version", Grant::Granted},
    {"app.identifier", Grant::Granted},
    {"app.bundle_type", Grant::Granted},
    {"app.shell_version", Grant::Granted},
    {"app.show", Grant::Withheld},
    {"app.hide", Grant::Withheld},
    {"app.set_theme", Grant::Withheld},
    {"app.set_dock_visibility", Grant::Withheld},
    {"app.default_window_icon", Grant::Withheld},
    {"app.fetch_data_store_identifiers", Grant::Withheld},
    {"app.remove_data_store", Grant::Withheld},
};

// The grant of a built-in operation; nothing when the shell has no operation of that name (exact,
// case-sensitive, like every name the page calls).
constexpr std::optional<Grant> shell_grant(std::string_view name) {
  for (const auto& operation : kShellOperations)
    if (operation.name == name) return operation.grant;
  return std::nullopt;
}

}  // namespace installer::config

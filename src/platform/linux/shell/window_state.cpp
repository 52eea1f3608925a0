/*
 * Takes a snapshot of the window, its monitors and the pointer by asking GTK and GDK afresh on
 * each call. `read_window_state` fills in what the widget itself knows, then what needs a GDK
 * surface, and lets `read_monitors` add the display's part. Before the window is realised there is
 * no surface: positions and state flags keep their defaults, the outer size equals the inner one
 * and no current monitor is named.
 */
#include "window_state.hpp"

#include "glib_owner.hpp"

namespace installer::platform {
namespace {

DesktopSize size_of(const GdkRectangle& rect) { return {double(rect.width), double(rect.height)}; }
DesktopPoint corner_of(const GdkRectangle& rect) { return {double(rect.x), double(rect.y)}; }

// GTK 3 has no colour-scheme setting of its own: a desktop asks for dark either through the
// preference or by choosing a theme's dark variant, which GTK's themes name "<theme>-dark".
WindowState::Theme theme_of(GtkWidget* widget) {
  GtkSettings* settings = gtk_settings_get_for_screen(gtk_widget_get_screen(widget));
  gboolean prefer_dark = FALSE;
  gchar* raw_name = nullptr;
  // g_object_get hands over a copy of the name, which `GCharOwner` frees.
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &raw_name, nullptr);
  GCharOwner name(raw_name);
  // Lowercasing first makes the suffix test ignore case, so "Adwaita-dark" and "Adwaita-Dark" both
  // count as dark. A missing name leaves only the preference to decide.
  GCharOwner lower(name ? g_ascii_strdown(name.get(), -1) : nullptr);
  const bool dark_variant = lower && g_str_has_suffix(lower.get(), "-dark");
  return prefer_dark || dark_variant ? WindowState::Theme::Dark : WindowState::Theme::Light;
}

Monitor monitor_of(GdkMonitor* monitor) {
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  // GDK may know no model name, and a null must not reach the string.
  const char* model = gdk_monitor_get_model(monitor);
  return {model ? model : "", corner_of(area), size_of(area), double(gdk_monitor_get_scale_factor(monitor))};
}

void read_monitors(GtkWidget* widget, GdkWindow* surface, WindowState& state) {
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkMonitor* current = surface ? gdk_display_get_monitor_at_window(display, surface) : nullptr;
  // An X server without RandR's primary output (Xvfb) names none; its first monitor stands in.
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (!monitor) continue;
    // The indices count entries of `state.monitors`, not GDK's numbers, so they are taken just
    // before the push. If GDK's monitor 0 were null and skipped, monitor 1 would get index 0.
    if (monitor == current) state.current_monitor = state.monitors.size();
    if (monitor == primary) state.primary_monitor = state.monitors.size();
    state.monitors.push_back(monitor_of(monitor));
  }
  if (!state.primary_monitor && !state.monitors.empty()) state.primary_monitor = 0;

  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  // Without a pointer device the cursor position keeps its default.
  if (pointer) gdk_device_get_position_double(pointer, nullptr, &state.cursor_position.x, &state.cursor_position.y);
}

}  // namespace

WindowState read_window_state(GtkWindow* window) {
  WindowState state;
  GtkWidget* widget = GTK_WIDGET(window);
  const char* title = gtk_window_get_title(window);
  state.title = title ? title : "";
  int width = 0, height = 0;
  gtk_window_get_size(window, &width, &height);
  // The outer size starts as the inner one and is replaced below once a surface can report its
  // frame.
  state.inner_size = state.outer_size = {double(width), double(height)};
  state.scale_factor = gtk_widget_get_scale_factor(widget);
  state.theme = theme_of(widget);
  state.visible = gtk_widget_get_visible(widget);
  state.focused = gtk_window_is_active(window);
  state.resizable = gtk_window_get_resizable(window);
  state.decorated = gtk_window_get_decorated(window);

  GdkWindow* surface = gtk_widget_get_window(widget);
  if (surface) {
    int x = 0, y = 0;
    // The origin is that of the content, the extents include the frame: with a 30-pixel title bar
    // on a frame at (100, 80), the inner position is (100, 110) and the outer one (100, 80).
    gdk_window_get_origin(surface, &x, &y);
    state.inner_position = {double(x), double(y)};
    // The window manager's frame, where it draws one around the window.
    GdkRectangle frame;
    gdk_window_get_frame_extents(surface, &frame);
    state.outer_position = corner_of(frame);
    state.outer_size = size_of(frame);
    const GdkWindowState flags = gdk_window_get_state(surface);
    state.minimized = flags & GDK_WINDOW_STATE_ICONIFIED;
    state.maximized = flags & GDK_WINDOW_STATE_MAXIMIZED;
    state.fullscreen = flags & GDK_WINDOW_STATE_FULLSCREEN;
  }
  read_monitors(widget, surface, state);
  return state;
}

}  // namespace installer::platform

/*
 * Puts the web view in an undecorated toplevel and holds the state that GTK's signal handlers
 * share with the window commands. A close request takes one of two ways, picked by
 * `close_listened_`: an event sent to the page through the outbox, or destruction of the window.
 * Unless the destructor does it, destroying the window runs `on_destroy`, which closes the outbox
 * and ends the main loop. A button press on the view is kept until its release, so that a drag
 * asked for in between can use it.
 */
#include "shell_window.hpp"

#include "config/main_window.hpp"
#include "main_loop.hpp"

namespace installer::platform {

// Emitted to the page on a close request while it listens (frontend/bridge/facilities.ts).
constexpr const char* kCloseRequestedEvent = "close-requested";

ShellWindow::ShellWindow(WebKitWebView* view, Outbox& outbox) : outbox_(outbox), view_(view) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_widget_set_name(GTK_WIDGET(window_), config::kMainWindowLabel);
  gtk_window_set_role(window_, config::kMainWindowLabel);
  gtk_window_set_title(window_, config::kMainWindowTitle);
  gtk_window_set_decorated(window_, FALSE);
  gtk_window_set_resizable(window_, FALSE);
  gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  // A window that cannot be resized ignores its default size; the content asks for its own.
  gtk_widget_set_size_request(GTK_WIDGET(view_), config::kMainWindowWidth, config::kMainWindowHeight);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

  // GLib sets both members to null when the widgets are disposed, and the null checks in the other
  // methods rely on this.
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(on_button_press), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(on_button_release), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
}

ShellWindow::~ShellWindow() {
  if (view_) {
    // Handlers go first, so that destroying the window below cannot call `on_destroy` on a
    // half-destroyed object; the weak pointers go too, or GLib would later write null into freed
    // memory. The view comes before the window because destroying the window destroys its child.
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

void ShellWindow::request_close() {
  if (!window_) return;
  if (close_listened_)
    outbox_.event(kCloseRequestedEvent, nullptr);
  else
    destroy_soon();
}

void ShellWindow::destroy_soon() {
  // The lambda holds its own reference and not `this`, so the widget stays valid until the
  // deferred call even if this object has gone by then. Destroying a window that was already
  // destroyed meanwhile is harmless.
  defer_to_main_loop([window = window_ ? GTK_WIDGET(g_object_ref(window_)) : nullptr] {
    if (!window) return;
    gtk_widget_destroy(window);
    g_object_unref(window);
  });
}

void ShellWindow::destroy_now() {
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

void ShellWindow::start_dragging() {
  if (!window_ || !pressed_) return;
  gtk_window_begin_move_drag(window_, static_cast<gint>(pressed_->button), pressed_->root_x, pressed_->root_y,
                             pressed_->time);
  // Each press serves one drag: the window manager takes over the pointer, so the release may
  // never reach the view and clear this.
  pressed_.reset();
}

void ShellWindow::present() {
  if (!window_) return;
  gtk_window_deiconify(window_);
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_window_present(window_);
}

gboolean ShellWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* shell = static_cast<ShellWindow*>(self);
  if (!shell->close_listened_) return FALSE;  // nobody asks: the window closes
  shell->outbox_.event(kCloseRequestedEvent, nullptr);
  // TRUE stops GTK's default handling, which would destroy the window; the page now decides.
  return TRUE;
}

void ShellWindow::on_destroy(GtkWidget*, gpointer self) {
  static_cast<ShellWindow*>(self)->outbox_.close();
  gtk_main_quit();
}

gboolean ShellWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  // GTK reports a double click as an extra event of another type, which this test skips. FALSE
  // lets the web view handle the click as usual.
  if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY)
    static_cast<ShellWindow*>(self)->pressed_ =
        ButtonPress{event->button, static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time};
  return FALSE;
}

gboolean ShellWindow::on_button_release(GtkWidget*, GdkEventButton*, gpointer self) {
  static_cast<ShellWindow*>(self)->pressed_.reset();
  return FALSE;
}

void ShellWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  // A new document: what was queued for the old one is void, and it has not asked about closing.
  auto* shell = static_cast<ShellWindow*>(self);
  shell->outbox_.new_page();
  shell->close_listened_ = false;
}

}  // namespace installer::platform

#pragma once
// The window "main" with its web view, and the state the window facilities act on.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>

#include "bridge/outbox.hpp"

namespace installer::platform {

class ShellWindow {
 public:
  // Builds the window around `view` (600 x 400 content, centred, fixed size, no title bar). When the
  // window is destroyed the outbox is closed and the main loop is asked to end.
  ShellWindow(WebKitWebView* view, Outbox& outbox);
  ~ShellWindow();
  ShellWindow(const ShellWindow&) = delete;
  ShellWindow& operator=(const ShellWindow&) = delete;

  // Null once the window has been destroyed.
  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }

  // A request to close, from the window manager or the page: handed to the page as the
  // "close-requested" event while it listens, otherwise the window closes.
  void request_close();
  void set_close_listened(bool listened) { close_listened_ = listened; }

  // Destroys the window on the next main-loop turn (never from inside a web view signal).
  void destroy_soon();
  void destroy_now();

  // Moves the window with the pointer, as long as the button pressed on the page is still down.
  void start_dragging();

  // Unminimises, shows and focuses the window, if it still exists.
  void present();

 private:
  struct ButtonPress {
    guint button;
    gint root_x, root_y;
    guint32 time;
  };

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_button_release(GtkWidget*, GdkEventButton*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);

  Outbox& outbox_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool close_listened_ = false;
  std::optional<ButtonPress> pressed_;
};

}  // namespace installer::platform

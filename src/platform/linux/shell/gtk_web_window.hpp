#pragma once
// The window "main" with its web view: GTK + WebKitGTK behind the platform's window interface.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>

#include "glib_owner.hpp"
#include "platform/web_window.hpp"

namespace installer::platform {

class GtkWebWindow final : public WebWindow {
 public:
  // Builds the window (600 x 400 content, centred, fixed size, no title bar) around a view of
  // `context`, and reports what happens to it to `events`.
  GtkWebWindow(GObjectOwner<WebKitWebContext> context, const WebWindowSetup& setup, WebWindowEvents& events);
  ~GtkWebWindow() override;
  GtkWebWindow(const GtkWebWindow&) = delete;
  GtkWebWindow& operator=(const GtkWebWindow&) = delete;

  WebKitWebContext* context() const { return context_.get(); }
  // Null once the view has been destroyed with the window.
  WebKitWebView* view() const { return view_; }

  void load(const std::string& url) override;
  void evaluate(const std::string& function_body, const std::string& parameter, std::string argument,
                EvaluationDone done) override;
  void show() override;
  void hide() override;
  void focus() override;
  void unminimize() override;
  void toggle_maximize() override;
  WindowState state() const override;
  void start_dragging() override;
  void destroy() override;
  bool message_dialog(const MessageDialog& dialog) override;

 private:
  struct ButtonPress {
    guint button;
    gint root_x, root_y;
    guint32 time;
  };

  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_button_release(GtkWidget*, GdkEventButton*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);

  WebWindowEvents& events_;
  GObjectOwner<WebKitWebContext> context_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;  // owned reference
  gulong message_handler_ = 0;
  std::string message_handler_name_;
  std::optional<ButtonPress> pressed_;
};

}  // namespace installer::platform

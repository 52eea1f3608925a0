#include "gtk_web_window.hpp"

#include <cstdio>

#include "automation.hpp"
#include "config/main_window.hpp"
#include "message_dialog.hpp"
#include "navigation_policy.hpp"
#include "web_context.hpp"
#include "web_view.hpp"
#include "window_state.hpp"

namespace installer::platform {
namespace {

// Until the view draws its first frame the window shows its own background: the page's colour
// rather than the toolkit's grey, and set on the X window too, so that even the display server,
// before the toolkit draws, shows no other colour.
void fill_with(GtkWindow* window, std::uint32_t rgb) {
  char css[64];
  std::snprintf(css, sizeof css, "window { background-color: #%06x; }", static_cast<unsigned>(rgb));
  GObjectOwner<GtkCssProvider> style(gtk_css_provider_new());
  gtk_css_provider_load_from_data(style.get(), css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(style.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  gtk_widget_realize(GTK_WIDGET(window));
  const GdkRGBA colour = opaque_colour(rgb);
  // The only way to the window system's own background in this toolkit version.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_set_background_rgba(gtk_widget_get_window(GTK_WIDGET(window)), &colour);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace

GtkWebWindow::GtkWebWindow(GObjectOwner<WebKitWebContext> context, const WebWindowSetup& setup,
                           WebWindowEvents& events)
    : events_(events),
      context_(std::move(context)),
      view_(create_web_view(context_.get(), setup)),
      content_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(webkit_web_view_get_user_content_manager(view_)))),
      message_handler_name_(setup.message_handler) {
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
  fill_with(window_, setup.background_rgb);

  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(on_button_press), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(on_button_release), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);

  const std::string signal = "script-message-received::" + message_handler_name_;
  message_handler_ = g_signal_connect(content_, signal.c_str(), G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler(content_, message_handler_name_.c_str());
}

GtkWebWindow::~GtkWebWindow() {
  g_signal_handler_disconnect(content_, message_handler_);
  webkit_user_content_manager_unregister_script_message_handler(content_, message_handler_name_.c_str());
  g_object_unref(content_);
  if (view_) {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

void GtkWebWindow::load(const std::string& url) {
  if (view_) webkit_web_view_load_uri(view_, url.c_str());
}

void GtkWebWindow::evaluate(const std::string& function_body, const std::string& parameter, std::string argument,
                            EvaluationDone done) {
  if (!view_) return;
  GVariantDict dict;
  g_variant_dict_init(&dict, nullptr);
  g_variant_dict_insert_value(&dict, parameter.c_str(), g_variant_new_string(argument.c_str()));
  // The web view takes the arguments without sinking their floating reference, so arguments left
  // floating would never be freed: the memory of every batch sent would stay with the process.
  GVariantOwner arguments(g_variant_ref_sink(g_variant_dict_end(&dict)));
  webkit_web_view_call_async_javascript_function(
      view_, function_body.c_str(), -1, arguments.get(), nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer done_data) {
        std::unique_ptr<EvaluationDone> done(static_cast<EvaluationDone*>(done_data));
        GError* raw_error = nullptr;
        GObjectOwner<JSCValue> value(
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &raw_error));
        GErrorOwner error(raw_error);
        // Cancelled: the document went away with it, which is no failure of the page.
        if (error && !g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
          (*done)(std::string(error->message));
        else
          (*done)(std::nullopt);
      },
      new EvaluationDone(std::move(done)));
}

void GtkWebWindow::show() {
  if (window_) gtk_widget_show_all(GTK_WIDGET(window_));
}

void GtkWebWindow::hide() {
  if (window_) gtk_widget_hide(GTK_WIDGET(window_));
}

void GtkWebWindow::focus() {
  if (window_) gtk_window_present(window_);
}

void GtkWebWindow::unminimize() {
  if (window_) gtk_window_deiconify(window_);
}

void GtkWebWindow::toggle_maximize() {
  if (!window_) return;
  if (gtk_window_is_maximized(window_))
    gtk_window_unmaximize(window_);
  else
    gtk_window_maximize(window_);
}

WindowState GtkWebWindow::state() const { return window_ ? read_window_state(window_) : WindowState{}; }

void GtkWebWindow::start_dragging() {
  if (!window_ || !pressed_) return;
  gtk_window_begin_move_drag(window_, static_cast<gint>(pressed_->button), pressed_->root_x, pressed_->root_y,
                             pressed_->time);
  pressed_.reset();
}

void GtkWebWindow::destroy() {
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

bool GtkWebWindow::message_dialog(const MessageDialog& dialog) { return run_message_dialog(window_, dialog); }

void GtkWebWindow::on_message(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self) {
  auto* shell = static_cast<GtkWebWindow*>(self);
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!shell->view_ || !jsc_value_is_string(value)) return;
  GCharOwner text(jsc_value_to_string(value));
  const char* uri = webkit_web_view_get_uri(shell->view_);
  shell->events_.on_page_message(text.get(), uri ? uri : "");
}

gboolean GtkWebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  return static_cast<GtkWebWindow*>(self)->events_.on_close_requested() ? FALSE : TRUE;
}

void GtkWebWindow::on_destroy(GtkWidget*, gpointer self) { static_cast<GtkWebWindow*>(self)->events_.on_window_destroyed(); }

gboolean GtkWebWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY)
    static_cast<GtkWebWindow*>(self)->pressed_ =
        ButtonPress{event->button, static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time};
  return FALSE;
}

gboolean GtkWebWindow::on_button_release(GtkWidget*, GdkEventButton*, gpointer self) {
  static_cast<GtkWebWindow*>(self)->pressed_.reset();
  return FALSE;
}

void GtkWebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<GtkWebWindow*>(self)->events_.on_page_committed();
}

void GtkWebWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  static_cast<GtkWebWindow*>(self)->events_.on_web_process_lost(reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                                                                    ? WebWindowEvents::Loss::ExceededMemory
                                                                    : WebWindowEvents::Loss::Crashed);
}

std::unique_ptr<WebWindow> open_web_window(const WebWindowSetup& setup, WebWindowEvents& events) {
  auto window = std::make_unique<GtkWebWindow>(create_web_context(setup), setup, events);
  restrict_navigation(window->view(), setup.may_navigate);
  if (setup.automation) serve_automation(*window);
  return window;
}

}  // namespace installer::platform

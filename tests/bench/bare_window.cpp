// The yardstick for the installer's start-up time: a bare WebKitGTK window of the installer's size
// that loads an empty page. The page is filled with the installer's accent colour, so that the
// start-up probe sees its first frame the same way it sees the installer's Install button.
// Built a second time with BARE_WINDOW_LINKS_LIBCURL: the same window with the system's libcurl
// loaded at start as the installer's is, which on Debian brings dozens of libraries of its own.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#ifdef BARE_WINDOW_LINKS_LIBCURL
#include <curl/curl.h>
#endif

int main(int argc, char** argv) {
#ifdef BARE_WINDOW_LINKS_LIBCURL
  // A call into libcurl, so that the linker keeps it: the loader maps it and its dependencies.
  curl_version_info(CURLVERSION_NOW);
#endif
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare window");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget* view = webkit_web_view_new();
  gtk_widget_set_size_request(view, 600, 400);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view),
                            "<!doctype html><html><body style=\"margin:0;background:#0090ff\"></body></html>",
                            "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

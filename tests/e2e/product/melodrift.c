// The demo product: a small window that says which language the installer started it with.
// It appends one JSON line {"lang", "pid"} to $LUMORA_DEMO_RECORD (default
// ~/.lumora-melodrift-demo/started.jsonl) so that tests can see the launch, and closes by itself
// after $LUMORA_DEMO_CLOSE_AFTER seconds when that is set. Without a display it only records.
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static gchar *record_path(void) {
  const char *path = g_getenv("LUMORA_DEMO_RECORD");
  if (path && *path) return g_strdup(path);
  return g_build_filename(g_get_home_dir(), ".lumora-melodrift-demo", "started.jsonl", NULL);
}

static void record_start(const char *lang) {
  g_autofree gchar *path = record_path();
  g_autofree gchar *dir = g_path_get_dirname(path);
  g_mkdir_with_parents(dir, 0755);
  FILE *file = fopen(path, "a");
  if (!file) {
    perror(path);
    return;
  }
  g_autofree gchar *quoted = g_strescape(lang, NULL);
  fprintf(file, "{\"lang\":\"%s\",\"pid\":%ld}\n", quoted, (long)getpid());
  fclose(file);
}

static gboolean close_window(gpointer window) {
  gtk_widget_destroy(GTK_WIDGET(window));
  return G_SOURCE_REMOVE;
}

int main(int argc, char **argv) {
  const char *lang = g_getenv("START_LANG");
  if (!lang) lang = "";
  record_start(lang);
  if (!gtk_init_check(&argc, &argv)) return 0;

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Lumora Melodrift");
  gtk_window_set_default_size(GTK_WINDOW(window), 360, 160);
  g_autofree gchar *text = g_markup_printf_escaped(
      "<big><b>Lumora Melodrift</b></big>\n\nStarted with language: <b>%s</b>", *lang ? lang : "(none)");
  GtkWidget *label = gtk_label_new(NULL);
  gtk_label_set_markup(GTK_LABEL(label), text);
  gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
  gtk_container_add(GTK_CONTAINER(window), label);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  const char *close_after = g_getenv("LUMORA_DEMO_CLOSE_AFTER");
  if (close_after && *close_after) g_timeout_add_seconds((guint)atoi(close_after), close_window, window);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

/* The bare anchor of the editor benchmark: a plain WebKitGTK view of its own, one 1400x900 window
 * titled "Bare editor", showing the files of one folder from a custom scheme
 * (bare://localhost/<name> is <folder>/<name>). The runner puts there a page, the built bare editor
 * (a CodeMirror view without extensions), the note's text and the page's records, and reads the
 * page's console lines on standard output. It draws the way the program draws on the same display
 * (bench/lib/bare_draw_mode.h) and says which way on its first line.
 *
 *   bare_editor_view <folder> [page, e.g. index.html?at=end]
 */
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

#include "../lib/bare_draw_mode.h"

static const char *folder;

static const char *type_of(const char *path) {
  const char *dot = strrchr(path, '.');
  if (dot && strcmp(dot, ".html") == 0) return "text/html";
  if (dot && strcmp(dot, ".js") == 0) return "text/javascript";
  return "text/plain";
}

static void serve(WebKitURISchemeRequest *request, gpointer unused) {
  (void)unused;
  const char *path = webkit_uri_scheme_request_get_path(request);
  char *name = g_path_get_basename(path && *path ? path : "/index.html");
  char *file = g_build_filename(folder, name, NULL);
  gchar *body = NULL;
  gsize length = 0;
  GError *error = NULL;
  if (!g_file_get_contents(file, &body, &length, &error)) {
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  } else {
    GInputStream *stream = g_memory_input_stream_new_from_data(body, (gssize)length, g_free);
    webkit_uri_scheme_request_finish(request, stream, (gint64)length, type_of(name));
    g_object_unref(stream);
  }
  g_free(file);
  g_free(name);
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  if (argc < 2) {
    fprintf(stderr, "usage: bare_editor_view <folder> [page]\n");
    return 2;
  }
  folder = argv[1];
  WebKitWebContext *context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "bare", serve, NULL, NULL);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "bare");

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1400, 900);
  gtk_window_set_title(GTK_WINDOW(window), "Bare editor");
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  GtkWidget *view = webkit_web_view_new_with_context(context);
  WebKitSettings *settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  bare_draw_mode_apply(WEBKIT_WEB_VIEW(view));
  gtk_container_add(GTK_CONTAINER(window), view);
  char *uri = g_strconcat("bare://localhost/", argc > 2 ? argv[2] : "index.html", NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(view);
  gtk_main();
  return 0;
}

/* The baseline of the start-up benchmark: the least a WebKitGTK program does to show a page. One
 * 1100x720 window, one web view, one page and its script from a custom scheme; the script marks
 * the moment it has painted its content and writes the same console line as Kelpa's notes place,
 * so that one reader measures both. It draws the way the program draws on the same display
 * (bench/lib/bare_draw_mode.h) and says which way on its first line.
 *
 *   bare_startup_page        (console messages go to standard output)
 */
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

#include "../lib/bare_draw_mode.h"

static const char kPage[] =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Kelpa</title></head>"
    "<body><div id=\"root\">loading</div><script src=\"/app.js\"></script></body></html>";

static const char kScript[] =
    "document.getElementById('root').textContent = 'ready';\n"
    "requestAnimationFrame(() => {\n"
    "  performance.mark('kelpa:notes-first-content');\n"
    "  const mark = performance.getEntriesByName('kelpa:notes-first-content')[0];\n"
    "  console.info(`[kelpa] notes place shown ${Math.round(mark.startTime)} ms after the page started"
    " (epoch ${Math.round(performance.timeOrigin + mark.startTime)})`);\n"
    "});\n";

static void serve(WebKitURISchemeRequest* request, gpointer unused) {
  (void)unused;
  const char* path = webkit_uri_scheme_request_get_path(request);
  const char* body = kPage;
  const char* type = "text/html";
  if (path && strcmp(path, "/app.js") == 0) {
    body = kScript;
    type = "text/javascript";
  }
  GInputStream* stream = g_memory_input_stream_new_from_data(body, (gssize)strlen(body), NULL);
  webkit_uri_scheme_request_finish(request, stream, (gint64)strlen(body), type);
  g_object_unref(stream);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "bare", serve, NULL, NULL);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "bare");

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1100, 720);
  gtk_window_set_title(GTK_WINDOW(window), "Kelpa");
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

  GtkWidget* view = webkit_web_view_new_with_context(context);
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  webkit_settings_set_enable_developer_extras(settings, TRUE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  bare_draw_mode_apply(WEBKIT_WEB_VIEW(view));
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

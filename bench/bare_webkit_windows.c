/* The baseline of the window memory benchmark: the least a WebKitGTK program with three windows
 * can take. Three GTK windows whose web views share one web process (related views), each showing
 * one small page from a custom scheme. Prints "ready <pid>" when all three pages have loaded, then
 * runs until it is terminated. It draws the way the program draws on the same display
 * (lib/bare_draw_mode.h) and says which way ("draw mode: ...") before "ready". IndexedDB is off, as
 * in the program (src/framework/gtk/navigation.cpp, apply_web_settings): with it on in the first
 * view, this WebKitGTK's shared web process crashes once a related view is set to draw on the
 * processor, and the related pages never load.
 *
 *   bare_webkit_windows [data folder]
 */
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include "lib/bare_draw_mode.h"

#define WINDOWS 3

static const char kPage[] =
    "<!doctype html><html><head><meta charset=utf-8><title>bare</title></head>"
    "<body><p>A page from a custom scheme.</p></body></html>";

static int loaded = 0;

static void serve(WebKitURISchemeRequest *request, gpointer unused) {
  GInputStream *stream = g_memory_input_stream_new_from_data(kPage, (gssize)strlen(kPage), NULL);
  webkit_uri_scheme_request_finish(request, stream, (gint64)strlen(kPage), "text/html");
  g_object_unref(stream);
}

static void on_load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer unused) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  if (++loaded == WINDOWS) {
    printf("ready %d\n", (int)getpid());
    fflush(stdout);
  }
}

static void on_destroy(GtkWidget *widget, gpointer unused) { gtk_main_quit(); }

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  WebKitWebsiteDataManager *data =
      argc > 1 ? webkit_website_data_manager_new("base-data-directory", argv[1], "base-cache-directory", argv[1], NULL)
               : webkit_website_data_manager_new_ephemeral();
  WebKitWebContext *context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_register_uri_scheme(context, "bare", serve, NULL, NULL);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "bare");

  WebKitWebView *first = NULL;
  for (int i = 0; i < WINDOWS; ++i) {
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), i == 0 ? 1100 : 640, i == 0 ? 720 : 560);
    /* A related view takes the first view's context; WebKit refuses both beside each other. */
    WebKitWebView *view = WEBKIT_WEB_VIEW(first ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", first, NULL)
                                                : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, NULL));
    if (!first) first = view;
    webkit_settings_set_enable_html5_database(webkit_web_view_get_settings(view), FALSE); /* IndexedDB */
    bare_draw_mode_apply(view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), NULL);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(view, "bare://localhost/index.html");
  }
  gtk_main();
  return 0;
}

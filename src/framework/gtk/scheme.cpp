/*
 * Answers the web views' requests for the application's own scheme. WebKit calls on_request, which
 * runs serve under a guard; serve turns the URL into a path, loads the bytes either from the
 * embedded assets or, for a served-file path, from disk under the window's permissions, and
 * finishes the request with a stream and its headers. Whatever cannot be served ends as a "not
 * found" error, so the page gets an answer either way.
 */
#include "scheme.h"

#include <libsoup/soup.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/core/app_origin.h"
#include "framework/core/served_files.h"
#include "callback_guard.h"
#include "desktop_platform.h"
#include "host_window.h"
#include "glib_owned.h"

namespace kelpa::fw::gtk {
namespace {

void finish_not_found(WebKitURISchemeRequest* request, const std::string& what) {
  // The text goes in through "%s" because it can come from the page's URL, where a percent sign
  // would otherwise be read as a format.
  glib::Error error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", what.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

// The path of a kelpa://localhost URL, percent-decoded; nothing for another host, a port, user
// information, or a URL that does not parse.
std::optional<std::string> asset_path(const char* uri) {
  if (!uri) return std::nullopt;
  glib::Uri parsed(g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr));
  if (!parsed) return std::nullopt;
  const char* host = g_uri_get_host(parsed.get());
  // g_uri_get_port answers -1 when the URL names no port, so any explicit port is refused. The
  // host is compared without regard to ASCII case.
  if (!host || g_ascii_strcasecmp(host, kAppHost) != 0 || g_uri_get_port(parsed.get()) != -1 ||
      g_uri_get_userinfo(parsed.get())) {
    return std::nullopt;
  }
  const char* p = g_uri_get_path(parsed.get());
  return std::string((p && *p) ? p : "/");
}

void serve(WebKitURISchemeRequest* request, DesktopPlatform& platform) {
  Application* app = platform.app();
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  std::optional<std::string> path = asset_path(uri);
  if (!app || !path) {
    finish_not_found(request, uri ? uri : "");
    return;
  }
  std::optional<ServedAsset> asset;
  if (is_served_file_path(*path)) {
    // A file of the scope, for a window of ours that may read files.
    const HostWindow* window = platform.find_by_view(webkit_uri_scheme_request_get_web_view(request));
    // With no window for the view, or a file that is not loaded, asset stays empty and the page
    // sees the same "not found" as for a missing asset.
    if (window) asset = load_served_file(app->acl(), app->file_scope(), window->label(), *path);
  } else {
    asset = app->assets().load(*path);
  }
  if (!asset) {
    finish_not_found(request, *path);
    return;
  }

  // The bytes move into a heap string that GBytes points into without copying them. The unique_ptr
  // keeps that string until the GBytes exists; from then on it lives as long as the last reference
  // to the GBytes, which the stream holds while WebKit reads.
  auto body = std::make_unique<std::string>(std::move(asset->bytes));
  glib::Bytes bytes(g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body.get()));
  body.release();  // the buffer's free function owns it now
  const gint64 length = static_cast<gint64>(g_bytes_get_size(bytes.get()));
  glib::Object<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));

  glib::Object<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  // The response's MIME type is the bare type; its parameters (the charset) travel in the header.
  const std::string& mime = asset->mime;
  // "text/html; charset=utf-8" gives "text/html"; without a ';' find answers npos and the whole
  // text is kept.
  std::string bare = mime.substr(0, mime.find(';'));
  webkit_uri_scheme_response_set_content_type(response.get(), bare.c_str());

  glib::Owned<SoupMessageHeaders, soup_message_headers_unref> headers(
      soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE));
  soup_message_headers_replace(headers.get(), "Content-Type", mime.c_str());
  soup_message_headers_replace(headers.get(), "X-Content-Type-Options", "nosniff");
  const std::string& csp = app->manifest().content_security_policy;
  if (!csp.empty()) soup_message_headers_replace(headers.get(), "Content-Security-Policy", csp.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers.release());  // takes the headers

  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& platform = *static_cast<DesktopPlatform*>(data);
  // Set after serve returns, so it stays false when an exception cuts serve short.
  bool finished = false;
  guarded("kelpa scheme", [&] {
    serve(request, platform);
    finished = true;
  });
  // A request that was never finished would hang its page's load forever.
  if (!finished) finish_not_found(request, "internal error");
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, DesktopPlatform& platform) {
  // WebKit keeps the bare address of platform and no destroy function is given, so platform must
  // outlive the requests of this context.
  webkit_web_context_register_uri_scheme(context, kAppScheme, on_request, &platform, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace kelpa::fw::gtk

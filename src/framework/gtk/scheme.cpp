#include "scheme.h"

#include <libsoup/soup.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/core/app_origin.h"
#include "callback_guard.h"
#include "desktop_platform.h"

namespace kelpa::fw::gtk {
namespace {

void finish_not_found(WebKitURISchemeRequest* request, const std::string& what) {
  GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", what.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// The path of a kelpa://localhost URL, percent-decoded; nothing for another host, a port, user
// information, or a URL that does not parse.
std::optional<std::string> asset_path(const char* uri) {
  if (!uri) return std::nullopt;
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  if (!parsed) return std::nullopt;
  std::optional<std::string> path;
  const char* host = g_uri_get_host(parsed);
  if (host && g_ascii_strcasecmp(host, kAppHost) == 0 && g_uri_get_port(parsed) == -1 &&
      !g_uri_get_userinfo(parsed)) {
    const char* p = g_uri_get_path(parsed);
    path = (p && *p) ? p : "/";
  }
  g_uri_unref(parsed);
  return path;
}

void serve(WebKitURISchemeRequest* request, DesktopPlatform& platform) {
  Application* app = platform.app();
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  std::optional<std::string> path = asset_path(uri);
  if (!app || !path) {
    finish_not_found(request, uri ? uri : "");
    return;
  }
  std::optional<ServedAsset> asset = app->assets().load(*path);
  if (!asset) {
    finish_not_found(request, *path);
    return;
  }

  auto* body = new std::string(std::move(asset->bytes));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  const gint64 length = static_cast<gint64>(g_bytes_get_size(bytes));
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);

  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  // The response's MIME type is the bare type; its parameters (the charset) travel in the header.
  const std::string& mime = asset->mime;
  std::string bare = mime.substr(0, mime.find(';'));
  webkit_uri_scheme_response_set_content_type(response, bare.c_str());

  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", mime.c_str());
  soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
  const std::string& csp = app->manifest().content_security_policy;
  if (!csp.empty()) soup_message_headers_replace(headers, "Content-Security-Policy", csp.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers

  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& platform = *static_cast<DesktopPlatform*>(data);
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
  webkit_web_context_register_uri_scheme(context, kAppScheme, on_request, &platform, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace kelpa::fw::gtk

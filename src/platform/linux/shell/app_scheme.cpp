#include "app_scheme.hpp"

#include <libsoup/soup.h>

#include <span>
#include <string>
#include <string_view>

#include "assets/asset_store.hpp"
#include "glib_owner.hpp"
#include "page/page_contract.hpp"
#include "page_origin.hpp"

namespace installer::platform {
namespace {

void respond(WebKitURISchemeRequest* request, int status, const char* reason, const std::string& mime_type,
             std::string body) {
  const auto length = static_cast<gint64>(body.size());
  auto* heap = new std::string(std::move(body));
  GBytesOwner bytes(g_bytes_new_with_free_func(heap->data(), heap->size(),
                                               [](gpointer data) { delete static_cast<std::string*>(data); }, heap));
  GObjectOwner<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectOwner<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), status, reason);
  webkit_uri_scheme_response_set_content_type(response.get(), mime_type.c_str());
  // The type is also a header, so the page's own requests see it like a server's answer.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", mime_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (is_page_origin(uri)) {
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto asset = assets::find_asset(path ? path : "/",
                                    std::span(assets::kEmbeddedAssets, assets::kEmbeddedAssetCount));
    if (asset) return respond(request, 200, "OK", asset->mime_type, std::move(asset->bytes));
  }
  respond(request, 404, "Not Found", "text/plain", "Not Found");
}

}  // namespace

void register_app_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, page::kScheme, serve, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                        page::kScheme);
}

}  // namespace installer::platform

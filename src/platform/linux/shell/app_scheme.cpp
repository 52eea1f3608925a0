/*
 * Serves the page's files to WebKit under a custom scheme. Registration stores the file server
 * with the web context; each request then goes through serve, which asks that server for the file,
 * and respond, which wraps the body in a stream and finishes the request.
 */
#include "app_scheme.hpp"

#include <libsoup/soup.h>

#include "glib_owner.hpp"

namespace installer::platform {
namespace {

void respond(WebKitURISchemeRequest* request, WebWindowSetup::PageFile file) {
  // The length is taken before the body is moved out on the next line.
  const auto length = static_cast<gint64>(file.body.size());
  // WebKit may read the stream after this function returns, so the body lives on the heap. The
  // bytes object refers to it without copying and deletes it when the last reference goes.
  auto* heap = new std::string(std::move(file.body));
  GBytesOwner bytes(g_bytes_new_with_free_func(heap->data(), heap->size(),
                                               [](gpointer data) { delete static_cast<std::string*>(data); }, heap));
  GObjectOwner<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectOwner<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), file.status, soup_status_get_phrase(file.status));
  webkit_uri_scheme_response_set_content_type(response.get(), file.mime_type.c_str());
  // The type is also a header, so the page's own requests see it like a server's answer.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", file.mime_type.c_str());
  // The response takes ownership of the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve(WebKitURISchemeRequest* request, gpointer server) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  respond(request, (*static_cast<WebWindowSetup::PageFileServer*>(server))(uri ? uri : "", path ? path : ""));
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, const std::string& scheme,
                          WebWindowSetup::PageFileServer serve_file) {
  // The server is copied to the heap because requests arrive long after this call; WebKit runs the
  // last argument to delete it.
  webkit_web_context_register_uri_scheme(
      context, scheme.c_str(), serve, new WebWindowSetup::PageFileServer(std::move(serve_file)),
      [](gpointer server) { delete static_cast<WebWindowSetup::PageFileServer*>(server); });
  webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                        scheme.c_str());
}

}  // namespace installer::platform

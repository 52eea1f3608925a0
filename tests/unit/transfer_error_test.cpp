/*
 * Checks the error texts built for failed downloads, by handing over libcurl codes and HTTP
 * statuses directly instead of running transfers. The texts are compared whole because the page
 * matches on them, so a change of wording here must be made there too.
 */
#include <gtest/gtest.h>

#include "net/transfer_error.hpp"

using namespace installer::net;

TEST(TransferError, LibcurlFailuresMapToTheTextsThePageMatches) {
  const std::string url = "http://127.0.0.1:1/a";
  struct Case {
    CURLcode code;
    Phase phase;
    std::string text;
  };
  // The phase picks between these two: CURLE_RECV_ERROR gives the first before the response head
  // has arrived and the second once the body is being read. Redirect, address, decoding and
  // cancellation failures have texts of their own.
  const std::string sending = "error sending request for url (http://127.0.0.1:1/a)";
  const std::string body = "request or response body error for url (http://127.0.0.1:1/a)";
  const Case cases[] = {
      {CURLE_COULDNT_RESOLVE_HOST, Phase::BeforeHead, sending},
      {CURLE_COULDNT_RESOLVE_PROXY, Phase::BeforeHead, sending},
      {CURLE_COULDNT_CONNECT, Phase::BeforeHead, sending},
      {CURLE_SSL_CONNECT_ERROR, Phase::BeforeHead, sending},
      {CURLE_PEER_FAILED_VERIFICATION, Phase::BeforeHead, sending},
      {CURLE_PROXY, Phase::BeforeHead, sending},
      {CURLE_RECV_ERROR, Phase::BeforeHead, sending},
      {CURLE_GOT_NOTHING, Phase::BeforeHead, sending},
      {CURLE_RECV_ERROR, Phase::InBody, body},
      {CURLE_PARTIAL_FILE, Phase::InBody, body},
      {CURLE_HTTP2_STREAM, Phase::InBody, body},
      {CURLE_TOO_MANY_REDIRECTS, Phase::BeforeHead, "error following redirect for url (http://127.0.0.1:1/a)"},
      {CURLE_URL_MALFORMAT, Phase::BeforeHead, "builder error for url (http://127.0.0.1:1/a)"},
      {CURLE_BAD_CONTENT_ENCODING, Phase::InBody, "error decoding response body for url (http://127.0.0.1:1/a)"},
      {CURLE_ABORTED_BY_CALLBACK, Phase::InBody, "request cancelled for url (http://127.0.0.1:1/a)"},
  };
  for (const auto& c : cases) EXPECT_EQ(transfer_error_text(c.code, url, c.phase), c.text) << curl_easy_strerror(c.code);
}

TEST(TransferError, StatusTextCarriesCodeAndBody) {
  EXPECT_EQ(status_error_text(404, "not found"), "request failed with status code 404: not found");
  // An empty body still leaves the colon and the space after it.
  EXPECT_EQ(status_error_text(500, ""), "request failed with status code 500: ");
}

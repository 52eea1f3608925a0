// A download onto a full disk, on Linux only: /dev/full answers every write with ENOSPC, and the Mac
// has no such device (the portable cases of the download are in tests/unit/download_test.cpp).

#include <gtest/gtest.h>

#include "net/download.hpp"
#include "scripted_server.hpp"

using namespace installer;

namespace {

class DownloadDiskFull : public ScriptedServerSuite {};

}  // namespace

TEST_F(DownloadDiskFull, AFailedWriteEndsTheDownloadWithTheSystemsText) {
  net::DownloadRequest request;
  request.url = server_->url("/bytes/100000");
  request.file = "/dev/full";
  auto status = net::download(request, [](const net::DownloadProgress&) {});
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().text, "No space left on device (os error 28)");
}

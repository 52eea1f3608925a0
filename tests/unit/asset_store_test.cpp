/*
 * Checks find_asset against a small table of deflated files built in memory. The fixture
 * compresses two texts and records their compressed and original sizes; the tests then look them
 * up by request path, try paths that must fail, and damage the recorded sizes.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "assets/asset_store.hpp"

using namespace installer::assets;

namespace {

// Deflated the way the build embeds the page's files.
std::vector<unsigned char> deflated(const std::string& text) {
  // compressBound gives the worst-case size for the buffer; compress2 then overwrites size with
  // the length really written, which the resize below depends on.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::vector<unsigned char> out(size);
  EXPECT_EQ(compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                      Z_BEST_COMPRESSION),
            Z_OK);
  out.resize(size);
  return out;
}

// The table entries take pointers into page_data and script_data, so those members must be
// declared before assets and must not change afterwards.
struct Fixture {
  std::string page = "<!doctype html><title>Installer</title>" + std::string(5000, 'x');
  std::string script = "console.log('page');";
  std::vector<unsigned char> page_data = deflated(page);
  std::vector<unsigned char> script_data = deflated(script);
  std::vector<EmbeddedAsset> assets{
      {"/index.html", "text/html", page_data.data(), page_data.size(), page.size()},
      {"/assets/index-3f2a.js", "text/javascript", script_data.data(), script_data.size(), script.size()},
  };
};

}  // namespace

TEST(AssetStore, FindsEmbeddedFilesByPathAndInflatesThem) {
  Fixture f;
  struct Case {
    const char* request;
    const char* mime;
    const std::string& bytes;
  };
  // A query or fragment is cut off before the lookup, and a bare "/" means /index.html.
  for (const auto& c : {Case{"/", "text/html", f.page}, Case{"/index.html", "text/html", f.page},
                        Case{"/index.html?lang=de", "text/html", f.page}, Case{"/?x=1#top", "text/html", f.page},
                        Case{"/assets/index-3f2a.js", "text/javascript", f.script},
                        Case{"/assets/index-3f2a.js#frag", "text/javascript", f.script}}) {
    auto asset = find_asset(c.request, f.assets);
    ASSERT_TRUE(asset) << c.request;
    EXPECT_EQ(asset->mime_type, c.mime) << c.request;
    EXPECT_EQ(asset->bytes, c.bytes) << c.request;
  }
}

// Paths match exactly: no case folding, no resolving of "..", no merging of slashes.
TEST(AssetStore, AnythingOutsideTheEmbeddedSetIsNotFound) {
  Fixture f;
  for (const char* request : {"/missing.js", "/assets/", "/assets", "index.html", "/INDEX.HTML", "/index.html/",
                              "/../index.html", "/assets/../index.html", "/etc/passwd", "//index.html"})
    EXPECT_FALSE(find_asset(request, f.assets)) << request;
}

TEST(AssetStore, DamagedDataIsNotServed) {
  Fixture f;
  auto truncated = f.assets;
  truncated[0].size /= 2;  // a stream cut short
  EXPECT_FALSE(find_asset("/index.html", truncated));
  auto wrong_length = f.assets;
  // The script is 20 bytes long, so the entry now claims 21.
  wrong_length[1].original_size += 1;  // inflates to fewer bytes than recorded
  EXPECT_FALSE(find_asset("/assets/index-3f2a.js", wrong_length));
}

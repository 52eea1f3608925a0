/*
 * Checks file_matches_sha512 and sha512_base64_of_file against fixed digests and against the
 * openssl command line tool. Each test writes its files into its own ScratchDir, so no test
 * depends on another. The streaming test runs a shell pipeline and needs openssl on the path.
 */
#include <gtest/gtest.h>

#include "files/file_digest.hpp"
#include "support/scratch_dir.hpp"

using namespace installer;
using installer::testing::ScratchDir;
using installer::testing::write_file;

namespace {
// SHA-512 of no bytes, and of "abc" (FIPS 180-4 example), in the forms a release file might hold.
const std::string kEmptyBase64 =
    "z4PhNX7vuL3xVChQ1m2AB9Yg5AULVxXcg/SpIdNs6c5H0NE8XYXysP+DGNKHfuwvY7kxvUdBeoGlODJ6+SfaPg==";
const std::string kAbcBase64 =
    "3a81oZNherrMQXNJriBBMRLm+k6JqX6iCp7u5ktV05ohkpkqJ0/BqDa6PCOj/uu9RU1EI2Q86A4qmslPpUyknw==";
const std::string kAbcHex =
    "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
    "454d4423643ce80e2a9ac94fa54ca49f";
}  // namespace

TEST(VerifyFile, AcceptsOnlyTheExactPaddedStandardBase64Digest) {
  ScratchDir dir;
  write_file(dir / "empty", "");
  write_file(dir / "abc", "abc");
  struct Case {
    const char* file;
    std::string expected;
    bool verdict;
  };
  // Base64 turns the 64 digest bytes into 88 characters, the last two of them "=", so substr(0,
  // 86) cuts exactly the padding.
  const Case cases[] = {
      {"empty", kEmptyBase64, true},
      {"empty", "", false},
      {"abc", kAbcBase64, true},
      {"abc", kEmptyBase64, false},
      {"abc", kAbcHex, false},
      {"abc", kAbcBase64.substr(0, 86), false},  // unpadded
      {"abc", " " + kAbcBase64, false},
      {"abc", kAbcBase64 + "\n", false},
      {"abc", "3a81oZNherrMQXNJriBBMRLm-k6JqX6iCp7u5ktV05ohkpkqJ0_BqDa6PCOj_uu9RU1EI2Q86A4qmslPpUyknw==", false},
      {"abc", "3A81OZNHERRMQXNJRIBBMRLM+K6JQX6ICP7U5KTV05OHKPKQJ0/BQDA6PCOJ/UU9RU1EI2Q86A4QMSLPPUYKNW==", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(file_matches_sha512(dir / c.file, c.expected), c.verdict) << c.file << " vs " << c.expected;
}

TEST(VerifyFile, FoldersAndMissingFilesAreFalseNotErrors) {
  ScratchDir dir;
  // The digest of no bytes is the expected value on purpose: code that read nothing from a folder
  // and hashed that would match it.
  EXPECT_FALSE(file_matches_sha512(dir.path(), kEmptyBase64));
  EXPECT_FALSE(file_matches_sha512(dir / "missing", kEmptyBase64));
  EXPECT_FALSE(sha512_base64_of_file(dir.path()).has_value());
  // Cut at the NUL, the path would name the empty file, whose digest this is.
  write_file(dir / "empty", "");
  EXPECT_FALSE(file_matches_sha512((dir / "empty").string() + std::string("\0x", 2), kEmptyBase64));
}

TEST(VerifyFile, StreamsFilesLargerThanOneReadLikeTheReferenceTool) {
  ScratchDir dir;
  // Not a multiple of the read size, so the last read is a short one.
  std::string content(3 * 65536 + 12345, '\0');
  // The pattern repeats every 251 bytes and 65536 is no multiple of that, so neighbouring blocks
  // differ and a repeated or swapped block changes the digest.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131 % 251);
  write_file(dir / "big", content);
  // With -A the Base64 comes as one line, so a single fgets gets it whole.
  const std::string command = "openssl dgst -sha512 -binary '" + (dir / "big").string() + "' | openssl base64 -A";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char reference[128] = {};
  // A null here means the pipeline printed nothing.
  ASSERT_NE(std::fgets(reference, sizeof reference, pipe), nullptr);
  ::pclose(pipe);
  EXPECT_EQ(sha512_base64_of_file(dir / "big").value_or(""), reference);
}

/*
 * Runs verify_release_archive on real files signed with freshly made keys, and checks both its
 * answer and whether the archive is still on disk. The first test takes a table of signatures and
 * key lists through the helpers, the second a digest that does not match. A refused archive is
 * deleted, so the table writes its files anew for each row and the order of calls in the second
 * test matters. The last two tests cover the text form of public keys and the keys in the
 * settings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/base64.hpp"
#include "files/file_digest.hpp"
#include "files/release_check.hpp"
#include "settings.hpp"
#include "support/scratch_dir.hpp"

using namespace installer;
using installer::testing::ScratchDir;
using installer::testing::write_file;

namespace {

// The space after \x04 ends the hex escape. It is index 4, so the changed-byte row overwrites the
// 't' at index 5 with 'X' and the length stays the same.
const std::string kArchive = "PK\x03\x04 the genuine archive, signed by its publisher";

std::string digest_of(const std::filesystem::path& file) { return sha512_base64_of_file(file).value_or(""); }

// Signs the file's SHA-512 digest, not its bytes. An unreadable file gives an empty text, which
// verification with keys reports as not signed.
std::string signature_of(const std::filesystem::path& file, const ReleaseSecretKey& key) {
  const auto digest = sha512_of_file(file);
  return digest ? sign_release_digest(*digest, key) : "";
}

// The same 72 bytes in a form that is not the standard padded Base64 the description carries.
std::string bytes_of(std::size_t size) {
  // A real signature is 72 bytes, an 8-byte key id and 64 bytes of Ed25519, which is 96 characters
  // without padding. 71 bytes also give 96 characters, the last one '=', and 73 give 100, so text
  // length alone would not expose the shorter one.
  std::string bytes(size, '\x5a');
  return base64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The command's value ("true", "false") or its error text.
using Answer = std::string;

struct Verdict {
  Answer answer;
  bool archive_kept;
};

// Existence is looked up after verification has returned, so archive_kept shows what the call left
// behind.
Verdict verify(const std::filesystem::path& file, const std::string& sha512, const std::optional<std::string>& signature,
               const std::vector<ReleasePublicKey>& keys) {
  auto result = verify_release_archive(file, sha512, signature, keys);
  return {result ? (*result ? "true" : "false") : result.error().text, std::filesystem::exists(file)};
}

}  // namespace

// Each row serves a file with its own matching digest, so wherever keys are configured the
// signature alone decides. Refused rows expect an error text and a deleted file.
TEST(ReleaseSignature, OnlyAnArchiveSignedByAConfiguredKeyPasses) {
  const ReleaseSecretKey publisher = make_release_key();
  const ReleaseSecretKey rotated = make_release_key();
  const ReleaseSecretKey stranger = make_release_key();
  const std::vector<ReleasePublicKey> both{public_half(publisher), public_half(rotated)};
  const std::vector<ReleasePublicKey> only_publisher{public_half(publisher)};
  const std::vector<ReleasePublicKey> none;

  struct Case {
    const char* what;
    std::string content;                        // what the server serves
    // The rows' lambdas capture nothing, which lets them convert to this pointer. The keys arrive
    // as publisher, rotated, stranger.
    std::optional<std::string> (*signature)(const std::filesystem::path& genuine, const ReleaseSecretKey&,
                                            const ReleaseSecretKey&, const ReleaseSecretKey&);
    const std::vector<ReleasePublicKey>* keys;
    Answer answer;
    bool archive_kept;
  };
  using Keys = const ReleaseSecretKey&;
  const Case cases[] = {
      {"round trip", kArchive, [](auto& g, Keys p, Keys, Keys) -> std::optional<std::string> { return signature_of(g, p); },
       &only_publisher, "true", true},
      {"one byte changed, digest updated to match, the old signature", kArchive.substr(0, 5) + "X" + kArchive.substr(6),
       [](auto& g, Keys p, Keys, Keys) -> std::optional<std::string> { return signature_of(g, p); }, &only_publisher,
       Answer("File validation failed, signature does not match"), false},
      {"signed by another key", kArchive, [](auto& g, Keys, Keys, Keys s) -> std::optional<std::string> { return signature_of(g, s); },
       &only_publisher, Answer("File validation failed, signed by an unknown key"), false},
      {"no signature while keys exist", kArchive, [](auto&, Keys, Keys, Keys) -> std::optional<std::string> { return std::nullopt; },
       &only_publisher, Answer("File validation failed, not signed"), false},
      {"an empty signature", kArchive, [](auto&, Keys, Keys, Keys) -> std::optional<std::string> { return ""; },
       &only_publisher, Answer("File validation failed, not signed"), false},
      {"the second of two keys", kArchive, [](auto& g, Keys, Keys r, Keys) -> std::optional<std::string> { return signature_of(g, r); },
       &both, "true", true},
      {"the first of two keys", kArchive, [](auto& g, Keys p, Keys, Keys) -> std::optional<std::string> { return signature_of(g, p); },
       &both, "true", true},
      // The key id is only a name: a stranger's signature under the publisher's key id is no signature.
      {"a stranger's signature under the publisher's key id", kArchive,
       [](auto& g, Keys p, Keys, Keys s) -> std::optional<std::string> {
         // Twelve is a multiple of four, so the cut falls between Base64 groups and the joined
         // text still decodes to 72 bytes, 9 from the publisher's signature and 63 from the
         // stranger's. It therefore gets past the format and the key id and fails at the signature
         // itself.
         std::string forged = signature_of(g, p), other = signature_of(g, s);
         // 12 characters are the first 9 bytes: the 8-byte key id and one byte of the signature.
         return forged.substr(0, 12) + other.substr(12);
       },
       &only_publisher, Answer("File validation failed, signature does not match"), false},
      {"not Base64", kArchive, [](auto&, Keys, Keys, Keys) -> std::optional<std::string> { return "not*a*signature"; },
       &only_publisher,
       Answer("File validation failed, signature is not the Base64 of a key id and an Ed25519 signature"), false},
      {"Base64 of the wrong length (71 bytes)", kArchive, [](auto&, Keys, Keys, Keys) -> std::optional<std::string> { return bytes_of(71); },
       &only_publisher,
       Answer("File validation failed, signature is not the Base64 of a key id and an Ed25519 signature"), false},
      {"Base64 of the wrong length (73 bytes)", kArchive, [](auto&, Keys, Keys, Keys) -> std::optional<std::string> { return bytes_of(73); },
       &only_publisher,
       Answer("File validation failed, signature is not the Base64 of a key id and an Ed25519 signature"), false},
      {"a valid signature with a line break after it", kArchive,
       [](auto& g, Keys p, Keys, Keys) -> std::optional<std::string> { return signature_of(g, p) + "\n"; }, &only_publisher,
       Answer("File validation failed, signature is not the Base64 of a key id and an Ed25519 signature"), false},
      {"no keys: unsigned, the digest alone decides as before", kArchive,
       [](auto&, Keys, Keys, Keys) -> std::optional<std::string> { return std::nullopt; }, &none, "true", true},
      {"no keys: a signature is not even read", kArchive,
       [](auto&, Keys, Keys, Keys) -> std::optional<std::string> { return "not*a*signature"; }, &none, "true", true},
      {"no keys: a replaced archive with its digest passes, as before", kArchive + "!",
       [](auto& g, Keys p, Keys, Keys) -> std::optional<std::string> { return signature_of(g, p); }, &none, "true", true},
  };
  for (const auto& c : cases) {
    // A new directory per row, because a refused archive is deleted.
    ScratchDir dir;
    write_file(dir / "genuine.zip", kArchive);
    write_file(dir / "served.zip", c.content);
    // The signature is taken from the genuine file even when other content is served, as in the
    // changed-byte row.
    const auto signature = c.signature(dir / "genuine.zip", publisher, rotated, stranger);
    // The attacker who replaces the archive also writes the digest that matches it.
    const Verdict verdict = verify(dir / "served.zip", digest_of(dir / "served.zip"), signature, *c.keys);
    EXPECT_EQ(verdict.answer, c.answer) << c.what;
    EXPECT_EQ(verdict.archive_kept, c.archive_kept) << c.what;
  }
}

TEST(ReleaseSignature, ADigestMismatchIsFalseAndRemovesTheArchiveOnlyWhenKeysExist) {
  const ReleaseSecretKey publisher = make_release_key();
  ScratchDir dir;
  write_file(dir / "archive.zip", kArchive);
  const std::string signature = signature_of(dir / "archive.zip", publisher);
  write_file(dir / "other.zip", kArchive + "!");
  const std::string wrong = digest_of(dir / "other.zip");
  // Today's answer, file untouched.
  Verdict plain = verify(dir / "archive.zip", wrong, signature, {});
  // The call without keys has to come first: the one with keys deletes the file.
  EXPECT_EQ(plain.answer, Answer("false"));
  EXPECT_TRUE(plain.archive_kept);
  // With keys: still false (the page's "data inconsistent"), and the archive is gone.
  Verdict keyed = verify(dir / "archive.zip", wrong, signature, {public_half(publisher)});
  EXPECT_EQ(keyed.answer, Answer("false"));
  EXPECT_FALSE(keyed.archive_kept);
  // Something that is no file stays false and is never removed.
  EXPECT_EQ(verify(dir.path(), wrong, signature, {public_half(publisher)}).answer, Answer("false"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST(ReleaseSignature, PublicKeysRoundTripAndOnlyExactBase64Decodes) {
  const ReleasePublicKey key = public_half(make_release_key());
  const std::string text = encode_release_public_key(key);
  // 32 key bytes take 11 groups of four characters, 44 in all, the last being '='.
  EXPECT_EQ(text.size(), 44u);
  EXPECT_EQ(decode_release_public_key(text), key);
  // Each variant breaks the exact form in one way: the padding is cut off, a group follows the
  // padding, a space leads, or there is no text.
  EXPECT_FALSE(decode_release_public_key(text.substr(0, 43)));
  EXPECT_FALSE(decode_release_public_key(text + "AAAA"));
  EXPECT_FALSE(decode_release_public_key(" " + text));
  EXPECT_FALSE(decode_release_public_key(""));
}

// Compares counts, so a listed key that is missing from the usable ones fails the test. An empty
// list passes with zero on both sides.
TEST(ReleaseSignature, EveryKeyOfTheBuildsSettingsIsUsable) {
  EXPECT_EQ(configured_release_keys().size(), settings::kReleasePublicKeys.size());
}

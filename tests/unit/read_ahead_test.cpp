#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/unique_fd.hpp"
#include "files/read_ahead.hpp"
#include "support/scratch_dir.hpp"

using namespace installer;
using installer::testing::ScratchDir;
using installer::testing::write_file;

namespace {

std::string patterned(std::size_t size) {
  std::string content(size, '\0');
  for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 131 % 251);
  return content;
}

}  // namespace

TEST(ReadAhead, HandsOutTheWholeFileInOrderWhateverThePieceAndRingSizes) {
  ScratchDir dir;
  const std::string content = patterned(100 * 1000 + 7);
  write_file(dir / "file", content);
  write_file(dir / "empty", "");
  struct Case {
    const char* file;
    std::size_t piece;
    std::size_t ahead;
  };
  for (const Case& c : {Case{"file", 4096, 1}, Case{"file", 4096, 3}, Case{"file", 1000, 4}, Case{"file", 1 << 20, 2},
                        Case{"empty", 4096, 2}}) {
    UniqueFd fd(::open((dir / c.file).c_str(), O_RDONLY));
    ReadAhead pieces(fd.get(), c.piece, c.ahead);
    std::string read;
    for (auto piece = pieces.next(); !piece.bytes.empty(); piece = pieces.next())
      read.append(reinterpret_cast<const char*>(piece.bytes.data()), piece.bytes.size());
    EXPECT_EQ(read, c.file == std::string("file") ? content : "") << c.piece << " x " << c.ahead;
    // The end stays the end.
    EXPECT_TRUE(pieces.next().bytes.empty());
    EXPECT_EQ(pieces.next().error, 0);
  }
}

TEST(ReadAhead, AFailedReadEndsThePiecesWithItsError) {
  ScratchDir dir;
  UniqueFd folder(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
  ReadAhead pieces(folder.get(), 4096, 2);
  EXPECT_EQ(pieces.next().error, EISDIR);
  EXPECT_EQ(pieces.next().error, EISDIR);
}

TEST(ReadAhead, AConsumerThatQuitsEarlyDoesNotWaitForTheRest) {
  ScratchDir dir;
  write_file(dir / "file", patterned(1 << 20));
  UniqueFd fd(::open((dir / "file").c_str(), O_RDONLY));
  {
    ReadAhead pieces(fd.get(), 512, 2);  // the reader fills both slots and waits
    EXPECT_EQ(pieces.next().bytes.size(), 512u);
  }  // must stop the reader, not hang
  ReadAhead untouched(fd.get(), 512, 2);
}

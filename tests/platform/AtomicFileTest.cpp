// A file written in pieces appears whole or not at all: every piece lands, in order, however
// it was written; a writer dropped before its commit, or one whose write the system refused,
// leaves the old file as it was and no temporary file beside it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/AtomicFile.h"

namespace sundae {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sundae-atomic-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "file.txt") << "old";
  }
  void TearDown() override { fs::remove_all(dir); }
  size_t FilesInFolder() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
  }
  fs::path dir;
};

TEST_F(AtomicFileTest, EveryPieceLandsInOrderWhateverItsSize) {
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(file.Open((dir / "file.txt").string(), error)) << error;
  std::string expected;
  // Small pieces through the stream, pieces that straddle the buffer, and one bigger than it.
  for (int i = 0; i < 100000; ++i) {
    file.stream() << i << ',';
    expected += std::to_string(i) + ',';
  }
  for (const size_t size : {size_t{700000}, size_t{900000}, size_t{3} << 20, size_t{1}}) {
    const std::string piece(size, static_cast<char>('a' + size % 26));
    file.Write(piece);
    expected += piece;
  }
  EXPECT_EQ(ReadText(dir / "file.txt"), "old") << "nothing shows before the commit";
  EXPECT_EQ(file.size(), expected.size());
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_TRUE(ReadText(dir / "file.txt") == expected);
  EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left";
}

TEST_F(AtomicFileTest, AWriterDroppedBeforeItsCommitLeavesTheOldFile) {
  {
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.Open((dir / "file.txt").string(), error)) << error;
    file.Write(std::string(size_t{3} << 20, 'x'));
    EXPECT_EQ(FilesInFolder(), 2u) << "the temporary file, beside the old one";
  }
  EXPECT_EQ(ReadText(dir / "file.txt"), "old");
  EXPECT_EQ(FilesInFolder(), 1u);
}

// The system refuses the write (a file size limit stands in for a full disk): the commit says
// so, and the old file stays.
TEST_F(AtomicFileTest, AWriteTheSystemRefusesFailsTheCommit) {
  auto* const before = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG, not the signal's end of the program
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{size_t{1} << 20, limit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  AtomicFile file;
  std::string error;
  const bool opened = file.Open((dir / "file.txt").string(), error);
  file.Write(std::string(size_t{3} << 20, 'x'));
  const bool committed = opened && file.Commit(error);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, before);
  ASSERT_TRUE(opened) << error;
  EXPECT_FALSE(committed);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(ReadText(dir / "file.txt"), "old");
  EXPECT_EQ(FilesInFolder(), 1u);
}

}  // namespace
}  // namespace sundae

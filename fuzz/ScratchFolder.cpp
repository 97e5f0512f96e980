/*
 * Makes a uniquely named folder on construction, reads, writes and links files below it, and
 * deletes it on destruction; setup failures print to stderr and abort.
 */
#include "ScratchFolder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sundae::fuzz {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "scratch folder: %s\n", what.c_str());
  std::abort();
}

}  // namespace

ScratchFolder::ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/sundae-fuzz-XXXXXX";
  // mkdtemp fills in the X's in place, so the pattern holds the real path only after this call.
  if (!mkdtemp(pattern.data())) Fail("cannot make a folder like " + pattern);
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

void ScratchFolder::Write(const std::string& rel, const std::string& bytes) const {
  const fs::path p = fs::path(path_) / rel;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing first brings buffered write errors to light; a file that never opened fails here too.
  if (!out.flush()) Fail("cannot write " + p.string());
}

void ScratchFolder::Link(const std::string& rel, const std::string& target) const {
  const fs::path p = fs::path(path_) / rel;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  fs::create_symlink(target, p, ec);
  if (ec) Fail("cannot link " + p.string() + ": " + ec.message());
}

bool ScratchFolder::Read(const std::string& rel, std::string& bytes) const {
  const fs::path p = fs::path(path_) / rel;
  std::error_code ec;
  // The link itself is examined, not its target, so a symbolic link gives false, as does a missing
  // file, and `bytes` stays unchanged.
  if (!fs::is_regular_file(fs::symlink_status(p, ec))) return false;
  std::ifstream in(p, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace sundae::fuzz

/*
 * Registers the content tests' types and gives tests a scratch folder that lasts as long as its
 * TempContentDir.
 */
#include "tests/platform/ContentTestTypes.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

#include "platform/content/Registry.h"

namespace sundae::test {

SUNDAE_REGISTER_ASSET(ContentTestRecord)
SUNDAE_REGISTER_ASSET(ContentTestOtherRecord)
SUNDAE_REGISTER_COMPONENT(ContentTestPeer)
SUNDAE_REGISTER_COMPONENT(ContentTestProbe)

TempContentDir::TempContentDir() {
  static std::atomic<int> counter{0};
  // The process id separates concurrent runs, the counter objects within one: process 812 gets
  // 812-0, then 812-1.
  dir_ = std::filesystem::temp_directory_path() /
         ("sundae-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids get reused, so a killed run's leftovers may sit here.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

TempContentDir::~TempContentDir() {
  // With an error code, a failed removal doesn't throw out of the destructor, which would
  // terminate the program.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void TempContentDir::Write(const std::string& rel, const std::string& text) const {
  const auto file = dir_ / rel;
  std::filesystem::create_directories(file.parent_path());
  // Replaces an existing file; binary mode keeps line endings as given.
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  out << text;
}

}  // namespace sundae::test

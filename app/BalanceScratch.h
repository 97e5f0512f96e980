#pragma once
// A balance command's scratch folder (the players' data folders, worker logs, chart files) in
// $TMPDIR or the system's temporary folder, removed however the command ends.
#include <filesystem>
#include <string>

namespace sundae {

class BalanceScratch {
 public:
  BalanceScratch() = default;
  ~BalanceScratch();
  BalanceScratch(const BalanceScratch&) = delete;
  BalanceScratch& operator=(const BalanceScratch&) = delete;

  // Makes "<prefix>-XXXXXX"; false, with `error` saying why, when no folder could be made.
  bool Make(std::string& error, const std::string& prefix = "sundae-balance");
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sundae

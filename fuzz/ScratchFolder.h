#pragma once
// A folder of its own for one fuzz input, under $TMPDIR (else /tmp), removed with the object.
// Fuzzing is fastest with TMPDIR on a memory file system (/dev/shm).
#include <string>

namespace sundae::fuzz {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // Writes `bytes` to `rel` (made with its folders); aborts when the system refuses, since the
  // input would then test nothing.
  void Write(const std::string& rel, const std::string& bytes) const;
  // Makes `rel` a symbolic link to `target`.
  void Link(const std::string& rel, const std::string& target) const;
  // The bytes of `rel`, and whether it is a regular file.
  bool Read(const std::string& rel, std::string& bytes) const;

 private:
  std::string path_;
};

}  // namespace sundae::fuzz

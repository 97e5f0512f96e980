/*
 * Cuts a file into lines over a buffer that holds just the unread rest and the next block. Next
 * looks for a line break and calls Fill when there is none; Fill first drops the lines handed out,
 * which is why their views last only until the next call.
 */
#include "app/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "balance/Sha256.h"
#include "platform/FileHandle.h"

namespace sundae {

namespace {

constexpr size_t kBlock = size_t{1} << 20;

}  // namespace

bool LineReader::Fill() {
  // The lines handed out already go; the one begun stays.
  buffer_.erase(0, start_);
  bufferOffset_ += start_;
  scanned_ -= start_;
  start_ = 0;
  const size_t had = buffer_.size();
  buffer_.resize(had + kBlock);
  for (;;) {
    const ssize_t n = ::read(file_.fd(), buffer_.data() + had, kBlock);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = std::strerror(errno);
      buffer_.resize(had);
      return false;
    }
    buffer_.resize(had + static_cast<size_t>(n));
    if (n == 0) return false;
    if (hash_) hash_->Add(std::string_view(buffer_).substr(had));
    return true;
  }
}

bool LineReader::Next(std::string_view& line, uint64_t& offset) {
  for (;;) {
    const size_t end = buffer_.find('\n', scanned_);
    if (end != std::string::npos) {
      line = std::string_view(buffer_).substr(start_, end - start_);
      offset = bufferOffset_ + start_;
      start_ = scanned_ = end + 1;
      lineEnded_ = true;
      return true;
    }
    // The next search starts at the new bytes, so a line spanning many blocks is not searched from
    // its start each time.
    scanned_ = buffer_.size();
    if (!ended_ && Fill()) continue;
    ended_ = true;
    // After a failed read the unfinished rest is held back, as it may be only part of a line.
    if (!error_.empty() || start_ == buffer_.size()) return false;
    // A last line without its line break.
    line = std::string_view(buffer_).substr(start_);
    offset = bufferOffset_ + start_;
    start_ = scanned_ = buffer_.size();
    lineEnded_ = false;
    return true;
  }
}

}  // namespace sundae

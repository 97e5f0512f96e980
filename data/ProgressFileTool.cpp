/*
 * Turns a progress file into its JSON text and JSON text back into a progress file, reporting each
 * result as an exit code. Dump runs the bytes through ProgressFile::Decode and prints the text.
 * Write sends its input through ProgressJson::Compact and ProgressJson::Read before it asks for
 * the folder lock, so refused input touches neither the lock nor the file.
 */
#include "data/ProgressFileTool.h"

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "data/ProgressFile.h"
#include "data/ProgressJson.h"
#include "platform/DataFolderLock.h"
#include "platform/SafeFile.h"

namespace sundae {

int ProgressFileTool::Dump(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string bytes, error;
  switch (SafeFile::ReadAll(path, bytes, error)) {
    case SafeFile::ReadResult::Missing:
      err << "cannot open " << path << ": no such file\n";
      return 1;
    case SafeFile::ReadResult::Failed:
      err << "cannot read " << path << ": " << error << "\n";
      return 1;
    case SafeFile::ReadResult::Read:
      break;
  }
  const ProgressFile::Decoded stream = ProgressFile::Decode(bytes);
  if (!stream.ok) {
    err << path << " is not a progress file: " << stream.fault.Describe() << "\n";
    return 1;
  }
  out << stream.text << "\n";
  return out.good() ? 0 : 1;
}

int ProgressFileTool::Write(const std::string& path, std::istream& in, std::ostream& err) {
  // Read no more than a record could hold and one byte past it: /dev/zero has no end.
  std::string input;
  char buf[65536];
  // The count is taken even when the read fails: the last, shorter block sets the stream's fail
  // state but still has to be appended. The next read then yields 0 and ends the loop.
  while (input.size() <= kMaxInputBytes && in.read(buf, sizeof buf).gcount() > 0)
    input.append(buf, static_cast<size_t>(in.gcount()));
  if (input.size() > kMaxInputBytes) {
    err << "standard input holds more than " << (kMaxInputBytes >> 20)
        << " MiB, far more than any progress record; nothing is written to " << path << "\n";
    return 1;
  }
  std::string text, fault;
  if (!ProgressJson::Compact(input, text, fault)) {
    err << "standard input is not a progress record: " << fault << "\n";
    return 1;
  }
  // The game would read such a file only in part: refused, every bad key named.
  ProgressFields probe;
  ProgressJson::ReadReport report;
  // The probe is discarded; only the report counts. Missing and unknown keys are let through, so
  // {"m_level":3} is accepted, while {"m_level":"3"} is refused because the value is a text.
  ProgressJson::Read(text, probe, report);
  if (!report.wrongKeys.empty()) {
    err << "standard input is not a progress record:";
    for (size_t i = 0; i < report.wrongKeys.size(); ++i) err << (i ? "; " : " ") << report.wrongKeys[i];
    err << "\n";
    return 1;
  }
  std::string error;
  DataFolderLock lock;
  // A bare file name has an empty parent path, hence the "." below. The lock is declared outside
  // the switch so that it still exists while the file is written.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  switch (lock.Acquire(folder.empty() ? "." : folder, error, DataFolderLock::Note::Leave)) {
    case DataFolderLock::Result::HeldElsewhere:
      err << "cannot write " << path << ": " << error << ", which would save over it; close that game first\n";
      return 1;
    case DataFolderLock::Result::Failed:
      err << "warning: " << error << "; writing " << path << " all the same\n";
      break;
    case DataFolderLock::Result::Locked:
      break;
  }
  // The data folder's rule, wherever the file is: only over a regular file or nothing.
  if (!SafeFile::WriteAtomically(path, ProgressFile::Encode(text), error, SafeFile::Over::RegularFileOnly)) {
    err << "cannot write " << path << ": " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace sundae

/*
 * Formats content faults as single lines, searches them by that text, and passes each reported
 * fault to the log, a report, both or neither.
 */
#include "platform/content/ContentReport.h"

#include "platform/Log.h"

namespace sundae {

std::string ContentFault::ToString() const {
  std::string out;
  for (const std::string* part : {&file, &path, &field}) {
    if (part->empty()) continue;
    out += *part;
    out += ": ";
  }
  return out + message;
}

bool ContentReport::Mentions(const std::string& fragment) const {
  for (auto& f : faults_)
    if (f.ToString().find(fragment) != std::string::npos) return true;
  return false;
}

void FaultReporter::Report(const std::string& path, const std::string& field, const std::string& message) {
  // Counted before the destinations are looked at, so count() rises even on a muted reporter.
  ++count_;
  ContentFault fault{file_, path, field, message};
  if (log_) Log::Error(fault.ToString());
  if (report_) report_->Add(std::move(fault));
}

}  // namespace sundae

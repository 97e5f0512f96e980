// Feeds arbitrary bytes to the progress file reader: the stream decoder, then the text reader.
// Besides not crashing, whatever is accepted must survive a write and a second read intact,
// the keys the game does not know included.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "data/ProgressFile.h"
#include "data/ProgressJson.h"

using sundae::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sundae;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ProgressFile::Decoded d = ProgressFile::Decode(bytes);
  if (!d.ok) {
    Check(!d.fault.what.empty() && d.fault.offset <= size);
    return 0;
  }
  Check(d.textOffset + d.text.size() < size);
  Check(ProgressFile::Decode(ProgressFile::Encode(d.text)).text == d.text);

  // What `save write` does with a text: compacting it again changes nothing.
  std::string compact, again, fault;
  if (ProgressJson::Compact(d.text, compact, fault)) {
    Check(ProgressJson::Compact(compact, again, fault));
    Check(again == compact);
  }

  ProgressFields fields;
  ProgressJson::ReadReport report;
  if (!ProgressJson::Read(d.text, fields, report)) {
    Check(!report.fault.empty() && report.faultOffset <= d.text.size());
    return 0;
  }
  // Unknown keys are written back as they were read; the written record has every known key.
  const std::string written = ProgressJson::Write(fields);
  ProgressFields back;
  Check(ProgressJson::Read(written, back, report));
  Check(report.wrongKeys.empty() && report.missingKeys.empty());
  Check(back.otherKeys == fields.otherKeys);
  Check(ProgressJson::Write(back) == written);
  return 0;
}

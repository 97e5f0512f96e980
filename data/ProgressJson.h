#pragma once
// The progress record as JSON text: one compact object, one key per stored field in
// declaration order, references as {"instanceID":N}, UTF-8 text with the standard escapes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/ProgressFields.h"

namespace sundae {

class ProgressJson {
 public:
  static std::string Write(const ProgressFields& fields);

  // Overwrites the fields whose keys are present in `text`; missing keys keep their values,
  // reference keys and unknown keys are ignored. Each key is read on its own, so one bad
  // value costs only that value: a stored key whose value has the wrong type keeps its
  // field's value (a list of names keeps the names it holds) and is described, naming the
  // key, in `wrongKeys`. False when the text is not one JSON object; then `fields` is
  // untouched and `faultOffset` (a byte offset into the text) and `fault` say what is wrong.
  static bool Read(std::string_view text, ProgressFields& fields, size_t& faultOffset, std::string& fault,
                   std::vector<std::string>& wrongKeys);

  // Re-writes any JSON object compactly, keeping its key order; false (with the reason in
  // `fault`) for anything that is not one JSON object.
  static bool Compact(std::string_view text, std::string& out, std::string& fault);
};

}  // namespace sundae

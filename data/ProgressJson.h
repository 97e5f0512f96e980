#pragma once
// The progress record as JSON text: one compact object, one key per stored field in
// declaration order, references as {"instanceID":N}, UTF-8 text with the standard escapes;
// then any keys the game does not know, as they were read.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/ProgressFields.h"

namespace sundae {

class ProgressJson {
 public:
  static std::string Write(const ProgressFields& fields);

  // What a read found besides the values.
  struct ReadReport {
    size_t faultOffset = 0;                // when the text is no object: a byte offset into it
    std::string fault;                     // and what is wrong
    std::vector<std::string> wrongKeys;    // a stored key of the wrong type, described, naming the key
    std::vector<std::string> missingKeys;  // keys the game always writes that the text lacks
    std::vector<std::string> unknownKeys;  // keys the game does not know, by name
    // The text holds every key the game writes, each of its type, and no other.
    bool clean() const { return wrongKeys.empty() && missingKeys.empty() && unknownKeys.empty(); }
  };

  // Overwrites the fields whose keys are present in `text`; missing keys keep their values,
  // reference keys are not read back, unknown keys go to `otherKeys` (replacing what it held).
  // Each key is read on its own, so one bad value costs only that value: a stored key whose
  // value has the wrong type keeps its field's value (a list of names keeps the names it
  // holds). False when the text is not one JSON object; then `fields` is untouched and the
  // report's fault says what is wrong.
  static bool Read(std::string_view text, ProgressFields& fields, ReadReport& report);

  // The keys the game writes, in their order.
  static const std::vector<std::string>& KnownKeys();
  // Sets the field of `key` in `into` to its value in `from`; false for a key that is not read
  // back (a reference, an unknown key).
  static bool CopyKey(const std::string& key, const ProgressFields& from, ProgressFields& into);

  // Re-writes any JSON object compactly, keeping its key order; false (with the reason in
  // `fault`) for anything that is not one JSON object.
  static bool Compact(std::string_view text, std::string& out, std::string& fault);
};

}  // namespace sundae

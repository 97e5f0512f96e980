#pragma once
// Reading JSON that comes from outside the program (the progress file, content files, the
// settings files, the preferences) so that no text can crash it. Every exception of the JSON
// library becomes a Fault: syntax errors, numbers too large for a double (1e999), and values
// of an unexpected type met while reading. A NUL byte anywhere in the text is refused (the
// library would take it for the end of the text and leave the rest unread). Nesting deeper than kMaxDepth is refused
// while the text is parsed, before the deep value is built: copying, printing and walking a JSON value all recurse once
// per level, so a deep enough text would exhaust the stack.
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace sundae {

class SafeJson {
 public:
  // Far beyond what any of our files needs (content nests about 20 levels).
  static constexpr int kMaxDepth = 128;
  static constexpr size_t kNoOffset = static_cast<size_t>(-1);

  struct Fault {
    size_t offset = kNoOffset;  // byte offset into the text, where the parser knows it
    std::string where;          // key path of the value at fault ("m_rows[2].chunkCount"); may be empty
    std::string what;           // what is wrong, in our words; never quotes the text
    std::string detail;         // the JSON library's own account; may quote the text

    // "what at where: detail", leaving out the empty parts (and `detail` unless asked for).
    std::string Describe(bool withDetail = true) const;
  };

  // Told of a key that repeats an earlier key of the same object (the parser keeps the last);
  // `where` is the key path of that object.
  using DuplicateKey = std::function<void(const std::string& where, const std::string& key)>;

  // Parses `text` as one JSON value. Never throws: false and `fault` instead.
  static bool Parse(std::string_view text, nlohmann::json& out, Fault& fault, const DuplicateKey& onDuplicate = {});
  // The same, keeping the order of keys.
  static bool Parse(std::string_view text, nlohmann::ordered_json& out, Fault& fault);

  // Runs `read` over values already parsed. An exception of the JSON library thrown there (a
  // value read as the wrong type, a missing key read with at()) becomes `fault` and false.
  static bool Guard(const std::function<void()>& read, Fault& fault);

  // A JSON number as a float; false for anything else and for numbers beyond a float's range.
  static bool ToFloat(const nlohmann::json& value, float& out);
};

}  // namespace sundae

/*
 * Splits an address query at '&' and '=' into a scratch set of options and copies it out only
 * after every check has passed, so a failed parse leaves the caller's options as they were. Values
 * are compared as they stand, without percent-decoding.
 */
#include "web/PageOptions.h"

#include <charconv>

namespace sundae {

namespace {

// The whole text must be digits that fit 64 bits: "12" passes, while "12x", "-1", " 1" and an
// empty text fail.
bool WholeNumber(std::string_view text, uint64_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::string Quoted(std::string_view key, std::string_view value) { return std::string(key) + "=" + std::string(value); }

}  // namespace

bool PageOptions::Parse(std::string_view query, PageOptions& options, std::string& error) {
  PageOptions read;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  bool levelsAsked = false;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // The last pair has no '&' behind it, and emptying the query then ends the loop.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    const std::string_view key = pair.substr(0, eq);
    // A key without '=' gets an empty value, so a bare "autoplay" is an error and not a yes.
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    uint64_t number = 0;
    if (key == "autoplay") {
      if (value == "1" || value == "true")
        read.autoplay = true;
      else if (value == "0" || value == "false")
        read.autoplay = false;
      else {
        error = "the address asks for '" + Quoted(key, value) + "': autoplay is 1 or 0";
        return false;
      }
    } else if (key == "levels") {
      if (!WholeNumber(value, number) || number < 1 || number > static_cast<uint64_t>(kMaxLevels)) {
        error = "the address asks for '" + Quoted(key, value) + "': levels is a number from 1 to " +
                std::to_string(kMaxLevels);
        return false;
      }
      read.levels = static_cast<int>(number);
      levelsAsked = true;
    } else if (key == "seed") {
      if (!WholeNumber(value, number)) {
        error = "the address asks for '" + Quoted(key, value) + "': the seed is a whole number from 0 up";
        return false;
      }
      read.seed = number;
    }
  }
  // Checked after the loop because keys come in any order: "levels=3&autoplay=1" is accepted.
  if (levelsAsked && !read.autoplay) {
    error = "the address asks for levels=" + std::to_string(read.levels) +
            " without autoplay=1: only the bot plays a set number of levels";
    return false;
  }
  options = read;
  return true;
}

}  // namespace sundae

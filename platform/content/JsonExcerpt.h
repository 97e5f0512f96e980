#pragma once
// A JSON value as a content fault message quotes it: its compact text, cut to 40 characters.
#include <nlohmann/json.hpp>
#include <string>

namespace sundae {

inline std::string JsonExcerpt(const nlohmann::json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

}  // namespace sundae

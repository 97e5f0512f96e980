#pragma once
// Which player the autoplay bot plays as: today's practised one (skilled), a new player who
// reacts only to what the camera shows (novice), or one who presses the buttons and never
// steers (idle).
#include <optional>
#include <string>

namespace sundae {

enum class BotStyle { Skilled, Novice, Idle };

inline const char* NameOf(BotStyle style) {
  switch (style) {
    case BotStyle::Novice:
      return "novice";
    case BotStyle::Idle:
      return "idle";
    case BotStyle::Skilled:
      break;
  }
  return "skilled";
}

inline std::optional<BotStyle> BotStyleNamed(const std::string& name) {
  for (BotStyle style : {BotStyle::Skilled, BotStyle::Novice, BotStyle::Idle})
    if (name == NameOf(style)) return style;
  return std::nullopt;
}

}  // namespace sundae

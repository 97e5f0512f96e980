#pragma once
// The game's two scenes, by the names the content gives them (content/scenes/): every level is
// played in the level scene, which a run starts with and every level end loads again; the shop
// in the shop scene. Each is required of the content by the code that loads it.
#include <string>

namespace sundae {

class World;

struct Scenes {
  static constexpr const char* kLevel = "GeneratorChristmas";
  static constexpr const char* kShop = "ShopNew";

  // Whether `world`'s content has the level scene, which every command that plays opens;
  // false with `error` saying so when it has none.
  static bool HasLevel(const World& world, std::string& error);
};

}  // namespace sundae

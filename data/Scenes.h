#pragma once
// The game's two scenes, by the names the content gives them (content/scenes/): every level is
// played in the level scene, which a run starts with and every level end loads again; the shop
// in the shop scene. Each is required of the content by the code that loads it.
namespace sundae {

struct Scenes {
  static constexpr const char* kLevel = "GeneratorChristmas";
  static constexpr const char* kShop = "ShopNew";
};

}  // namespace sundae

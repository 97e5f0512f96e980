#pragma once
// Names for the physics layers, which content writes instead of numbers ("layer": "obstacle").
// The game names each layer it tells contacts apart by once, in code, beside the number its
// tests compare (level/PhysicsLayers.h); the content then never repeats that number.
//
//   [[maybe_unused]] const bool kNamed = LayerNames::Name("obstacle", 12);
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace sundae {

class LayerNames {
 public:
  static constexpr int kLayerCount = 32;

  // Gives layer `layer` the name `name`; for static registration.
  static bool Name(std::string name, int layer);
  // The layer of that name, if one has it.
  static std::optional<int> Find(const std::string& name);
  // A layer as content writes it: a registered name, or a number from 0 to 31.
  static std::optional<int> Read(const nlohmann::json& value);
  // What Read takes, for a fault's words: "a layer name (finish, obstacle, ...) or a number
  // from 0 to 31".
  static std::string Expected();
};

}  // namespace sundae

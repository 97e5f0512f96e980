#pragma once
// The rules a component's Reflect states beside its settings (FieldSink::Require, ranges, the
// fewest entries of a list), tested against the values its fields hold now. The content check
// tests them on every template and scene before the game starts; a component that cannot run
// with a broken rule tests them again in its Awake, so a level built by code meets the same
// rule, written once, and the component can refuse to run with its words:
//
//   if (!RequirePartners("GameController", {{"a sound player", m_music}}, SettingRules::Broken(*this)))
//     return;  // the log names what is missing; the controller stays switched off
#include <string>
#include <vector>

namespace sundae {

class Component;

class SettingRules {
 public:
  // One entry per broken rule: "m_cam: the level controller needs the follow camera".
  static std::vector<std::string> Broken(Component& component);
};

}  // namespace sundae

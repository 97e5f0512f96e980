#pragma once
// The physics layers that the game's contact tests tell things apart by, each number written
// once. Content places objects on them by name ("layer": "obstacle", content/README.md); the
// names are given in PhysicsLayers.cpp.
namespace sundae {

struct PhysicsLayers {
  static constexpr int kStackPiece = 6;    // objects carrying an Icecream: grains and drops test for them
  static constexpr int kGrainRemover = 8;  // surfaces that remove powder grains
  static constexpr int kObstacle = 12;     // knocks the runner's stack off
  static constexpr int kFinish = 13;       // the finish line
  static constexpr int kPourer = 14;       // a sauce pourer the runner picks up
};

}  // namespace sundae

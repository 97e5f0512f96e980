#pragma once
// What a built chunk holds, in a designer's words, for the chunk sheet: its holders by the kind
// of piece they present, and its stations, pits, pourers and obstacles, each with its place
// on the chunk ("sauce holder at x 0, z 1"); a part beyond the place where a level's finish
// stands in its last chunk says so, since a chunk that comes last never brings it into play.
// Told by the components and layers the runner reacts to, so it covers templates placed
// inside templates too.
#include <string>
#include <vector>

namespace sundae {

class GameObject;

struct ChunkParts {
  std::vector<std::string> holders;
  std::vector<std::string> stations;

  // The parts of the chunk whose root object is `root`, in the order of its tree.
  static ChunkParts Of(const GameObject& root);
};

}  // namespace sundae

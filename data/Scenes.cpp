/*
 * Tests a world's content for the level scene, writing `error` only when it is absent.
 */
#include "data/Scenes.h"

#include "platform/World.h"

namespace sundae {

bool Scenes::HasLevel(const World& world, std::string& error) {
  if (world.HasScene(kLevel)) return true;
  error = std::string("the content has no level scene \"") + kLevel + "\"";
  return false;
}

}  // namespace sundae

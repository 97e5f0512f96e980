/*
 * Prepares a world, loads one scene at once and steps it with a fixed time step, so the run does
 * not depend on the clock; a failed start ends before the first step.
 */
#include "app/DemoCommand.h"

#include <iostream>

#include "app/GameSetup.h"
#include "platform/World.h"

namespace sundae {

int RunDemo(const AppOptions& options) {
  // 300 steps of 1/60 s make five seconds of game time.
  constexpr int kFrames = 300;
  constexpr float kStep = 1.0f / 60.0f;
  World world;
  std::string error;
  if (!GameSetup::Prepare(world, options, error)) {
    std::cerr << "sundae: " << error << '\n';
    return 1;
  }
  if (!world.HasScene("Demo")) {
    std::cerr << "sundae: the content has no scene \"Demo\"\n";
    return 1;
  }
  world.LoadSceneImmediately("Demo");
  for (int i = 0; i < kFrames; ++i) world.Step(kStep);
  std::cout << "Demo: " << world.frameCount() << " frames, " << world.ObjectCount() << " objects\n";
  return 0;
}

}  // namespace sundae

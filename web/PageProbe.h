#pragma once
// What the page tells a test that drives it with real input: one JSON object with the active
// scene, the level and coins of the progress, whether a level is running, the runner's
// sideways position, the object of the camera the game draws with, the screen centre and box
// of every button a finger could press now, by its object's name (game screen pixels, origin
// bottom-left of the game's viewport), the smallest label shown (its drawn size in pixels and
// its text), the safe area, where that viewport lies in the canvas's pixels (origin bottom-left
// too), whether the game is paused and what its sound device does. It only reads the world.
#include <string>

namespace sundae {

class World;

class PageProbe {
 public:
  // What the window around the world knows.
  struct Window {
    int x = 0, y = 0, width = 0, height = 0;  // the game's viewport
    bool paused = false;
    // The sound device: open or not, and its channels that play and those of them held (a
    // paused game holds them).
    bool soundOpen = false;
    int soundsPlaying = 0, soundsHeld = 0;
  };
  static std::string Describe(World& world, const Window& window);
};

}  // namespace sundae

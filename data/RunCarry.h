#pragma once
// What a run keeps when its world is started again on changed content (the window's reload on
// a content change): the data manager's values of the run (the replay state: the level's chunk
// paths, customer and cloth, the reload flag; the first-level flag and the finished-level
// count), and the level's order by asset names. The progress itself goes through the progress
// file, which the new world's first level reads as at the start of any run: every change of
// the progress is saved when it is made, and a level being played has changed nothing yet (a
// won level's number and coins are saved by its result buttons), so a level played again
// starts with the progress it started with.
//
//   RunCarry carry = RunCarry::Take(old);
//   carry.replay = true;                    // the level being played comes back
//   next.LoadSceneImmediately(level);       // the scene's data manager now exists ...
//   carry.Give(next);                       // ... and takes the values before its data loads
#include <string>
#include <vector>

namespace sundae {

class World;

struct RunCarry {
  bool found = false;  // the world had a data manager
  bool firstTime = false;
  bool replay = false;  // the data manager's reload flag
  int customerIndex = 0;
  int customerCloth = 0;
  int levelFinishedCount = 0;
  std::vector<std::string> chunks;  // the level's chunk paths
  std::vector<std::string> order;   // asset names of the level's order

  // The values of `world`'s data manager.
  static RunCarry Take(World& world);
  // Gives the values to `world`'s data manager, whose level has not loaded its data yet (its
  // progress record loads over later frames). The order's records are those of `world`'s own
  // content; when one of them is gone the level cannot come back, and a new one is drawn.
  void Give(World& world) const;
  // Whether `world`'s progress record and catalogs have loaded, as a level does first.
  static bool DataLoaded(World& world);
};

}  // namespace sundae

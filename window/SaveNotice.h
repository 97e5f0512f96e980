#pragma once
// What the window tells the player while the progress cannot be saved: the run's progress
// record failed its last save (a full disk, a read-only folder, ...). The game goes on and
// tries again at every save; the notice goes as soon as a save writes the file.
#include <string>

#include "data/DataManager.h"
#include "platform/Handle.h"

namespace sundae {

class World;

class SaveNotice {
 public:
  static constexpr const char* kTitle = "Progress cannot be saved";

  // The notice's line for a save that failed with the system's error number `systemError`
  // (0 when the game itself would not write over what is in the file's place).
  static std::string LineFor(int systemError);

  // Looks at the progress record of `world`; true when the notice changed.
  bool Update(World& world);
  // Lets go of the world it looked at, before that world goes (a content reload).
  void Forget() { manager_ = {}; }
  // Empty while the saves succeed.
  const std::string& title() const { return title_; }
  const std::string& line() const { return line_; }

 private:
  Ref<DataManager> manager_;
  std::string title_;
  std::string line_;
};

}  // namespace sundae

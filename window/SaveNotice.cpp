#include "window/SaveNotice.h"

#include <cerrno>
#include <cstring>

#include "data/PlayerData.h"
#include "platform/World.h"

namespace sundae {

std::string SaveNotice::LineFor(int systemError) {
  std::string why;
  switch (systemError) {
    case ENOSPC:
    case EDQUOT:
      why = "The disk is full";
      break;
    case EROFS:
      why = "The data folder is read-only";
      break;
    case EACCES:
    case EPERM:
      why = "The game may not write in its data folder";
      break;
    case ENAMETOOLONG:
      why = "The data folder's path is too long";
      break;
    case 0:
      why = "Something else holds the progress file's place";
      break;
    default:
      why = std::strerror(systemError);
      break;
  }
  return why + ". Trying again at every save.";
}

bool SaveNotice::Update(World& world) {
  // The data manager outlives the level scenes: found once it exists, then kept while the
  // window plays that world (Forget lets go of it when a content reload plays on in a new one).
  if (!manager_) manager_ = world.FindObjectOfType<DataManager>();
  const PlayerData* progress = manager_ ? manager_->PlayerData() : nullptr;
  const bool failing = progress && !progress->lastSaveError().empty();
  const std::string title = failing ? kTitle : "";
  const std::string line = failing ? LineFor(progress->lastSaveSystemError()) : "";
  if (title == title_ && line == line_) return false;
  title_ = title;
  line_ = line;
  return true;
}

}  // namespace sundae

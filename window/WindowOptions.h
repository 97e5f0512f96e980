#pragma once
// Options of the window:
// `sundae [--screenshot FILE] [--frames N] [--autoplay] [--window-size WxH] [--scene NAME] [--watch]`.
#include <string>

namespace sundae {

struct WindowOptions {
  std::string screenshot;  // write the last of `frames` frames to this PNG, then end
  int frames = 300;
  bool autoplay = false;  // the bot plays instead of the mouse
  int width = 540;        // window size in screen points
  int height = 960;
  bool soundsLater = false;  // the content's sound files arrive after the start (SoundsArrived)
  std::string scene;         // the scene to open (empty: the level scene); the page's icon is "AppIcon"
  // Follow changes of the content folder (ContentReload): check, then start the running scene
  // again on the new content, or show the checker's faults. `watchByPolling` scans the folder
  // instead of asking the system (inotify) to tell.
  bool watch = false;
  bool watchByPolling = false;
};

}  // namespace sundae

#pragma once
// A sound the content ships: a file in the content folder and its length in seconds. The
// length is what the headless model plays for; the window backend plays the file itself.
#include <string>

#include "platform/content/Asset.h"

namespace sundae {

class AudioClip : public Asset {
 public:
  std::string path;     // relative to the content folder, '/'-separated ("Sounds/pop.wav")
  float length = 0.0f;  // seconds

  void Reflect(FieldSink& f) override;

  // The clip's file inside `contentDir`. A path that is empty, absolute or climbs out of the
  // content folder ("..") is refused: the result is empty and `problem` says why.
  std::string FileIn(const std::string& contentDir, std::string* problem = nullptr) const;
};

}  // namespace sundae

/*
 * Registers sound clips as assets and turns a clip's relative path into a file path under the
 * content folder, refusing paths that break the rules.
 */
#include "platform/audio/AudioClip.h"

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(AudioClip)

void AudioClip::Reflect(FieldSink& f) {
  f.Field("path", path);
  f.Field("length", length);
}

std::string AudioClip::FileIn(const std::string& contentDir, std::string* problem) const {
  auto refuse = [&](const char* why) {
    if (problem) *problem = "sound clip \"" + assetName() + "\": path \"" + path + "\" " + why;
    return std::string();
  };
  if (path.empty()) return refuse("is empty");
  // The colon test also turns away drive prefixes such as "C:".
  if (path.front() == '/' || path.front() == '\\' || path.find(':') != std::string::npos)
    return refuse("must be relative to the content folder");
  if (path.find('\\') != std::string::npos) return refuse("must use '/' between folders");
  // Every segment must name something inside the folder: no "..", no empty or "." segments.
  size_t start = 0;
  // The bound is inclusive so that a trailing slash is caught: "Sounds/" has size 7, the second
  // pass starts at 7 and finds an empty segment.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return refuse("must stay inside the content folder");
    start = end + 1;
  }
  // Clears any message left from an earlier call.
  if (problem) problem->clear();
  return contentDir.empty() ? path : contentDir + "/" + path;
}

}  // namespace sundae

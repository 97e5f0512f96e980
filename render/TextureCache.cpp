#include "render/TextureCache.h"

#include <stb/stb_image.h>

#include <filesystem>
#include <limits>

#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "render/Gl.h"
#include "render/GlTexture.h"

namespace sundae::render {

std::string ContentFile(const std::string& contentDir, const std::string& name, std::string& problem) {
  namespace fs = std::filesystem;
  if (name.empty()) {
    problem = "no file name";
    return "";
  }
  // Normalising first folds inner steps: "a/../b.png" becomes "b.png" and passes, while
  // "a/../../b.png" becomes "../b.png" and is refused below.
  const fs::path rel = fs::path(name).lexically_normal();
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
    problem = "the name is an absolute path";
    return "";
  }
  for (const auto& part : rel)
    if (part == "..") {
      problem = "the name leads out of the content folder";
      return "";
    }
  return (fs::path(contentDir) / rel).string();
}

TextureCache::~TextureCache() {
  for (auto& [name, e] : entries_)
    if (e.texture) glDeleteTextures(1, &e.texture);
}

namespace {

// Decodes the picture file `file` into `e`; false with `problem`. The file is read through the
// program's file handle, so no FIFO or device in the content can hold up the game.
bool Decode(const std::string& file, TextureCache::Entry& e, std::string& problem) {
  std::string bytes, error;
  if (SafeFile::ReadAll(file, bytes, error) != SafeFile::ReadResult::Read) {
    problem = file + ": " + (error.empty() ? "no file is there" : error);
    return false;
  }
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    problem = file + ": too large for a picture";
    return false;
  }
  // The picture reader is built for PNG alone (render/StbImplementation.cpp): another kind of
  // file is named as such rather than left to the reader's "unknown image type".
  static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.compare(0, sizeof kPngSignature - 1, kPngSignature) != 0) {
    problem = file + ": not a PNG file (pictures are PNG files)";
    return false;
  }
  int channels = 0;
  stbi_set_flip_vertically_on_load_thread(1);  // rows bottom first, as GL reads them; this thread only
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &e.width, &e.height, &channels, 4);
  if (!pixels) {
    problem = file + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    return false;
  }
  e.texture = UploadRgba(pixels, e.width, e.height, true);
  stbi_image_free(pixels);
  return true;
}

}  // namespace

const TextureCache::Entry& TextureCache::Get(const std::string& name) {
  auto it = entries_.find(name);
  if (it != entries_.end()) return it->second;
  Entry e;
  std::string problem;
  const std::string file = ContentFile(contentDir_, name, problem);
  if (!file.empty()) Decode(file, e, problem);
  if (!e.texture) Log::Warning("Renderer: no texture \"" + name + "\": " + problem);
  // A failed entry is stored too, with texture 0, so the name is neither read nor logged again.
  // References handed out stay valid as the map grows, because unordered_map does not move its
  // elements.
  return entries_.emplace(name, e).first->second;
}

}  // namespace sundae::render

#include "render/TextureCache.h"

#include <stb/stb_image.h>

#include <filesystem>

#include "platform/Log.h"
#include "render/Gl.h"
#include "render/GlTexture.h"

namespace sundae::render {

std::string ContentFile(const std::string& contentDir, const std::string& name, std::string& problem) {
  namespace fs = std::filesystem;
  if (name.empty()) {
    problem = "no file name";
    return "";
  }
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

const TextureCache::Entry& TextureCache::Get(const std::string& name) {
  auto it = entries_.find(name);
  if (it != entries_.end()) return it->second;
  Entry e;
  std::string problem;
  const std::string file = ContentFile(contentDir_, name, problem);
  if (!file.empty()) {
    int channels = 0;
    stbi_set_flip_vertically_on_load_thread(1);  // rows bottom first, as GL reads them; this thread only
    unsigned char* pixels = stbi_load(file.c_str(), &e.width, &e.height, &channels, 4);
    if (pixels) {
      e.texture = UploadRgba(pixels, e.width, e.height, true);
      stbi_image_free(pixels);
    } else {
      problem = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    }
  }
  if (!e.texture) Log::Warning("Renderer: no texture \"" + name + "\": " + problem);
  return entries_.emplace(name, e).first->second;
}

}  // namespace sundae::render

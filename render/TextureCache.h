#pragma once
// Pictures from the content folder (material and sprite textures), PNG files decoded with
// stb_image on first use and kept. A name that is empty, absolute, climbs out of the content folder or
// names no readable picture gives no texture (0), and the problem is logged once per name.
#include <string>
#include <unordered_map>

namespace sundae::render {

class TextureCache {
 public:
  explicit TextureCache(std::string contentDir) : contentDir_(std::move(contentDir)) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  struct Entry {
    unsigned texture = 0;
    int width = 0;
    int height = 0;
  };
  const Entry& Get(const std::string& name);

 private:
  std::string contentDir_;
  std::unordered_map<std::string, Entry> entries_;
};

// The file a content-relative name stands for, or empty (with `problem` set) when the name is
// empty, absolute or leaves the folder.
std::string ContentFile(const std::string& contentDir, const std::string& name, std::string& problem);

}  // namespace sundae::render

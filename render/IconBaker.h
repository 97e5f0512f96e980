#pragma once
// Pictures of things made from their own meshes and materials: a template is built in a
// scratch world that never runs (no component wakes up), drawn once from the front and a little
// above into a texture with a clear background, and the texture is kept under the asset name
// whose icon it is. Sprites that are the "icon of" an asset show that texture.
#include <functional>
#include <string>
#include <unordered_map>

namespace sundae {
class Template;
}

namespace sundae::render {

class ScenePass;

class IconBaker {
 public:
  static constexpr int kDefaultSize = 256;

  // Finds the template an asset's icon is drawn from (a catalog record's piece template, or
  // the asset itself when it is a template); null when it has none.
  using Resolver = std::function<const Template*(const std::string& assetName)>;

  IconBaker(ScenePass& scene, int size = kDefaultSize);
  ~IconBaker();
  IconBaker(const IconBaker&) = delete;
  IconBaker& operator=(const IconBaker&) = delete;

  void SetResolver(Resolver resolver) { resolver_ = std::move(resolver); }
  // Draws the icon of `assetName` from `tmpl` (again, if it was drawn before). False when the
  // template shows nothing, which leaves no icon under that name.
  bool Bake(const std::string& assetName, const Template& tmpl);
  // The icon's texture, drawn now through the resolver if it was not drawn yet; 0 if there is
  // none. An asset without an icon is asked about once.
  unsigned Lookup(const std::string& assetName);
  unsigned Find(const std::string& assetName) const;
  // Drops every icon, to be drawn again through the resolver (the content changed).
  void Forget();
  size_t size() const { return icons_.size(); }
  int pixelSize() const { return size_; }

 private:
  ScenePass& scene_;
  int size_;
  Resolver resolver_;
  unsigned framebuffer_ = 0;
  unsigned depth_ = 0;
  std::unordered_map<std::string, unsigned> icons_;  // 0: asked, none to draw
};

}  // namespace sundae::render

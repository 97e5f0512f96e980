#pragma once
// Named, immutable things the content ships: catalog records, templates, materials, meshes,
// sprites, sound clips. Every asset exists once per run and is identified by its asset name,
// unique across all kinds. Fields hold them as plain `const T*`.
#include <string>

namespace sundae {

class FieldSink;

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& assetName() const { return assetName_; }
  // Designer settings of the asset, read from its content file.
  virtual void Reflect(FieldSink&) {}

 private:
  friend class AssetStore;
  std::string assetName_;
};

}  // namespace sundae

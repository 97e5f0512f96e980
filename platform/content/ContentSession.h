#pragma once
// One pass of reading content files into an asset store: asset records and templates first
// (so every name is known), then the records' settings, which may name any asset.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/ObjectNode.h"

namespace sundae {

class Asset;
class AssetStore;
class ContentReport;
class Template;

class ContentSession {
 public:
  ContentSession(AssetStore& store, ContentReport& report) : store_(store), report_(report) {}

  // { "assets": [ { "name", "kind", "labels", "settings" }, ... ] }
  void ReadAssetFile(const nlohmann::json& j, const std::string& file);
  const Template* ReadTemplate(const nlohmann::json& j, const std::string& file, const std::string& resourcePath);
  // Applies the settings of every record read so far.
  void ApplyAssetSettings();
  // scenes.json and scenes/*.json under `root`, in build order.
  std::vector<std::shared_ptr<const SceneNode>> ReadScenes(const std::string& root);

  const std::vector<const Template*>& templates() const { return templates_; }
  size_t assetCount() const { return assetCount_; }

 private:
  struct PendingAsset {
    Asset* asset;
    nlohmann::json settings;
    std::string file;
    std::string name;
  };
  void ReadAssetEntry(const nlohmann::json& e, const std::string& file, size_t index);
  // Takes `name` for an asset of `file`; false (reported) when another asset has it.
  bool Claim(const std::string& name, const std::string& file, const std::string& path, const std::string& field);

  AssetStore& store_;
  ContentReport& report_;
  std::map<std::string, std::string> owners_;  // asset name -> file that defines it
  std::vector<PendingAsset> pending_;
  std::vector<const Template*> templates_;
  size_t assetCount_ = 0;
};

}  // namespace sundae

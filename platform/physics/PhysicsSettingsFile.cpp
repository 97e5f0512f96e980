/*
 * Turns JSON into ignored layer pairs of the world's physics. Load takes the text from disk and
 * Apply from memory, then both hand the parsed root to ApplyJson under ReadGuarded, so both follow
 * the same rules. Pairs are only switched off here, so a later load adds to the ignored pairs and
 * brings none back.
 */
#include "platform/physics/PhysicsSettingsFile.h"

#include <filesystem>

#include "platform/content/ContentFiles.h"
#include "platform/content/ContentReport.h"
#include "platform/content/Registry.h"
#include "platform/physics/PhysicsWorld.h"

namespace sundae {

namespace {

constexpr const char* kIgnoredPairs = "ignoredLayerPairs";

void Fault(ContentReport& report, const std::string& field, const std::string& message) {
  report.Add({PhysicsSettingsFile::kRelativePath, "", field, message});
}

// The type is tested first, so get() never meets a string, and 9.0 is refused. Reading as long
// long keeps 4294967305 from wrapping to 9 in an int.
bool IsLayer(const nlohmann::json& v) {
  return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < PhysicsWorld::kLayerCount;
}

void ApplyJson(World& world, const nlohmann::json& root, ContentReport& report) {
  if (!root.is_object()) {
    Fault(report, "", "expected an object with \"" + std::string(kIgnoredPairs) + "\"");
    return;
  }
  for (const auto& [key, value] : root.items())
    if (key != kIgnoredPairs) Fault(report, key, "unknown key");
  const auto pairs = root.find(kIgnoredPairs);
  if (pairs == root.end()) return;
  if (!pairs->is_array()) {
    Fault(report, kIgnoredPairs, "expected a list of layer pairs such as [[9, 9]]");
    return;
  }
  // Fetched only once the list has the right shape, since the first Service call creates the
  // physics.
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  for (size_t i = 0; i < pairs->size(); ++i) {
    const nlohmann::json& pair = (*pairs)[i];
    // The size is checked before indexing. In [[9, 9], [9, 32]] the first pair applies and the
    // second is reported as ignoredLayerPairs[1].
    if (!pair.is_array() || pair.size() != 2 || !IsLayer(pair[0]) || !IsLayer(pair[1])) {
      Fault(report, std::string(kIgnoredPairs) + "[" + std::to_string(i) + "]",
            "expected two layer numbers from 0 to 31, got " + pair.dump());
      continue;
    }
    physics.SetLayerCollision(pair[0].get<int>(), pair[1].get<int>(), false);
  }
}

}  // namespace

SUNDAE_REGISTER_SETTINGS_FILE(PhysicsSettingsFile)

void PhysicsSettingsFile::Load(World& world, const std::string& contentDir, ContentReport& report) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(contentDir) / kRelativePath, ec)) return;
  if (auto root = ReadJsonFile(contentDir, kRelativePath, report))
    ReadGuarded(kRelativePath, report, [&] { ApplyJson(world, *root, report); });
}

void PhysicsSettingsFile::Apply(World& world, const std::string& jsonText, ContentReport& report) {
  if (auto root = ParseJsonText(jsonText, kRelativePath, report))
    ReadGuarded(kRelativePath, report, [&] { ApplyJson(world, *root, report); });
}

}  // namespace sundae

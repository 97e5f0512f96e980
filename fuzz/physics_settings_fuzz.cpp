// Feeds arbitrary bytes to the physics settings reader, applied to a world's physics. Besides not
// crashing, every fault must name the file and say what is wrong, and only layer pairs the file
// lists may stop colliding.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "FuzzCheck.h"
#include "platform/SafeJson.h"
#include "platform/World.h"
#include "platform/content/ContentReport.h"
#include "platform/physics/PhysicsSettingsFile.h"
#include "platform/physics/PhysicsWorld.h"

using sundae::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sundae;
  const std::string text(reinterpret_cast<const char*>(data), size);
  World world;
  ContentReport report;
  PhysicsSettingsFile::Apply(world, text, report);
  for (const ContentFault& f : report.faults())
    Check(f.file == PhysicsSettingsFile::kRelativePath && !f.message.empty());

  // The pairs written in the file, as far as it can be read.
  std::set<std::pair<long long, long long>> listed;
  nlohmann::json doc;
  SafeJson::Fault fault;
  if (SafeJson::Parse(text, doc, fault) && doc.is_object())
    if (auto it = doc.find("ignoredLayerPairs"); it != doc.end() && it->is_array())
      for (const auto& pair : *it)
        if (pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() && pair[1].is_number_integer())
          listed.insert(std::minmax(pair[0].get<long long>(), pair[1].get<long long>()));
  const PhysicsWorld& physics = world.Service<PhysicsWorld>();
  for (int a = 0; a < PhysicsWorld::kLayerCount; ++a)
    for (int b = a; b < PhysicsWorld::kLayerCount; ++b)
      if (!physics.LayersCollide(a, b)) Check(listed.count({a, b}) == 1);
  return 0;
}

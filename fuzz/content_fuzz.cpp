// Feeds one content file's text (an asset file, a template or a scene, chosen when the target is
// built) to the content loader beside a few shipped files, as the game's start loads a content
// folder: every file read, every template and scene built once in the loader's scratch world,
// then the files the game's code requires looked for. Besides not crashing, every fault must name
// its file and say what is wrong.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "ScratchFolder.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/content/ContentLoader.h"

using sundae::fuzz::Check;

namespace {

#if defined(SUNDAE_FUZZ_CONTENT_KIND_asset)
constexpr const char* kInputFile = "assets/fuzz.json";
#elif defined(SUNDAE_FUZZ_CONTENT_KIND_template)
constexpr const char* kInputFile = "templates/Fuzz.json";
#elif defined(SUNDAE_FUZZ_CONTENT_KIND_scene)
constexpr const char* kInputFile = "scenes/Fuzz.json";
#else
#error "name the kind of content file: SUNDAE_FUZZ_CONTENT_KIND_asset, _template or _scene"
#endif

// Shipped files the input may name: materials and meshes, a template to place and one that a
// record names, and the settings files.
constexpr const char* kBase[] = {
    "assets/level-materials.json",
    "templates/Demo/Crate.json",
    "templates/Pieces/VanillaScoop.json",
    "settings/ads.json",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sundae;
  const fuzz::ScratchFolder folder;
  for (const char* rel : kBase) folder.Link(rel, std::string(SUNDAE_SOURCE_DIR "/content/") + rel);
  const std::string input(reinterpret_cast<const char*>(data), size);
  folder.Write(kInputFile, input);
  folder.Write("scenes.json", std::string(kInputFile).rfind("scenes/", 0) == 0 ? R"({"buildOrder": ["Fuzz"]})"
                                                                               : R"({"buildOrder": []})");

  World world;
  ContentReport report = ContentLoader::Load(world, folder.path(), true);
  ContentLoader::CheckRequirements(world, folder.path(), report);
  Check(!report.ok());  // the folder lacks what the game's code requires
  for (const ContentFault& f : report.faults()) Check(!f.file.empty() && !f.message.empty());
  Log::Clear();
  return 0;
}

// Feeds arbitrary bytes to the preferences as the file of a data folder. Besides not crashing:
// nothing is lost. A file that is read is left as it was, and what the store wrote from it
// reads back the same in the next launch; a file that is refused is kept aside, byte for byte.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzCheck.h"
#include "ScratchFolder.h"
#include "platform/Log.h"
#include "platform/SafeJson.h"
#include "platform/World.h"
#include "platform/prefs/Preferences.h"

using sundae::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sundae;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fuzz::ScratchFolder folder;
  const std::string file = Preferences::kFileName;
  folder.Write(file, bytes);

  bool accepted = false;
  nlohmann::json doc;
  {
    World world;
    world.SetDataDir(folder.path());
    Preferences& prefs = world.Service<Preferences>();
    prefs.HasKey("");  // reads the file
    std::string now, kept;
    if (folder.Read(file, now)) {
      // Read: untouched, and every key holds the number the file gives it.
      Check(now == bytes && !folder.Read(file + ".damaged", kept));
      SafeJson::Fault fault;
      Check(SafeJson::Parse(bytes, doc, fault) && doc.is_object());
      for (const auto& [key, value] : doc.items()) Check(prefs.HasKey(key) && prefs.GetInt(key) == value.get<int>());
      Check(prefs.Save());
      accepted = true;
    } else {
      Check(folder.Read(file + ".damaged", kept) && kept == bytes);
    }
  }
  if (accepted) {
    // The next launch reads what was saved.
    World world;
    world.SetDataDir(folder.path());
    Preferences& prefs = world.Service<Preferences>();
    for (const auto& [key, value] : doc.items()) Check(prefs.HasKey(key) && prefs.GetInt(key) == value.get<int>());
  }
  Log::Clear();
  return 0;
}

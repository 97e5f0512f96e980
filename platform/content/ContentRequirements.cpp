/*
 * Keeps one process-wide list of what game code needs from the content, filled by the Require
 * calls and read back through All. A call only appends: it checks neither the content nor repeats,
 * so a need registered twice is reported twice.
 */
#include "platform/content/ContentRequirements.h"

namespace sundae {

namespace {
// Function-local: requirements are added during static initialisation of other files.
std::vector<ContentRequirements::Requirement>& List() {
  static std::vector<ContentRequirements::Requirement> list;
  return list;
}
}  // namespace

bool ContentRequirements::RequireTemplate(std::string resourcePath, std::string requiredBy) {
  List().push_back({Requirement::Kind::Template, std::move(resourcePath), std::move(requiredBy), {}, {}});
  // Returning a value lets the call initialise a static constant, which is what runs it at
  // start-up.
  return true;
}

bool ContentRequirements::RequireScene(std::string sceneName, std::string requiredBy) {
  List().push_back({Requirement::Kind::Scene, std::move(sceneName), std::move(requiredBy), {}, {}});
  return true;
}

bool ContentRequirements::RequireSettings(std::string relativePath, std::string requiredBy, SettingsReader read) {
  List().push_back({Requirement::Kind::Settings, std::move(relativePath), std::move(requiredBy), std::move(read), {}});
  return true;
}

bool ContentRequirements::RequireCarried(std::string folder, FieldSink::Carries carries, std::string requiredBy) {
  List().push_back({Requirement::Kind::Carried, std::move(folder), std::move(requiredBy), {}, std::move(carries)});
  return true;
}

// This is the live list, so a later Require call may invalidate iterators into it.
const std::vector<ContentRequirements::Requirement>& ContentRequirements::All() { return List(); }

}  // namespace sundae

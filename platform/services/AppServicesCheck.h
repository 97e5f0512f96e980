#pragma once
// The app-services dependency check, run once at start-up.
#include <functional>
#include <string>

#include "platform/services/DependencyStatus.h"

namespace sundae {

class AppServicesCheck {
 public:
  // The default app of the app services; the game only fetches it.
  struct AppInstance {
    std::string name;
  };
  using Done = std::function<void(DependencyStatus)>;

  virtual ~AppServicesCheck() = default;
  // Completes later with a status. `done` may run on another thread: it must only write to
  // the log or fetch the app instance, never touch game state.
  virtual void CheckAndFixDependencies(Done done) = 0;
  virtual const AppInstance* DefaultInstance() = 0;
};

}  // namespace sundae

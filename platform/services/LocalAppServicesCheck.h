#pragma once
// App-services check stand-in: answers with a set status at the start of the next frame, on
// the main thread (the real check may answer on another thread; this one never does).
#include <vector>

#include "platform/services/AppServicesCheck.h"

namespace sundae {

class LocalAppServicesCheck : public AppServicesCheck {
 public:
  void CheckAndFixDependencies(Done done) override { waiting_.push_back(std::move(done)); }
  const AppInstance* DefaultInstance() override {
    ++instanceRequests_;
    return &instance_;
  }

  // The status the next answers carry (tests set a failing one).
  void SetStatus(DependencyStatus s) { status_ = s; }
  int instanceRequests() const { return instanceRequests_; }
  // Answers every check started before this call; the services hub calls it each frame.
  void Tick() {
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(status_);
  }

 private:
  DependencyStatus status_ = DependencyStatus::Available;
  AppInstance instance_{"[DEFAULT]"};
  std::vector<Done> waiting_;
  int instanceRequests_ = 0;
};

}  // namespace sundae

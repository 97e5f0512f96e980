#pragma once
// Attribution stand-in: remembers that it was initialised and started. The developer key
// stays in memory and is never written anywhere.
#include <string>

#include "platform/services/AttributionService.h"

namespace sundae {

class LocalAttribution : public AttributionService {
 public:
  void Init(const std::string& developerKey, const std::string& appId) override {
    developerKey_ = developerKey;
    appId_ = appId;
    initialized_ = true;
  }
  void Start() override { started_ = initialized_; }

  bool initialized() const { return initialized_; }
  bool started() const { return started_; }
  bool hasDeveloperKey() const { return !developerKey_.empty(); }
  const std::string& appId() const { return appId_; }

 private:
  std::string developerKey_;
  std::string appId_;
  bool initialized_ = false;
  bool started_ = false;
};

}  // namespace sundae

#pragma once
// The analytics service: receives the game's design events.
#include <string>

namespace sundae {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void Initialize() = 0;
  virtual void DesignEvent(const std::string& eventName, float value) = 0;
};

}  // namespace sundae

#pragma once
// The mobile attribution service: told once per run that the app started.
#include <string>

namespace sundae {

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  // The developer key is a build setting: implementations never log it.
  virtual void Init(const std::string& developerKey, const std::string& appId) = 0;
  virtual void Start() = 0;
};

}  // namespace sundae

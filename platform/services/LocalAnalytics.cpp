#include "platform/services/LocalAnalytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/World.h"

namespace sundae {

std::string LocalAnalytics::path() const { return (std::filesystem::path(world_.dataDir()) / kFileName).string(); }

void LocalAnalytics::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& line : waiting) Write(line);
}

void LocalAnalytics::DesignEvent(const std::string& eventName, float value) {
  nlohmann::ordered_json line = {{"type", "design"}, {"event", eventName}, {"value", value}, {"time", world_.time()}};
  if (initialized_)
    Write(line.dump());
  else
    waiting_.push_back(line.dump());
}

void LocalAnalytics::Write(const std::string& line) {
  std::error_code ec;
  std::filesystem::create_directories(world_.dataDir(), ec);
  std::ofstream out(path(), std::ios::app | std::ios::binary);
  if (out) out << line << '\n';
  if (out) return;
  if (!reportedFailure_) Log::Error("analytics: cannot write " + path() + "; design events are dropped");
  reportedFailure_ = true;
}

}  // namespace sundae

#pragma once
// Loads every record that carries a catalog label. Like a real asynchronous loader, a load
// never completes inside the call that starts it: the callback runs on a later frame (at the
// first FrameBegin after the request), with success and the labelled records in content order,
// or with failure and an empty list. Tests can make a label fail.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/content/Asset.h"

namespace sundae {

class CatalogLoader : public WorldService {
 public:
  using Done = std::function<void(bool ok, const std::vector<const Asset*>& records)>;

  explicit CatalogLoader(World& world) : world_(world) {}

  void LoadByLabel(const std::string& label, Done done);
  // A label that does not exist in the store fails too.
  void SetLabelFails(const std::string& label, bool fails);
  // Frames a load takes before it completes (at least 1).
  void SetLatencyFrames(int frames) { latency_ = frames < 1 ? 1 : frames; }
  size_t pending() const { return pending_.size(); }

  void OnPhase(FramePhase phase, float dt) override;

 private:
  struct Pending {
    std::string label;
    Done done;
    uint64_t dueFrame;
  };
  World& world_;
  std::vector<Pending> pending_;
  std::set<std::string> failing_;
  int latency_ = 1;
};

}  // namespace sundae

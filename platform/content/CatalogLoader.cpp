#include "platform/content/CatalogLoader.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentUse.h"

namespace sundae {

void CatalogLoader::LoadByLabel(const std::string& label, Done done) {
  pending_.push_back({label, std::move(done), world_.frameCount() + static_cast<uint64_t>(latency_)});
}

void CatalogLoader::SetLabelFails(const std::string& label, bool fails) {
  if (fails)
    failing_.insert(label);
  else
    failing_.erase(label);
}

void CatalogLoader::OnPhase(FramePhase phase, float) {
  if (phase != FramePhase::FrameBegin || pending_.empty()) return;
  // Completions may start new loads; those wait for their own frame.
  std::vector<Pending> due;
  std::vector<Pending> keep;
  for (auto& p : pending_) (p.dueFrame <= world_.frameCount() ? due : keep).push_back(std::move(p));
  pending_ = std::move(keep);
  const AssetStore& store = world_.Service<AssetStore>();
  for (auto& p : due) {
    const auto& records = store.WithLabel(p.label);
    const bool ok = !failing_.count(p.label) && !records.empty();
    // A catalog's records serve the run from now on, whoever keeps them.
    if (ok)
      if (ContentUse* use = world_.FindService<ContentUse>()) use->NoteRunWide(records);
    static const std::vector<const Asset*> kNone;
    p.done(ok, ok ? records : kNone);
  }
}

}  // namespace sundae

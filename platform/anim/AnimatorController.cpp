/*
 * Registers the controller as an asset, passes its lists through the field sink and builds the
 * index-based graph lazily from them. The graph is cached until Reflect or Changed() drops it.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/Log.h"
#include "platform/anim/AnimatorGraph.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"

namespace sundae {

SUNDAE_REGISTER_ASSET(AnimatorController)

AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;

void AnimatorController::Reflect(FieldSink& f) {
  f.Field("parameters", parameters);
  f.Field("states", states);
  f.Field("transitions", transitions);
  f.Field("defaultState", defaultState);
  // The lists may just have been replaced, and a cached graph would still hold copies of the old
  // ones.
  graph_.reset();
}

const std::shared_ptr<const AnimatorGraph>& AnimatorController::sharedGraph() const {
  if (!graph_) {
    auto graph = std::make_shared<const AnimatorGraph>(*this);
    // Logged once per build, so the same problems appear again after a reset.
    for (const std::string& p : graph->problems()) Log::Error("animator controller \"" + assetName() + "\": " + p);
    graph_ = std::move(graph);
  }
  return graph_;
}

}  // namespace sundae

/*
 * Gives the contact layers their content names through one constant whose initializer makes the
 * calls.
 */
#include "level/PhysicsLayers.h"

#include "platform/content/LayerNames.h"

namespace sundae {

namespace {
// The && chain stops at the first call that returns false, leaving the later layers unnamed.
[[maybe_unused]] const bool kNamed = LayerNames::Name("stackPiece", PhysicsLayers::kStackPiece) &&
                                     LayerNames::Name("grainRemover", PhysicsLayers::kGrainRemover) &&
                                     LayerNames::Name("obstacle", PhysicsLayers::kObstacle) &&
                                     LayerNames::Name("finish", PhysicsLayers::kFinish) &&
                                     LayerNames::Name("pourer", PhysicsLayers::kPourer);
}  // namespace

}  // namespace sundae

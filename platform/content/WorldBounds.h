#pragma once
// How far from the origin anything may stand and how large it may be, as content gives them
// (object positions and scales, collider centres and sizes, mesh parts). The longest track is
// under 600 m and the interface is a few thousand canvas units across, so these bounds hold
// every level with room to spare and refuse what only a slip makes (a position of 1e9, a
// collider centre at 1e38), which the physics and the drawing cannot work with.
#include "platform/content/FieldSink.h"

namespace sundae::WorldBounds {

constexpr float kExtent = 10000;  // along each axis, either way from the origin (metres or canvas units)
constexpr float kLargestScale = 1000;

constexpr FieldSink::Range<float> kPosition{-kExtent, kExtent};
constexpr FieldSink::Range<float> kSize{0, kExtent};
constexpr FieldSink::Range<float> kScale{-kLargestScale, kLargestScale};

}  // namespace sundae::WorldBounds

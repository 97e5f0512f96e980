#pragma once
// One finger on the screen as the game sees it during one frame.
#include "platform/Math.h"

namespace sundae {

enum class TouchPhase {
  Began,       // the finger touched the screen this frame
  Moved,       // it moved since the previous frame
  Stationary,  // it is down and did not move since the previous frame
  Ended,       // it was lifted this frame; the touch is gone next frame
  Cancelled,   // the system took it away (focus lost); gone next frame
};

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // screen pixels, origin bottom-left, x right, y up
  Vec2 deltaPosition{0, 0};  // movement since the previous frame (zero on Began)
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace sundae

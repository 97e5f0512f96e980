// The pit lift: the runner rises over a pit by an amount that grows with its stack, holds,
// and comes down again. Both routines move along the world up axis at the end of frames, so
// they run beside the forward run; a steering step puts the height back to 0.5 for its frame,
// which ends a rise it interrupts.
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "runner/Player.h"

namespace sundae {

Routine Player::GoUp() {
  GameObject* parent = Icecreams();
  const int carried = parent ? static_cast<int>(parent->transform().childCount()) : 0;
  // Every carried piece adds to the lift, except the white plain scoops collected so far.
  const float target =
      transform().position().y + kPitRiseBase + kPitRisePerPiece * static_cast<float>(carried - m_whiteIcecreamCount);
  // A steering step puts the runner back at running height. Once it has done so the lift is
  // over: it must not carry on rising at some later frame when the finger rests (at a station
  // stop, say) and float the runner there.
  float liftedTo = transform().position().y;
  for (;;) {
    co_await EndOfFrame();
    const float y = transform().position().y;
    if (y < liftedTo) co_return;
    if (y >= target) break;
    Lift(kPitRiseSpeed * world().deltaTime());
    liftedTo = transform().position().y;
  }
  ToggleReverse();
  co_await WaitSeconds(kPitHold);
  for (;;) {
    co_await EndOfFrame();
    if (transform().position().y <= kGroundHeight) break;
    Lift(-kPitFallSpeed * world().deltaTime());
  }
}

Routine Player::GoDown() {
  ToggleReverse();
  for (;;) {
    co_await EndOfFrame();
    if (transform().position().y <= kGroundHeight) break;
    Lift(-kPitFallSpeed * world().deltaTime());
  }
}

void Player::Lift(float dy) { transform().Translate(Vec3(0, dy, 0)); }

void Player::ToggleReverse() {
  if (m_animator) m_animator->SetBool("Reverse", !m_animator->GetBool("Reverse"));
}

}  // namespace sundae

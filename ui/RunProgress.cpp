/*
 * Each frame compares the run's state with the last frame's to take the start z once per run, then
 * fills the bar.
 */
#include "ui/RunProgress.h"

#include <algorithm>

#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "ui/ScreenSteps.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(RunProgress)

void RunProgress::Reflect(FieldSink& f) {
  f.Field("m_runner", m_runner);
  f.Field("m_finish", m_finish);
  f.Field("m_runIndicator", m_runIndicator);
  f.Field("m_bar", m_bar);
  f.Field("m_fill", m_fill);
}

void RunProgress::Update() {
  const GameObject* runner = m_runner.Get();
  const GameObject* finish = m_finish.Get();
  const GameObject* indicator = m_runIndicator.Get();
  const bool on = runner && finish && indicator && indicator->activeInHierarchy();
  if (on && !running_) {
    startZ_ = runner->transform().position().z;
    progress_ = 0;
  }
  running_ = on;
  screen::SetShown(m_bar, on);
  // Progress keeps its last value here until the next run zeroes it.
  if (!on) return;
  const float way = finish->transform().position().z - startZ_;
  const float done = runner->transform().position().z - startZ_;
  // With start 2 and finish 12, a runner at 7 gives 0.5; a finish not ahead of the start counts as
  // done.
  progress_ = way > 0 ? std::clamp(done / way, 0.0f, 1.0f) : 1.0f;
  if (Image* fill = m_fill.Get()) fill->SetFillAmount(progress_);
}

}  // namespace sundae

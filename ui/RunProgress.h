#pragma once
// The progress bar of the run: from the start line to the finish, shown while the run is on.
// The run is on while its indicator object is shown (the level's reload button, which the
// interface shows at the order-start press and hides at the finish line); the bar fills with
// the share of the way the runner has come from where it stood when the run began to the
// finish object. The component sits on an object that stays shown; its bar comes and goes.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"

namespace sundae {

class FieldSink;

class RunProgress : public Component {
 public:
  void Reflect(FieldSink& f) override;
  // The scene sets these (the runner and the finish live outside the interface); tests too.
  void SetTrack(Ref<GameObject> runner, Ref<GameObject> finish) {
    m_runner = std::move(runner);
    m_finish = std::move(finish);
  }
  // The share of the way done, 0 to 1 (0 before the run).
  float progress() const { return progress_; }

 protected:
  void Update() override;

 private:
  Ref<GameObject> m_runner;
  Ref<GameObject> m_finish;
  Ref<GameObject> m_runIndicator;
  Ref<GameObject> m_bar;
  Ref<Image> m_fill;

  bool running_ = false;
  float startZ_ = 0;
  float progress_ = 0;
};

}  // namespace sundae

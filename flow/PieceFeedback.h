#pragma once
// Tells the player at once whether what just joined the stack was on the order: a short burst
// in the piece's colour where it joins the stack (at its top), and a mark that floats up from there and fades (a
// tick for an ordered piece, a cross for one the order did not ask for, an exclamation mark
// for a bad one), with a bright chime or a low buzz. Scoops and fruits (the runner's
// OnGetIcecream), gate sauces (OnEnterGate) and machine toppings (OnEnterProgMechine) are
// judged against the level's order by the order-matching rules; the level's own pop sound
// plays as before, this adds to it.
//
// It only shows: it changes nothing of the stack, the order or the score. It sits on a
// full-screen element of the level's interface and draws its marks and bursts as children of
// it (a small pool made on its first frame). The sounds follow the "Sound" switch.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sundae {

class AudioClip;
class AudioSource;
class FieldSink;
class Gate;
class GameController;
class GameObject;
class Icecream;
class Player;
class ProgMechine;
class Sprite;

class PieceFeedback : public Component {
 public:
  enum class Verdict { Ordered, Wrong, Bad };

  // Shows the feedback of one piece joining the stack at a point of the 3D world.
  void Show(Verdict verdict, Vec3 worldPoint, Color color);

  void Reflect(FieldSink& f) override;

 protected:
  // Finds the runner and the level controller, makes the pool and starts listening.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGetIcecream(Icecream& icecream);
  void OnEnterGate(Gate& gate);
  void OnEnterProgMechine(ProgMechine& machine);
  void Listen(bool on);
  // Where the newest piece of the stack is (the runner when it carries none).
  Vec3 StackTop() const;
  // Where a world point shows on this element, in its own units; false when off screen.
  bool ToLocal(Vec3 worldPoint, Vec2& local) const;
  GameObject& MakePiece(const char* name, const Sprite* sprite, float size);

  const Sprite* m_orderedMark = nullptr;
  const Sprite* m_wrongMark = nullptr;
  const Sprite* m_badMark = nullptr;
  const Sprite* m_burstSprite = nullptr;
  const AudioClip* m_orderedClip = nullptr;
  const AudioClip* m_wrongClip = nullptr;
  Ref<AudioSource> m_audio;
  float m_markSize = 120;     // canvas units
  float m_rise = 220;         // how far a mark floats up, canvas units
  float m_burstRadius = 130;  // how far the burst's dots fly, canvas units

  Ref<Player> player_;
  Ref<GameController> level_;
  bool listening_ = false;
  std::vector<Ref<GameObject>> marks_;
  std::vector<Ref<GameObject>> dots_;
  size_t nextMark_ = 0;
  size_t nextBurst_ = 0;
};

}  // namespace sundae

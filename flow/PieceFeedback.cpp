/*
 * Turns three runner events into a sound, a floating mark and a burst of dots. Each handler judges
 * the new record against the level's current order, picks a colour, and passes both to Show with
 * the position of the stack's top. Start finds the runner and the level and fills two fixed pools,
 * which Show then reuses in turn instead of creating objects. Listening depends on the runner
 * being known, so no event is heard before Start.
 */
#include "flow/PieceFeedback.h"

#include <cmath>

#include "data/IcecreamData.h"
#include "data/ItemData.h"
#include "data/SauceData.h"
#include "flow/GameController.h"
#include "flow/OrderMatching.h"
#include "level/Gate.h"
#include "level/Icecream.h"
#include "level/ProgMechine.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/content/FieldSink.h"
#include "platform/content/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"
#include "runner/Player.h"
#include "ui/MusicManager.h"

namespace sundae {

SUNDAE_REGISTER_COMPONENT(PieceFeedback)

namespace {

// Two pieces can join within a moment of each other: enough marks and bursts for a few.
constexpr int kMarks = 4;
// Four bursts of eight dots make a pool of 32; a fifth burst takes over the dots of the first,
// even if they are still flying.
constexpr int kBursts = 4;
constexpr int kDotsPerBurst = 8;
constexpr float kDotSize = 30;
// Timings in seconds: the mark pops in, rises and fades after a short hold; the dots fly out.
constexpr float kPopIn = 0.12f;
constexpr float kRiseTime = 0.8f;
// The fade lasts kRiseTime - kFadeDelay, 0.8 - 0.35 = 0.45 seconds, so it ends together with the
// rise.
constexpr float kFadeDelay = 0.35f;
constexpr float kBurstTime = 0.45f;
// The mark starts a little above where the piece joins, so it does not hide the piece.
constexpr float kMarkLift = 70;
// Sauce and topping feedback has no piece colour of its own: a warm gold.
const Color kNeutral{1.0f, 0.8f, 0.2f, 1.0f};

// Takes the first renderer that has a material. Alpha is set to 1, so a translucent piece still
// gives opaque dots.
Color ColorOf(const GameObject& piece) {
  for (const auto& r : piece.GetComponentsInChildren<MeshRenderer>())
    if (const Material* m = r->material()) return {m->color.r, m->color.g, m->color.b, 1};
  return kNeutral;
}

// Bad outranks ordered: a bad piece gets the bad verdict even when the order asks for it.
PieceFeedback::Verdict Judge(bool ordered, bool bad) {
  return bad ? PieceFeedback::Verdict::Bad : ordered ? PieceFeedback::Verdict::Ordered : PieceFeedback::Verdict::Wrong;
}

}  // namespace

void PieceFeedback::Reflect(FieldSink& f) {
  f.Field("m_orderedMark", m_orderedMark);
  f.Field("m_wrongMark", m_wrongMark);
  f.Field("m_badMark", m_badMark);
  f.Field("m_burstSprite", m_burstSprite);
  f.Field("m_orderedClip", m_orderedClip);
  f.Field("m_wrongClip", m_wrongClip);
  f.Field("m_audio", m_audio);
  f.Field("m_markSize", m_markSize);
  f.Field("m_rise", m_rise);
  f.Field("m_burstRadius", m_burstRadius);
}

// Pool objects start inactive, and Show wakes them. Marks are made without a sprite because Show
// sets one for each verdict.
GameObject& PieceFeedback::MakePiece(const char* name, const Sprite* sprite, float size) {
  GameObject& obj = world().CreateObject(name, &transform());
  obj.AddComponent<UiRect>().SetSizeDelta(Vec2(size));
  auto& image = obj.AddComponent<Image>();
  image.SetSprite(sprite);
  image.SetRaycastTarget(false);  // never in the way of a press
  obj.SetActive(false);
  return obj;
}

// The pools are filled before listening starts, so the first event already finds its mark and
// dots.
void PieceFeedback::Start() {
  player_ = world().FindObjectOfType<Player>();
  level_ = world().FindObjectOfType<GameController>();
  for (int i = 0; i < kMarks; ++i) marks_.push_back(MakePiece("Mark", nullptr, m_markSize).Self());
  for (int i = 0; i < kBursts * kDotsPerBurst; ++i) dots_.push_back(MakePiece("Dot", m_burstSprite, kDotSize).Self());
  Listen(true);
}

void PieceFeedback::OnEnable() { Listen(true); }  // (before the first frame the runner is not known yet)

void PieceFeedback::OnDisable() { Listen(false); }

// Both OnEnable and Start ask to listen. An OnEnable before Start does nothing because player_ is
// still null, and listening_ keeps a repeated request from adding the handlers twice.
void PieceFeedback::Listen(bool on) {
  if (!player_ || listening_ == on) return;
  listening_ = on;
  if (on) {
    player_->OnGetIcecream.Add(this, &PieceFeedback::OnGetIcecream);
    player_->OnEnterGate.Add(this, &PieceFeedback::OnEnterGate);
    player_->OnEnterProgMechine.Add(this, &PieceFeedback::OnEnterProgMechine);
  } else {
    player_->OnGetIcecream.Remove(this, &PieceFeedback::OnGetIcecream);
    player_->OnEnterGate.Remove(this, &PieceFeedback::OnEnterGate);
    player_->OnEnterProgMechine.Remove(this, &PieceFeedback::OnEnterProgMechine);
  }
}

void PieceFeedback::OnGetIcecream(Icecream& icecream) {
  const IcecreamData* data = icecream.IcecreamData();
  // Without a record or a level there is nothing to judge, so not even a sound is played.
  if (!data || !level_) return;
  const bool ordered = OrderMatching::ScoopOrdered(level_->currentOrder(), *data);
  Show(Judge(ordered, data->IsBadItem()), StackTop(), ColorOf(*icecream.gameObject()));
}

void PieceFeedback::OnEnterGate(Gate& gate) {
  const SauceData* sauce = gate.Data();
  if (!sauce || !level_ || !player_) return;
  const bool ordered = OrderMatching::SauceOrdered(level_->currentOrder(), *sauce);
  const Material* m = sauce->material();
  // The burst takes the colour of the sauce's material; the neutral gold is used only when it has
  // none.
  Show(Judge(ordered, sauce->IsBadItem()), StackTop(), m ? Color{m->color.r, m->color.g, m->color.b, 1} : kNeutral);
}

void PieceFeedback::OnEnterProgMechine(ProgMechine& machine) {
  const ItemData* item = machine.Data();
  if (!item || !level_ || !player_) return;
  const bool ordered = OrderMatching::ItemOrdered(level_->currentOrder(), *item);
  Show(Judge(ordered, item->IsBadItem()), StackTop(), kNeutral);
}

Vec3 PieceFeedback::StackTop() const {
  if (!player_) return Vec3(0);
  // The level controller has already put a new piece on top when this hears of it.
  if (GameObject* stack = player_->Icecreams(); stack && stack->transform().childCount() > 0)
    return stack->transform().GetChild(stack->transform().childCount() - 1)->position();
  // With no stack object, or an empty one, the runner's own position is used.
  return player_->transform().position();
}

bool PieceFeedback::ToLocal(Vec3 worldPoint, Vec2& local) const {
  auto camera = Camera::Main(world());
  auto canvas = gameObject()->GetComponentInParent<Canvas>();
  if (!camera || !canvas) return false;
  const Vec3 screen = camera->WorldToScreenPoint(worldPoint);
  // A depth of zero or less means the point is not in front of the camera, where its projected
  // position would be meaningless.
  if (screen.z <= 0) return false;
  return canvas->ScreenToCanvas(Vec2(screen), local);
}

// The sound comes before the position test, so it plays even when the point cannot be shown. Wrong
// and Bad share one clip and differ in their marks.
void PieceFeedback::Show(Verdict verdict, Vec3 worldPoint, Color color) {
  if (m_audio && MusicManager::SoundEffectsOn(world()))
    m_audio->PlayOneShot(verdict == Verdict::Ordered ? m_orderedClip : m_wrongClip);
  Vec2 at;
  if (marks_.empty() || !ToLocal(worldPoint, at)) return;
  Tweens& tweens = world().Service<Tweens>();

  // The counter only grows and the remainder picks the slot, so four marks are used as 0, 1, 2, 3,
  // 0.
  GameObject& mark = *marks_[nextMark_++ % marks_.size()];
  // A mark may be reused while still moving; its earlier tweens would work against the new ones.
  tweens.Kill(mark);
  auto image = mark.GetComponent<Image>();
  image->SetSprite(verdict == Verdict::Ordered ? m_orderedMark : verdict == Verdict::Wrong ? m_wrongMark : m_badMark);
  image->SetColor({1, 1, 1, 1});
  mark.SetActive(true);
  mark.GetComponent<UiRect>()->SetAnchoredPosition(at + Vec2(0, kMarkLift));
  mark.transform().SetLocalScale(Vec3(0.5f));
  tweens.Scale(mark, 1.0f, kPopIn);
  // With the default m_rise of 220 the mark starts at at.y + 70 and heads for at.y + 290.
  tweens.LocalMoveY(mark, at.y + kMarkLift + m_rise, kRiseTime);
  Ref<GameObject> markObj = mark.Self();
  tweens
      .ToAlpha([image] { return image ? image->color() : Color{}; },
               [image](const Color& c) {
                 if (image) image->SetColor(c);
               },
               0.0f, kRiseTime - kFadeDelay)
      .SetDelay(kFadeDelay)
      .SetTarget(mark)
      .OnComplete([markObj] {
        // Runs later, when the object may be gone, hence the test. Hiding the mark leaves it ready
        // for its next turn.
        if (markObj) markObj->SetActive(false);
      });

  // Each burst owns a run of eight neighbouring dots: the fourth starts at 3 * 8 = 24 and uses 24
  // to 31.
  const size_t first = (nextBurst_++ % kBursts) * kDotsPerBurst;
  for (int i = 0; i < kDotsPerBurst; ++i) {
    GameObject& dot = *dots_[first + i];
    tweens.Kill(dot);
    dot.SetActive(true);
    dot.GetComponent<Image>()->SetColor(color);
    dot.GetComponent<UiRect>()->SetAnchoredPosition(at);
    dot.transform().SetLocalScale(Vec3(1));
    // Odd dots are turned half a step further, giving 0, 67.5, 90 and 157.5 degrees for the first
    // four, so the ring looks uneven.
    const float angle = (static_cast<float>(i) + 0.5f * static_cast<float>(i % 2)) * 2 * math::kPi / kDotsPerBurst;
    // Odd dots also fly less far: 91 units instead of the default 130.
    const float reach = m_burstRadius * (i % 2 ? 0.7f : 1.0f);
    const Vec3 to(at.x + std::cos(angle) * reach, at.y + std::sin(angle) * reach, 0);
    tweens.LocalMove(dot, to, kBurstTime);
    Ref<GameObject> dotObj = dot.Self();
    // Shrinking takes as long as the flight, so each dot is hidden as it arrives.
    tweens.Scale(dot, 0.15f, kBurstTime).OnComplete([dotObj] {
      if (dotObj) dotObj->SetActive(false);
    });
  }
}

}  // namespace sundae

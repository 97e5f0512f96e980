// The displays of UiController during the run: coins, level, the order in the customer's
// bubble and in the top strip, ticks, the flash label, the black circle and the top buttons.
#include "data/LevelBands.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "ui/Order.h"
#include "ui/ScreenSteps.h"
#include "ui/UiController.h"

namespace sundae {

namespace {

// Geometry of the top strip: slots stand 120 units apart, so moving the strip by 60 per item
// keeps the row centred; the background grows by 125 per item.
constexpr float kStripWidthPerItem = 125;
constexpr float kStripX = 240;
constexpr float kStripShiftPerItem = 60;
// The bubble's background grows by 10 per item.
constexpr float kBubbleHeightPerItem = 10;
// The flash label rises 300 units in 0.2 s and starts again from here.
constexpr float kFlashRise = 300;
constexpr float kFlashTime = 0.2f;
const Vec3 kFlashHome{0, -280, 0};
// The black circle covers the whole screen at this scale.
constexpr float kBlackCoverScale = 30;
constexpr float kBlackTime = 0.5f;

// Clears every slot below `parent` (no picture, transparent) and then shows one item per
// slot in opaque white; `each` runs for every filled slot. Slots run out only with an order
// longer than the layout was made for: the rest of the order is left out and logged.
template <class Each>
void FillSlots(GameObject& parent, const DataList& items, const char* what, Each each) {
  Transform& row = parent.transform();
  for (Transform* slot : row.children())
    if (Image* img = screen::ImageOn(*slot)) {
      img->SetSprite(nullptr);
      img->SetColor(screen::kTransparentWhite);
    }
  for (size_t i = 0; i < items.size(); ++i) {
    if (i >= row.childCount()) {
      Log::Warning(std::string(what) + " \"" + parent.name() + "\" has " + std::to_string(row.childCount()) +
                   " slots for " + std::to_string(items.size()) + " items; the rest are not shown");
      return;
    }
    Transform& slot = *row.GetChild(i);
    if (Image* img = screen::ImageOn(slot)) {
      img->SetSprite(screen::IconOf(items[i]));
      img->SetColor(screen::kOpaqueWhite);
    }
    each(slot, items[i]);
  }
}

}  // namespace

void UiController::ShowCoins(int coins) {
  if (Text* t = m_coinText.Get()) t->SetText(screen::Digits(coins));
}

void UiController::ShowLevel(int level) {
  if (Text* t = m_levelText.Get()) t->SetText("Level " + screen::Digits(level));
  if (Text* note = m_levelNote.Get()) {
    const LevelBands* bands = world().FindService<LevelBands>();
    const std::string label = bands ? bands->LabelFor(level) : std::string();
    note->SetText(label);
    note->gameObject()->SetActive(!label.empty());
  }
}

void UiController::ShowCustomerOrder(const DataList& order, const Ref<GameObject>& m_customerOrdersParent,
                                     const Ref<UiRect>& m_customerOrdersParentBg) {
  GameObject* parent = m_customerOrdersParent.Get();
  UiRect* background = m_customerOrdersParentBg.Get();
  screen::SetShown(m_customerOrdersParentBg, true);
  screen::SetShown(m_customerOrdersParent, true);
  if (background) background->SetHeight(kBubbleHeightPerItem * static_cast<float>(order.size()));
  if (parent) {
    FillSlots(*parent, order, "speech bubble", [](Transform&, const IData*) {});
    parent->SetActive(true);
    world().Service<Tweens>().ShakeScale(*parent, 0.5f, 0.5f, 1, 90, true);
  }
  screen::SetShown(m_orderStartBtn, true);
  screen::SetShown(m_customerOrdersParentBg, true);
}

void UiController::ShowOrder(const DataList& order) {
  const float n = static_cast<float>(order.size());
  if (UiRect* bg = m_ordersParentBg.Get()) bg->SetWidth(kStripWidthPerItem * n);
  GameObject* strip = m_ordersParent.Get();
  if (!strip) return;
  const Vec3 at = strip->transform().localPosition();
  strip->transform().SetLocalPosition(Vec3(kStripX - kStripShiftPerItem * n, at.y, at.z));
  FillSlots(*strip, order, "order strip", [](Transform& slot, const IData* item) {
    if (auto label = slot.gameObject()->GetComponent<Order>(); label.Get()) label->SetDataName(item->assetName());
  });
  strip->SetActive(true);
  world().Service<Tweens>().ShakePosition(*strip, 0.5f, 0.5f, 1, 90, false, true);
  screen::SetShown(m_ordersParentBg, true);
}

void UiController::TikOrders(const DataList& currectOrdersIndex) {
  GameObject* strip = m_ordersParent.Get();
  if (!strip) return;
  for (Transform* slot : strip->transform().children()) {
    auto label = slot->gameObject()->GetComponent<Order>();
    if (!label.Get() || label->DataName().empty()) continue;
    for (const IData* item : currectOrdersIndex) {
      if (!item || item->assetName() != label->DataName()) continue;
      if (Image* tick = screen::ImageOn(*slot, 0)) tick->SetColor(screen::kOpaqueWhite);
    }
  }
}

void UiController::ShowWrongCorrectText(bool stauts) {
  Text* label = m_wrongCorrectText.Get();
  if (!label) return;
  label->SetText(stauts ? "Correct" : "Wrong");
  label->SetColor(stauts ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
  GameObject& obj = *label->gameObject();
  Tweens& tweens = world().Service<Tweens>();
  tweens.LocalMoveY(obj, obj.transform().localPosition().y + kFlashRise, kFlashTime);
  // The alpha is driven towards 255 on the 0-to-1 scale: the label turns opaque within the
  // first frames and stays so while it rises; what is drawn is clamped.
  Ref<Text> ref = m_wrongCorrectText;
  tweens
      .ToAlpha([ref] { return ref.Get() ? ref->color() : Color{}; },
               [ref](const Color& c) {
                 if (ref.Get()) ref->SetColor(c);
               },
               255.f, kFlashTime)
      .SetTarget(obj)
      .OnComplete([ref] {
        if (!ref.Get()) return;
        ref->SetAlpha(0);
        ref->transform().SetLocalPosition(kFlashHome);
      });
}

void UiController::ShowBlackImg(bool status) {
  if (Image* black = m_blackImg.Get())
    world().Service<Tweens>().Scale(*black->gameObject(), status ? kBlackCoverScale : 0.0f, kBlackTime);
}

void UiController::ShowReloadBtn(bool status) { screen::SetShown(m_reloadBtn, status); }

void UiController::HideSettingBtn() { screen::SetShown(m_settingBtn, false); }

}  // namespace sundae

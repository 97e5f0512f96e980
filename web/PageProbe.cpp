/*
 * Takes a snapshot of the running game as one line of JSON: scene, progress, runner, camera,
 * pressable buttons, smallest visible label and window state. Game facts are looked up in the
 * world on each call, while window and sound facts come from the caller. Nothing is kept between
 * calls.
 */
#include "web/PageProbe.h"

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "flow/GameController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "runner/Player.h"

namespace sundae {

std::string PageProbe::Describe(World& world, const Window& window) {
  nlohmann::json out = nlohmann::json::object();
  out["scene"] = world.activeSceneName();
  // Keys are set to null before the lookups, so they exist in every scene and null means there was
  // nothing to read.
  out["level"] = nullptr;
  out["coins"] = nullptr;
  if (Ref<DataManager> manager = world.FindObjectOfType<DataManager>())
    if (PlayerData* progress = manager->PlayerData()) {
      out["level"] = progress->Level();
      out["coins"] = progress->Coins();
    }
  out["playing"] = false;
  out["runner_x"] = nullptr;
  if (Ref<GameController> level = world.FindObjectOfType<GameController>()) {
    // True needs both a level controller and a game that is not over; a scene without a controller
    // reports false.
    out["playing"] = !level->gameOver();
    if (Player* runner = level->player().Get()) out["runner_x"] = runner->transform().position().x;
  }
  // The order camera glides to the run's own camera after the press; a finger that steers
  // meanwhile steers by that glide too.
  out["camera"] = nullptr;
  if (Ref<Camera> camera = Camera::Main(world)) out["camera"] = camera->gameObject()->name();
  nlohmann::json buttons = nlohmann::json::object();
  nlohmann::json boxes = nlohmann::json::object();
  // Entries are keyed by object name, so of two pressable buttons with the same name the later one
  // replaces the earlier.
  for (const Ref<Button>& button : world.FindObjectsOfType<Button>()) {
    if (!button || !button->IsPressable()) continue;
    if (const auto at = UiLayout::ScreenCenterOf(*button->gameObject()))
      buttons[button->gameObject()->name()] = {at->x, at->y};
    // Centre and box are looked up separately, so a button may appear in one list and not the
    // other.
    if (const auto box = UiLayout::ScreenBoxOf(*button->gameObject()))
      boxes[button->gameObject()->name()] = {box->x, box->y, box->z, box->w};
  }
  out["buttons"] = std::move(buttons);
  out["button_boxes"] = std::move(boxes);
  // The smallest label that shows, as drawn (its font size in screen pixels).
  float smallest = 0;
  std::string smallestText;
  for (const Ref<Text>& text : world.FindObjectsOfType<Text>()) {
    // Near-transparent text counts as hidden, such as the flash label resting at alpha 0.
    if (!text || !text->isActiveAndEnabled() || text->text().empty() || text->displayColor().a <= 0.1f) continue;
    const auto box = UiLayout::ScreenBoxOf(*text->gameObject());
    const float height = UiLayout::FrameOf(*text->gameObject()).size.y;
    if (!box || height <= 0) continue;
    // Scales the font by drawn height over layout height: size 40 in a frame 100 high, drawn 50
    // pixels tall, gives 20. The check above keeps the divisor positive.
    const float drawn = static_cast<float>(text->fontSize()) * (box->w - box->y) / height;
    // Empty texts were skipped, so an empty smallestText means no label has been taken yet.
    if (smallestText.empty() || drawn < smallest) {
      smallest = drawn;
      smallestText = text->text();
    }
  }
  out["smallest_label"] = {smallest, smallestText};
  const Screen& screen = world.Service<Screen>();
  out["safe_area"] = {screen.safeOrigin().x, screen.safeOrigin().y, screen.safeSize().x, screen.safeSize().y};
  out["viewport"] = {window.x, window.y, window.width, window.height};
  out["paused"] = window.paused;
  out["sound"] = {{"open", window.soundOpen}, {"playing", window.soundsPlaying}, {"held", window.soundsHeld}};
  // Text that is not valid UTF-8 gets replacement characters; the default handler would throw and
  // lose the whole snapshot.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace sundae

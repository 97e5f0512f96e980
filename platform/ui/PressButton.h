#pragma once
// Presses the button on an object as a player would, without a finger: only when the object
// is in play (active, not destroyed) and its button is enabled and interactable. Returns
// whether the press reached the button's listeners. For tests and the autoplay bot.
namespace sundae {

class GameObject;

bool PressButton(GameObject& obj);

}  // namespace sundae

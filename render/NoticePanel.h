#pragma once
// A panel across the top of the game's view with a bold title and lines of small text below
// it, over the game and its interface, which go on behind it: the window shows the content
// checker's faults there while the content on disk does not pass. The panel grows with its
// text, up to two thirds of the view; lines beyond that are counted in a last line.
#include <string>
#include <vector>

#include "render/Viewport.h"

namespace sundae::render {

class TextCache;
class UiPainter;
class UiPass;

class NoticePanel {
 public:
  // Lines shown at most; the rest are counted.
  static constexpr size_t kMaxLines = 8;

  NoticePanel(UiPainter& painter, UiPass& ui, TextCache& text) : painter_(painter), ui_(ui), text_(text) {}

  // An empty title hides the panel.
  void Set(std::string title, std::vector<std::string> lines);
  bool shown() const { return !title_.empty(); }
  const std::string& title() const { return title_; }
  // The text of the panel's lines as drawn (for tests): the shown lines and the count of the rest.
  std::string body() const;

  void Draw(const Viewport& viewport);

 private:
  UiPainter& painter_;
  UiPass& ui_;
  TextCache& text_;
  std::string title_;
  std::vector<std::string> lines_;
};

}  // namespace sundae::render

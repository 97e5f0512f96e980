#pragma once
// A panel with a bold title and lines of small text below it, over the game and its interface,
// which go on behind it. It stands across the top of the game's view (the window shows the
// content checker's faults there while the content on disk does not pass) or rises from the
// banner's strip at the bottom (progress that cannot be saved). The panel grows with its text,
// up to two thirds of the view; lines beyond kMaxLines are counted in a last line. Several lines
// are shown as a list, one line as it is.
#include <string>
#include <vector>

#include "render/Viewport.h"

namespace sundae::render {

class TextCache;
class UiPainter;
class UiPass;

class NoticePanel {
 public:
  enum class Edge { Top, Bottom };
  // Lines shown at most; the rest are counted.
  static constexpr size_t kMaxLines = 8;

  NoticePanel(UiPainter& painter, UiPass& ui, TextCache& text, Edge edge)
      : painter_(painter), ui_(ui), text_(text), edge_(edge) {}

  // An empty title hides the panel.
  void Set(std::string title, std::vector<std::string> lines);
  bool shown() const { return !title_.empty(); }
  const std::string& title() const { return title_; }
  // The text of the panel's lines as drawn (for tests): the shown lines and the count of the rest.
  std::string body() const;

  // A bottom panel rises from `bottom` (pixels above the view's lower edge); a top one ignores it.
  void Draw(const Viewport& viewport, float bottom = 0);

 private:
  UiPainter& painter_;
  UiPass& ui_;
  TextCache& text_;
  Edge edge_;
  std::string title_;
  std::vector<std::string> lines_;
};

}  // namespace sundae::render

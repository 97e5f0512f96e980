#pragma once
// A text label: one string in a font size and colour, aligned inside its rectangle.
// Labels let presses through by default (raycastTarget off), so a caption never hides the
// button under it.
#include <string>

#include "platform/ui/Graphic.h"

namespace sundae {

enum class TextAlignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class Text : public Graphic {
 public:
  Text() : Graphic(false) {}

  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  // Font name as the content knows it; empty for the default font.
  const std::string& font() const { return font_; }
  void SetFont(std::string f) { font_ = std::move(f); }
  // Line height in canvas units.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s) { fontSize_ = s; }
  bool bold() const { return bold_; }
  void SetBold(bool on) { bold_ = on; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a) { alignment_ = a; }

  void Reflect(FieldSink& f) override;

 private:
  std::string text_;
  std::string font_;
  int fontSize_ = 40;
  bool bold_ = false;
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
};

}  // namespace sundae

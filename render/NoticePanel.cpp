/*
 * Keeps a title and lines of text and lays them out afresh on each draw as a full-width box sized
 * to fit them. Set replaces both texts, body joins the lines into one string, and Draw measures
 * title and body through the text cache before it paints the background quad and then the two
 * labels over it. Nothing is drawn while the title is empty or the view has no area.
 */
#include "render/NoticePanel.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "render/TextCache.h"
#include "render/UiPainter.h"
#include "render/UiPass.h"

namespace sundae::render {

void NoticePanel::Set(std::string title, std::vector<std::string> lines) {
  title_ = std::move(title);
  lines_ = std::move(lines);
}

std::string NoticePanel::body() const {
  if (lines_.size() == 1) return lines_[0];
  std::string text;
  // The inner parentheses build a std::string first, since two character pointers cannot be added.
  // Of 10 lines this joins 8, and the count below reads "... and 2 more".
  for (size_t i = 0; i < lines_.size() && i < kMaxLines; ++i) text += (i ? "\n" : "") + ("\u2022 " + lines_[i]);
  if (lines_.size() > kMaxLines) text += "\n... and " + std::to_string(lines_.size() - kMaxLines) + " more";
  return text;
}

void NoticePanel::Draw(const Viewport& vp, float bottom) {
  if (!shown() || vp.width <= 0 || vp.height <= 0) return;
  const auto w = static_cast<float>(vp.width), h = static_cast<float>(vp.height);
  // Sizes follow the shorter side: a 1280x720 view gives a margin of 28, a 32-pixel title and
  // 23-pixel lines.
  const float unit = std::min(w, h);
  const float margin = std::floor(unit * 0.04f);
  const int titlePixels = std::max(8, static_cast<int>(unit * 0.045f));
  const int linePixels = std::max(8, static_cast<int>(unit * 0.032f));
  // Both texts as they will be drawn (DrawLabel wraps at its box's width and finds the same
  // textures), so the panel fits them.
  const float textWidth = w - 2 * margin;
  const int wrap = static_cast<int>(std::floor(textWidth));
  const std::string text = body();
  const float titleHeight = static_cast<float>(text_.Get(title_, "", titlePixels, true, wrap, TextAlign::Left).height);
  const float bodyHeight =
      std::min(static_cast<float>(text_.Get(text, "", linePixels, false, wrap, TextAlign::Left).height), h * 0.6f);
  const float gap = margin * 0.5f;
  const float panelHeight = margin * 2 + titleHeight + gap + bodyHeight;
  // y grows upwards from the view's lower edge.
  const float panelBottom = edge_ == Edge::Top ? h - panelHeight : bottom;

  const Mat4 toClip = glm::ortho(0.0f, w, 0.0f, h);
  painter_.Begin(false);
  QuadStyle panel;
  panel.color = {0.55f, 0.07f, 0.09f, 0.97f};
  painter_.Quad(toClip, Vec2(0, panelBottom), Vec2(w, panelBottom + panelHeight), Vec2(w, panelHeight), panel);
  painter_.End();
  // Text stacks downwards from here, leaving one margin below the body.
  const float top = panelBottom + panelHeight - margin;
  ui_.DrawLabel(title_, Vec4(margin, top - titleHeight, margin + textWidth, top), titlePixels, true, Vec4(1), 0, vp);
  const float bodyTop = top - titleHeight - gap;
  ui_.DrawLabel(text, Vec4(margin, bodyTop - bodyHeight, margin + textWidth, bodyTop), linePixels, false,
                Vec4(1, 0.93f, 0.9f, 1), 0, vp);
}

}  // namespace sundae::render

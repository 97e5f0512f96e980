#pragma once
// A picture that images show. It comes from a texture file of the content, or it is drawn
// from its shape and colour alone (a plain rectangle, a disc, a rounded box, or a mark: a disc
// in the colour with a white tick, cross or exclamation mark on it, so a mark reads by its
// shape as well as its colour), or it is the icon of another asset (a catalog record's look,
// rendered into a picture by the renderer). Without a texture the picture is its colour; with
// one, the colour tints it.
#include <string>

#include "platform/Math.h"
#include "platform/content/Asset.h"

namespace sundae {

enum class SpriteShape { Rectangle = 0, Ellipse = 1, RoundedRectangle = 2, Tick = 3, Cross = 4, Exclamation = 5 };

class Sprite : public Asset {
 public:
  // Texture file name, relative to the content folder; empty for none.
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string file) { texture_ = std::move(file); }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  SpriteShape shape() const { return shape_; }
  void SetShape(SpriteShape s) { shape_ = s; }
  // Corner radius of a rounded rectangle, as a fraction (0..0.5) of the shorter side.
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { cornerRadius_ = r; }
  // Asset name of the thing this sprite is the icon of; empty for none.
  const std::string& iconOf() const { return iconOf_; }
  void SetIconOf(std::string assetName) { iconOf_ = std::move(assetName); }
  // The picture's own size in pixels, for keeping its aspect; (0, 0) when unknown.
  const Vec2& size() const { return size_; }
  void SetSize(Vec2 s) { size_ = s; }
  // Width over height; 1 when the size is unknown.
  float aspect() const;

  void Reflect(FieldSink& f) override;

 private:
  std::string texture_;
  Color color_{1, 1, 1, 1};
  SpriteShape shape_ = SpriteShape::Rectangle;
  float cornerRadius_ = 0.2f;
  std::string iconOf_;
  Vec2 size_{0, 0};
};

}  // namespace sundae

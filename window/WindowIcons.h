#pragma once
// The item icons of the window. Every icon is drawn when it is first shown (the resolver finds
// the template a catalog record's icon sprite names, else the record's piece template; sprites
// that are the "icon of" any other asset likewise), so start-up draws none. The catalog's
// icons are then drawn ahead, one after each shown frame, so that a screen full of them (the
// shop) finds them ready instead of drawing them all in one frame.
#include <cstddef>
#include <string>
#include <vector>

namespace sundae {

class World;
namespace render {
class IconBaker;
}

class WindowIcons {
 public:
  // Sets `icons`' resolver to the world's content; both must outlive this object.
  WindowIcons(World& world, render::IconBaker& icons);

  // Draws the next catalog icon that was not drawn yet; false once none is left.
  bool DrawNext();
  // Draws every catalog icon not drawn yet; returns how many catalog icons show something.
  int DrawAll();
  // The catalog's icons, each once, in catalog order.
  const std::vector<std::string>& names() const { return names_; }

 private:
  render::IconBaker& icons_;
  std::vector<std::string> names_;
  size_t next_ = 0;
};

// Draws the icons of the records of every catalog label now; returns how many show something.
int BakeCatalogIcons(World& world, render::IconBaker& icons);

}  // namespace sundae

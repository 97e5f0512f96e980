#pragma once
// The item icons of the window: every catalog record is drawn once at start-up from its piece
// template, and sprites that are the "icon of" any other asset are drawn when first shown.
namespace sundae {

class World;
namespace render {
class IconBaker;
}

// Draws the icons of every record of every catalog label; returns how many were drawn.
int BakeCatalogIcons(World& world, render::IconBaker& icons);

}  // namespace sundae

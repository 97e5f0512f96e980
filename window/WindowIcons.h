#pragma once
// The item icons of the window: the icon of every catalog record is drawn once at start-up
// (from the template its icon sprite names, else from the record's piece template), and sprites
// that are the "icon of" any other asset are drawn when first shown.
namespace sundae {

class World;
namespace render {
class IconBaker;
}

// Draws the icons of the records of every catalog label; returns how many were drawn.
int BakeCatalogIcons(World& world, render::IconBaker& icons);

}  // namespace sundae

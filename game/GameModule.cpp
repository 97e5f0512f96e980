// Anchor of the game library: keeps the target valid before any game folder has sources.
namespace sundae {
int GameModuleVersion() { return 1; }
}  // namespace sundae

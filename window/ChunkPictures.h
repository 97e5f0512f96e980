#pragma once
// Pictures of chunk templates as they stand in a level: for each, a level of the real content
// is made of that chunk alone after its lead-in (`--chunk`), set up until its holders show
// their pieces, and drawn twice: from straight above the chunk, and from the follow camera
// with the runner at the chunk's start. One hidden window draws them all; without a display
// SDL's off-screen driver does (the caller chooses it before the window opens). The progress
// in the data folder decides the level's order (and, with its no-adverts switch, that no
// banner crosses the pictures).
//
//   ChunkPictures pictures(contentDir, scratchDataDir);
//   if (pictures.Open(error)) pictures.Take("HolderChunks/Icecreams/7", "a.png", "b.png", parts, error);
#include <memory>
#include <string>

#include "level/ChunkParts.h"

namespace sundae {

class SdlWindow;
namespace render {
class Renderer;
}

class ChunkPictures {
 public:
  static constexpr int kWidth = 540;  // the game's own window size
  static constexpr int kHeight = 960;
  // Frames a level may take to open before the picture gives up.
  static constexpr int kOpenFrames = 1200;
  // Game time given to the holders to fill their slots once the level has opened.
  static constexpr int kSettleFrames = 45;

  ChunkPictures(std::string contentDir, std::string dataDir);
  ~ChunkPictures();
  ChunkPictures(const ChunkPictures&) = delete;
  ChunkPictures& operator=(const ChunkPictures&) = delete;

  // Opens the window and the renderer; false with `error` when there is no usable OpenGL.
  bool Open(std::string& error);
  // Draws the chunk at `path` and writes both pictures, and tells what the chunk holds; false
  // with `error` when the level did not open or a file could not be written.
  bool Take(const std::string& path, const std::string& aboveFile, const std::string& followFile, ChunkParts& parts,
            std::string& error);

 private:
  std::string contentDir_;
  std::string dataDir_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<render::Renderer> renderer_;
  int drawableWidth_ = 0, drawableHeight_ = 0;
};

}  // namespace sundae

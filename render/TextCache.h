#pragma once
// Text labels drawn into textures with SDL2_ttf and the DejaVu fonts, one texture per distinct
// label (text, font, pixel size, boldness, wrap width, alignment), kept while it is used and
// dropped after a short while unused so changing labels (counters) do not pile up.
//
// Without the font files or SDL2_ttf the cache logs once and gives no textures; the game
// still runs, without writing.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace sundae::render {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

struct TextTexture {
  unsigned texture = 0;
  int width = 0;  // pixels
  int height = 0;
};

class TextCache {
 public:
  // Frames an unused label texture is kept.
  static constexpr uint64_t kKeepFrames = 90;

  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool ready() const { return ready_; }
  // Starts a frame: drops textures unused for kKeepFrames frames.
  void BeginFrame();
  // The label's texture (white text on clear; rows bottom first). `wrapWidth` in pixels wraps
  // longer lines (0: only at line breaks). Empty text gives no texture.
  const TextTexture& Get(const std::string& text, const std::string& font, int pixelSize, bool bold, int wrapWidth,
                         TextAlign align);
  // The file a font name stands for (the default font when the name is empty or unknown).
  static std::string FontFile(const std::string& font, bool bold);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    TextTexture tex;
    uint64_t lastUsed = 0;
  };
  _TTF_Font* Font(const std::string& file, int pixelSize);

  bool ready_ = false;
  bool reportedFont_ = false;
  uint64_t frame_ = 0;
  // The bytes of each font file read, which its fonts use for as long as they are open.
  std::map<std::string, std::string> fontFiles_;
  std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> entries_;
  TextTexture none_;
};

}  // namespace sundae::render

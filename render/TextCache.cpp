/*
 * Turns text labels into white GL textures and hands the same texture back while a label stays in
 * use. A request is looked up by a key built from its parameters; on a miss the font file is
 * chosen, read and opened, the text rendered, its pixels reordered and uploaded. Failures are
 * stored like successes, so a label that cannot be drawn costs one attempt, not one per frame.
 * BeginFrame advances the frame count that Get stamps on entries, which decides what is dropped.
 */
#include "render/TextCache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "render/Gl.h"
#include "render/GlTexture.h"

namespace sundae::render {

namespace {

constexpr const char* kFontFolders[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                        "/usr/local/share/fonts/dejavu"};
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 400;

// The error_code overload makes an absent or unreadable folder count as "not here" instead of
// throwing, so the search goes on to the next folder.
std::string FindFontFile(const std::string& stem) {
  for (const char* folder : kFontFolders) {
    const std::filesystem::path p = std::filesystem::path(folder) / (stem + ".ttf");
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

// A font name is a plain file stem (no folders), so content cannot point at other files.
bool PlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

// Lines wrap between words only: a word wider than the label runs past its edges rather
// than being cut in two.
int WidestWord(TTF_Font* font, const std::string& text) {
  int widest = 0;
  size_t start = 0;
  while (start < text.size()) {
    // For "Go far" the first pass measures "Go" (0 to 2), the second starts at 3 and runs to the
    // end. Two separators in a row give an empty word, which is skipped.
    const size_t end = text.find_first_of(" \n\t", start);
    const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int w = 0, h = 0;
    if (!word.empty() && TTF_SizeUTF8(font, word.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return widest;
}

// The pixels of SDL2_ttf's blended text (32 bits each, ARGB) as RGBA bytes with the rows
// bottom first, as textures are here; empty for pixels of another size. One pass of our own
// instead of SDL's surface conversion, whose blitters the web page then does not carry.
std::vector<unsigned char> BottomFirstRgba(SDL_Surface& s) {
  const SDL_PixelFormat& f = *s.format;
  if (f.BytesPerPixel != 4) {
    Log::Error(std::string("Renderer: text is not drawn, its pixels are ") + SDL_GetPixelFormatName(f.format));
    return {};
  }
  const int w = s.w, h = s.h;
  std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(&s);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, which may exceed w * 4 because of padding, while the output is
    // packed tightly.
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(s.pixels) + static_cast<size_t>(y) * s.pitch);
    // With h = 3, source row 0 lands in output row 2 and row 2 in row 0.
    unsigned char* to = out.data() + static_cast<size_t>(h - 1 - y) * w * 4;
    for (int x = 0; x < w; ++x, to += 4) {
      const Uint32 p = row[x];
      to[0] = static_cast<unsigned char>((p & f.Rmask) >> f.Rshift);
      to[1] = static_cast<unsigned char>((p & f.Gmask) >> f.Gshift);
      to[2] = static_cast<unsigned char>((p & f.Bmask) >> f.Bshift);
      to[3] = f.Amask ? static_cast<unsigned char>((p & f.Amask) >> f.Ashift) : 255;
    }
  }
  SDL_UnlockSurface(&s);
  return out;
}

}  // namespace

// On failure ready_ stays false, so Get returns the empty texture and the destructor leaves out
// TTF_Quit.
TextCache::TextCache() {
  if (TTF_Init() != 0) {  // counted: every cache that started it also ends it
    Log::Error(std::string("Renderer: text is not drawn, SDL2_ttf does not start: ") + TTF_GetError());
    return;
  }
  ready_ = true;
}

// Fonts must be closed before TTF_Quit, and their bytes in fontFiles_ outlive them because members
// are destroyed after this body. The GL context must still be current for the deletions.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_)
    if (e.tex.texture) glDeleteTextures(1, &e.tex.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ready_) TTF_Quit();
}

// Tries the bold file, then the same font's regular file, then the default font in the wanted
// weight. A font without a bold file therefore keeps its face and loses the boldness.
std::string TextCache::FontFile(const std::string& font, bool bold) {
  if (PlainName(font)) {
    if (bold)
      if (std::string f = FindFontFile(font + "-Bold"); !f.empty()) return f;
    if (std::string f = FindFontFile(font); !f.empty()) return f;
  }
  return FindFontFile(bold ? "DejaVuSans-Bold" : "DejaVuSans");
}

TTF_Font* TextCache::Font(const std::string& file, int pixelSize) {
  const auto key = std::make_pair(file, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // Read through the program's file handle, so that nothing in a font's place holds the game up.
  std::string problem = "no file of DejaVu Sans found";
  TTF_Font* font = nullptr;
  if (!file.empty()) {
    // One read serves every pixel size of a file. The open font reads straight from this string,
    // so it must not be changed or erased while the font lives.
    auto [bytes, added] = fontFiles_.try_emplace(file);
    std::string error;
    if (added && SafeFile::ReadAll(file, bytes->second, error) != SafeFile::ReadResult::Read)
      problem = "cannot read " + file + (error.empty() ? std::string() : ": " + error);
    else if (bytes->second.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
      problem = file + " is too large for a font";
    else if (!(font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->second.data(), static_cast<int>(bytes->second.size())),
                                     1, pixelSize)))
      problem = "no font in " + file + ": " + TTF_GetError();
  }
  if (!font && !reportedFont_) {
    reportedFont_ = true;
    Log::Error("Renderer: text is not drawn, " + problem);
  }
  // A null font is stored too, so a file that failed is not opened again for this size.
  fonts_.emplace(key, font);
  return font;
}

void TextCache::BeginFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A label last used in frame 10 survives frame 100 (a difference of 90) and goes in frame 101.
    // References from Get therefore must not be kept across BeginFrame.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.tex.texture) glDeleteTextures(1, &it->second.tex.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

const TextTexture& TextCache::Get(const std::string& text, const std::string& font, int pixelSize, bool bold,
                                  int wrapWidth, TextAlign align) {
  if (!ready_ || text.empty()) return none_;
  // Clamping before the key is built lets sizes 400 and 500 share one texture.
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  wrapWidth = std::max(wrapWidth, 0);
  std::string key = text;
  // The separator keeps text and font apart: "ab" with font "c" must not share a key with "a" and
  // font "bc".
  key += '\x1f' + font + '\x1f' + std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "a" +
         std::to_string(static_cast<int>(align));
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.tex;
  }
  Entry e;
  e.lastUsed = frame_;
  if (TTF_Font* f = Font(FontFile(font, bold), pixelSize)) {
    // Alignment is a setting of the font, which labels of differing alignment share, so it is set
    // before each rendering.
    TTF_SetFontWrappedAlign(f, static_cast<int>(align));
    // A wrap width of 50 with an 80 pixel word becomes 80. The key keeps the requested 50, so the
    // next request still finds this entry without measuring.
    if (wrapWidth > 0) wrapWidth = std::max(wrapWidth, WidestWord(f, text));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth));
    if (rendered) {
      const std::vector<unsigned char> rgba = BottomFirstRgba(*rendered);
      if (!rgba.empty()) {
        e.tex.texture = UploadRgba(rgba.data(), rendered->w, rendered->h, false);
        e.tex.width = rendered->w;
        e.tex.height = rendered->h;
      }
      SDL_FreeSurface(rendered);
    }
  }
  // References to unordered_map elements survive rehashing, so labels added later leave this one
  // valid.
  return entries_.emplace(std::move(key), e).first->second.tex;
}

}  // namespace sundae::render

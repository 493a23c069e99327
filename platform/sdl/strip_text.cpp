#include "platform/sdl/strip_text.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/font_data.h"

namespace {

constexpr const char* font_name = "DejaVu Sans";
// Where Debian's fonts-dejavu-core puts it, should fontconfig find nothing.
constexpr const char* font_fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Letters a fortieth of the window's height, or a 53rd of its width where that
// is less: 12 pixels in the window as it opens, 19 on a 1024x768 projector, 27
// at 1920x1080. A window taller than 4:3 sizes them by its width, so that a
// window grown for its strip keeps its letters.
int font_px(int window_w, int window_h) { return std::max(12, std::min(window_w / 53, window_h / 40)); }

std::string font_file_of(const char* family) {
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (!pattern) return file;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  // The name is all this program asks of fontconfig: its caches go.
  FcFini();
  return file;
}

}  // namespace

std::vector<uint32_t> code_points(const std::string& utf8) {
  std::vector<uint32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    uint32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    bool good = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
    for (int k = 1; good && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      good = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(good ? c : 0xFFFD);
    i += good ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return out;
}

StripText::~StripText() {
  if (font_) TTF_CloseFont(font_);
  if (tried_ && TTF_WasInit()) TTF_Quit();
}

void StripText::size_for(int window_w, int window_h) {
  const int px = font_px(window_w, window_h);
  if (px == px_ && (font_ || tried_)) return;
  px_ = px;
  if (!tried_) {
    tried_ = true;
    if (TTF_Init() == 0) {
      file_ = font_file_of(font_name);
      if (file_.empty()) file_ = font_fallback;
    }
  }
  if (font_) TTF_CloseFont(font_);
  font_ = file_.empty() ? nullptr : TTF_OpenFont(file_.c_str(), px_);
  if (!font_) file_.clear();
  scale_ = std::max(1, line_height() / 12);
}

// A quarter of the font's size between lines, whatever the font's own spacing,
// so that the strip's height follows from its lines alone.
int StripText::line_height() const { return px_ * 5 / 4; }

int StripText::measure(const std::string& utf8) const {
  if (!font_) return 8 * scale_ * static_cast<int>(code_points(utf8).size());
  int w = 0, h = 0;
  TTF_SizeUTF8(font_, utf8.c_str(), &w, &h);
  return w;
}

bool StripText::has_glyph(uint32_t code_point) const {
  return font_ ? TTF_GlyphIsProvided32(font_, code_point) != 0 : code_point < 0x80;
}

int StripText::height_for(const std::vector<std::string>& paragraphs, int width) {
  // Asked at every frame shown, for the same text at a width or two.
  if (paragraphs != measured_ || px_ != measured_px_) {
    measured_ = paragraphs;
    measured_px_ = px_;
    heights_.clear();
  }
  if (const auto known = heights_.find(width); known != heights_.end()) return known->second;
  const auto lines = wrap_lines(paragraphs, width - 2 * margin(), [this](const std::string& s) { return measure(s); });
  return heights_[width] = static_cast<int>(lines.size()) * line_height() + 2 * margin();
}

std::vector<uint32_t> StripText::draw(const std::vector<std::string>& paragraphs, int width, int height) {
  std::vector<uint32_t> argb(static_cast<std::size_t>(std::max(0, width)) * static_cast<std::size_t>(std::max(0, height)),
                             0xFF000000u);
  const int m = margin();
  const auto lines = wrap_lines(paragraphs, width - 2 * m, [this](const std::string& s) { return measure(s); });
  // Lit where the glyph covers the pixel, grey at its edges.
  const auto light = [&](int x, int y, uint8_t level) {
    if (x < 0 || y < 0 || x >= width || y >= height || level == 0) return;
    uint32_t& p = argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    const uint32_t grey = std::max<uint32_t>(p & 0xFF, level);
    p = 0xFF000000u | grey * 0x010101u;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int top = m + static_cast<int>(i) * line_height();
    const int glyph_top = font_ ? top + (line_height() - TTF_FontHeight(font_)) / 2 : top;
    if (lines[i].empty()) continue;
    if (!font_) {
      int x = m;
      for (uint32_t c : code_points(lines[i])) {
        const uint8_t* glyph = bitmap_glyphs[c < 0x80 ? c : '?'];
        for (int row = 0; row < 8 * scale_; ++row)
          for (int col = 0; col < 8 * scale_; ++col)
            if (glyph[row / scale_] & (0x80 >> (col / scale_))) light(x + col, top + 2 * scale_ + row, 255);
        x += 8 * scale_;
      }
      continue;
    }
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font_, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn) continue;
    SDL_Surface* argb_surface = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!argb_surface) continue;
    SDL_LockSurface(argb_surface);
    for (int y = 0; y < argb_surface->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb_surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * argb_surface->pitch);
      for (int x = 0; x < argb_surface->w; ++x) light(m + x, glyph_top + y, static_cast<uint8_t>(row[x] >> 24));
    }
    SDL_UnlockSurface(argb_surface);
    SDL_FreeSurface(argb_surface);
  }
  return argb;
}

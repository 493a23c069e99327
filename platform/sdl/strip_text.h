#pragma once
// The strip's text in a scalable font (DejaVu Sans, found through fontconfig as
// any Debian program finds it), at a size that follows the window's height,
// white on black, in UTF-8. Lines wrap at word boundaries, a word wider than the
// strip at its characters: nothing is cut. Where no such font is found, the
// machine's bitmap font stands in, at a whole multiple of its size.
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Splits `text` into lines no wider than `width` as `measure` sizes them, each
// paragraph (an element of `paragraphs`) starting a line of its own; an empty
// paragraph is an empty line. Apart from the font, so that tests can read it.
template <class Measure>
std::vector<std::string> wrap_lines(const std::vector<std::string>& paragraphs, int width, Measure measure);

class StripText {
 public:
  StripText() = default;
  StripText(const StripText&) = delete;
  StripText& operator=(const StripText&) = delete;
  ~StripText();

  // Sizes the font for a window of this size.
  void size_for(int window_w, int window_h);
  // The file the font came from; empty with the bitmap font.
  const std::string& font_file() const { return file_; }
  // The pixels a line takes, and the strip's height for these paragraphs at `width`.
  int line_height() const;
  int height_for(const std::vector<std::string>& paragraphs, int width);
  // The paragraphs wrapped at `width` and drawn into ARGB pixels width x height.
  std::vector<uint32_t> draw(const std::vector<std::string>& paragraphs, int width, int height);
  // Whether the font has a glyph for the code point.
  bool has_glyph(uint32_t code_point) const;

 private:
  TTF_Font* font_ = nullptr;
  std::string file_;
  bool tried_ = false;
  int px_ = 0;      // the font's size in pixels
  int scale_ = 1;   // the bitmap font's, without a scalable one
  // The heights of the text last measured, by width.
  std::vector<std::string> measured_;
  int measured_px_ = 0;
  std::map<int, int> heights_;

  int margin() const { return line_height() / 4; }
  int measure(const std::string& utf8) const;
};

// The code points of UTF-8 text; a byte that starts no character is taken as
// U+FFFD, so that bad text still shows where it is.
std::vector<uint32_t> code_points(const std::string& utf8);

template <class Measure>
std::vector<std::string> wrap_lines(const std::vector<std::string>& paragraphs, int width, Measure measure) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    std::string line;
    std::size_t at = 0;
    const auto flush = [&] {
      lines.push_back(line);
      line.clear();
    };
    bool started = false;
    while (at < paragraph.size()) {
      const std::size_t space = paragraph.find(' ', at);
      const std::size_t end = space == std::string::npos ? paragraph.size() : space;
      const std::string word = paragraph.substr(at, end - at);
      at = end == paragraph.size() ? end : end + 1;
      const std::string joined = line.empty() && !started ? word : line + " " + word;
      started = true;
      if (measure(joined) <= width) {
        line = joined;
        continue;
      }
      if (!line.empty()) flush();
      // A word wider than the strip breaks between its characters.
      std::string piece;
      for (std::size_t i = 0; i < word.size();) {
        std::size_t next = i + 1;
        while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
        const std::string longer = piece + word.substr(i, next - i);
        if (!piece.empty() && measure(longer) > width) {
          lines.push_back(piece);
          piece = word.substr(i, next - i);
        } else {
          piece = longer;
        }
        i = next;
      }
      line = piece;
    }
    flush();
  }
  return lines;
}

/*
 * Encodes a text as a QR code and returns it as one SVG string: a white background, then a single
 * path with a closed unit square for each dark module.
 */
#include "lesson/handout_qr.h"

#include <qrcodegen.hpp>

std::string qr_code_svg(const std::string& text) {
  // The lowest error correction keeps a step's address small enough to read from paper.
  const qrcodegen::QrCode code = qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::LOW);
  constexpr int quiet = 4;
  const std::string side = std::to_string(code.getSize() + 2 * quiet);
  std::string path;
  for (int y = 0; y < code.getSize(); ++y)
    for (int x = 0; x < code.getSize(); ++x)
      if (code.getModule(x, y)) {
        // Modules are shifted by the quiet zone, so a dark one at 0,0 becomes "M4,4h1v1h-1z".
        path += 'M';
        path += std::to_string(x + quiet);
        path += ',';
        path += std::to_string(y + quiet);
        path += "h1v1h-1z";
      }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + side + " " + side +
         "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><path d=\"" + path +
         "\" fill=\"#000\"/></svg>";
}

#pragma once
// A QR code for the handout, as SVG: squares of dark ink on white, one unit a
// module, with the four-module quiet zone readers need, sized by its container.
#include <string>

std::string qr_code_svg(const std::string& text);

#pragma once
// The wavelet view: a second screen beside the program's, drawn from its state and
// never changing it. It shows both sides' scaling functions and wavelets, their
// filters' responses, the figures that tell the wavelets apart, and the current
// side's signal and levels stretched to the full width.
#include <vector>

#include "platform/render_target.h"
#include "state/app_state.h"

// What the lab may change in the view, read at every draw.
struct ViewSettings {
  bool common_scale = false;  // the full-width graphs on one vertical scale
};

class WaveletView {
 public:
  // The adapter's screen size: the view keeps its pixels.
  WaveletView(int width, int height);

  // Draws the whole view into its framebuffer. Call it only between commands.
  void draw(const AppState& state);
  Framebuffer frame() const { return target_.frame(); }
  // The full-width graphs on one vertical scale, or each on its own (the start).
  void set_common_scale(bool common) { common_scale_ = common; }
  bool common_scale() const { return common_scale_; }

  // The cascade's samples for both sides, kept so that a draw allocates nothing.
  struct ShapeBuffers {
    std::vector<double> scaling[2], wavelet[2], work;
  };

 private:
  RenderTarget target_;
  ShapeBuffers shapes_;
  bool common_scale_ = false;
};

#pragma once
// The wavelet view: a second screen beside the program's, drawn from its state and
// never changing it. Its first page shows both sides' scaling functions and
// wavelets, their filters' responses, the figures that tell the wavelets apart,
// and the current side's signal and levels stretched to the full width; its map
// page shows the whole family the two angles design (waveview/family_map.h), and
// its signals page the input against the output (waveview/signals_page.h).
#include <cstdint>
#include <vector>

#include "engine/wavelet_family.h"
#include "platform/render_target.h"
#include "state/app_state.h"
#include "waveview/family_map.h"

enum class ViewPage : int8_t { wavelets, map, signals };
// The page after `page`, the first after the last: the frame's page key turns them so.
inline ViewPage next_view_page(ViewPage page) {
  constexpr int pages = static_cast<int>(ViewPage::signals) + 1;
  return static_cast<ViewPage>((static_cast<int>(page) + 1) % pages);
}

// What the lab and the frame may change in the view, read at every draw.
struct ViewSettings {
  bool common_scale = false;  // the full-width graphs on one vertical scale
  ViewPage page = ViewPage::wavelets;
  FamilyProperty map_property = FamilyProperty::smoothness;  // what the map's greys show
};

class WaveletView {
 public:
  // The adapter's screen size: the view keeps its pixels.
  WaveletView(int width, int height);

  // Draws the page the settings ask for into its framebuffer. Call it only between
  // commands.
  void draw(const AppState& state, const ViewSettings& settings = {});
  Framebuffer frame() const { return target_.frame(); }

  // The cascade's samples for both sides, kept so that a draw allocates nothing.
  struct ShapeBuffers {
    std::vector<double> scaling[2], wavelet[2], work;
  };

 private:
  RenderTarget target_;
  ShapeBuffers shapes_;
  FamilyMap map_;  // kept: the family does not change with the state
};

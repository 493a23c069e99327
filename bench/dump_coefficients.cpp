// dump-coefficients: runs the program's typical round trip without a screen (A, B
// on both sides, L, E, T, C, E) on the start-up sine and prints the filters, the
// input, both pyramids and the rebuilt signal as JSON, every array with its tail
// entries. bench/compare checks another implementation against it.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "program/view_commands.h"
#include "engine/limits.h"
#include "engine/pyramid.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "state/app_state.h"

namespace {

void print_array(const char* name, const double* values, int count, const char* after) {
  std::printf("\"%s\": [", name);
  for (int i = 0; i < count; ++i) std::printf("%s%.17g", i == 0 ? "" : ", ", values[i]);
  std::printf("]%s\n", after);
}

void print_levels(const AppState& app, const char* name, const Pyramid& pyramid, bool detail, const char* after) {
  std::printf("\"%s\": [\n", name);
  for (int16_t i = 0; i < app.levels; ++i) {
    const LevelBands& band = pyramid.bands[i];
    std::printf("[");
    const int count = level_count(app.signal_length, i) + tail_entries;
    const double* values = detail ? band.detail : band.approximation;
    for (int j = 0; j < count; ++j) std::printf("%s%.17g", j == 0 ? "" : ", ", values[j]);
    std::printf("]%s\n", i + 1 < app.levels ? "," : "");
  }
  std::printf("]%s\n", after);
}

void print_filters(const char* name, const TransformSide& side) {
  std::printf("\"%s\": {", name);
  print_array("lowpass", side.lowpass, side.filter_length, ",");
  print_array("highpass", side.highpass, side.filter_length, "},");
}

bool number_argument(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  double levels = 3, alpha = 0.3, beta = 0.7;
  if (argc > 4 || (argc > 1 && !number_argument(argv[1], levels)) ||
      (argc > 2 && !number_argument(argv[2], alpha)) || (argc > 3 && !number_argument(argv[3], beta)) ||
      levels < 1 || levels > max_levels || static_cast<int>(levels) != levels) {
    std::fprintf(stderr, "Usage: dump-coefficients [LEVELS 1..6 [ALPHA [BETA]]]\n");
    return 2;
  }

  // No screen is drawn, but E at depth says in a note which samples it rebuilt.
  headless_install(adapter_vga);
  AppState app;
  init_state(app);
  for (TransformSide* side : {&app.decomposition, &app.reconstruction}) {
    side->alpha = alpha;
    side->beta = beta;
    redesign_side(app, *side);
  }
  replace_pyramids(app, app.signal_length, static_cast<int16_t>(levels));
  app.levels = static_cast<int16_t>(levels);
  execute_transform(app);
  toggle_side(app);
  copy_other_side(app);
  execute_transform(app);

  std::printf("{\"n\": %d, \"levels\": %d, \"alpha\": %.17g, \"beta\": %.17g, \"error\": %.17g,\n",
              app.signal_length, app.levels, alpha, beta, app.signal_mse);
  print_array("wavelet", app.decomposition.wavelet, wavelet_size, ",");
  print_filters("analysis", app.decomposition);
  print_filters("synthesis", app.reconstruction);
  print_array("input", app.decomposition.signal, signal_capacity, ",");
  print_levels(app, "approximation", app.decomposition.pyramid, false, ",");
  print_levels(app, "detail", app.decomposition.pyramid, true, ",");
  print_levels(app, "rebuilt_approximation", app.reconstruction.pyramid, false, ",");
  print_array("output", app.reconstruction.signal, signal_capacity, "}");
  return 0;
}

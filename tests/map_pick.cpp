// The lab command a click at the view's pixel X Y (on a view WIDTH by HEIGHT)
// runs, for the window's and the page's tests to type the same headless.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "lab/lab_form.h"
#include "waveview/family_map.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: map_pick X Y WIDTH HEIGHT\n");
    return 2;
  }
  const std::optional<MapPick> pick = map_pick(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  if (!pick) return 1;
  const char* const kinds[] = {"pixel", "curve", "mark"};
  std::printf("%s\n%s\n", lab_angles_form(pick->alpha, pick->beta, "").c_str(), kinds[pick->kind]);
}

#include "state_invariants.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <numbers>
#include <optional>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "program/program.h"
#include "display/levels_view.h"
#include "display/screen_setup.h"
#include "engine/wavelet.h"
#include "files/coef_format.h"
#include "files/signal_format.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "program_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define WAVEDEMO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse the call if it
// stood in the same condition as the defined().
#define WAVEDEMO_ASAN 1
#endif
#endif

#ifdef WAVEDEMO_ASAN
extern "C" int __sanitizer_get_ownership(const volatile void* p);
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
extern "C" int __lsan_do_recoverable_leak_check();
#endif

namespace {

// Under AddressSanitizer the allocator knows each block's size, so a pyramid
// allocated for another N or L shows; elsewhere only its presence is checked.
bool allocated_as(const void* p, std::size_t bytes) {
  if (p == nullptr) return false;
#ifdef WAVEDEMO_ASAN
  // Ownership is asked first: AddressSanitizer reports an error when asked for the size of a
  // pointer that is not the start of a live block.
  return __sanitizer_get_ownership(p) && __sanitizer_get_allocated_size(p) == bytes;
#else
  (void)bytes;
  return true;
#endif
}

// The pyramid is shaped for N and L, and its levels lie in order in one block
// that, under AddressSanitizer, is exactly their size.
std::string check_pyramid(const char* side, const Pyramid& pyramid, int16_t n, int16_t levels) {
  const std::string where = std::string(side) + " pyramid ";
  if (pyramid.length != n || pyramid.levels != levels) {
    return where + "is not shaped for N = " + std::to_string(n) + " and " + std::to_string(levels) + " levels";
  }
  // Counts the doubles before level i; a level takes its approximation and then its detail. With
  // bands of 8 and 4 entries, level 0 starts at 0 with its detail at 8, level 1 starts at 16 with
  // its detail at 20, and the block must hold 24 doubles.
  std::size_t entries = 0;
  for (int16_t i = 0; i < levels; ++i) {
    const double* expected = pyramid.coefficients.get() + entries;
    const std::size_t size = static_cast<std::size_t>(band_entries(n, i));
    if (pyramid.bands[i].approximation != expected || pyramid.bands[i].detail != expected + size) {
      return where + "level " + std::to_string(i) + " is not in its place in the block";
    }
    entries += 2 * size;
  }
  if (!allocated_as(pyramid.coefficients.get(), sizeof(double) * entries)) {
    return where + "is not allocated for N = " + std::to_string(n);
  }
  return {};
}

// Designs the wavelet and filters again from the side's stored angles and compares them bit for
// bit, so an angle changed without a new design shows. The comparison covers all wavelet_size
// entries, not just the filter's length, so design_wavelet and derive_filters must fill the unused
// entries as well.
std::string check_design(const char* name, const TransformSide& side, FilterUse use) {
  double wavelet[wavelet_size], lowpass[wavelet_size], highpass[wavelet_size];
  design_wavelet(side.alpha, side.beta, wavelet);
  const int16_t length = derive_filters(wavelet, lowpass, highpass, use);
  if (std::memcmp(wavelet, side.wavelet, sizeof wavelet) != 0 || std::memcmp(lowpass, side.lowpass, sizeof lowpass) != 0 ||
      std::memcmp(highpass, side.highpass, sizeof highpass) != 0 || length != side.filter_length) {
    return std::string(name) + " wavelet or filters are not those of its angles";
  }
  if (!std::isfinite(side.alpha) || !std::isfinite(side.beta)) return std::string(name) + " angle is not finite";
  for (const char* text : {side.signal_name, side.coef_name}) {
    // strnlen stops at the array's end, so a name that lost its terminator is reported as too long
    // instead of being read past.
    if (strnlen(text, name_capacity) > 14) return std::string(name) + " file name is longer than 14";
  }
  return {};
}

std::string check_table(const AppState& app) {
  const bool open = app.table_active;
  const TableView& t = app.table;
  // Storage must exist exactly while the table is open: the two flags being equal means either
  // open without rows or closed with rows.
  if (t.rows.empty() == open) return open ? "the open table lacks storage" : "the closed table kept storage";
  if (open && (t.top_row < 0 || t.top_row >= t.row_count())) return "the table's top row is outside its rows";
  return {};
}

bool same_rect(const ClipRect& a, const ClipRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The scan of the screen's margins runs after every key of the soak and the fuzz
// targets. It reads only inside the framebuffer, so the sanitizers' checks of
// every load and every pointer step are left out, and it calls no function of the
// standard library, which those checks would keep from being inlined.
#define WAVEDEMO_UNCHECKED_SCAN __attribute__((no_sanitize("address", "undefined")))

// Whether `count` pixels from p are all dark, eight at a time.
WAVEDEMO_UNCHECKED_SCAN bool all_dark(const uint8_t* p, std::size_t count) {
  uint64_t lit = 0;
  std::size_t x = 0;
  for (; x + 8 <= count; x += 8) {
    uint64_t eight;
    std::memcpy(&eight, p + x, sizeof eight);
    lit |= eight;
  }
  for (; x < count; ++x) lit |= p[x];
  return lit == 0;
}

constexpr std::size_t none_lit = SIZE_MAX;

// Where the first lit pixel outside columns left..right of rows top..bottom is in
// `pixels`, a screen `width` pixels wide and `height` rows high, or none_lit. The
// pixels outside lie in runs: up to the first row's left edge, from each row's right
// edge to the next one's left edge, and from the last row's right edge on.
WAVEDEMO_UNCHECKED_SCAN std::size_t first_lit_outside(const uint8_t* pixels, std::size_t width, std::size_t height,
                                                      std::size_t left, std::size_t top, std::size_t right,
                                                      std::size_t bottom) {
  std::size_t from = 0;
  for (std::size_t y = top; y <= bottom + 1; ++y) {
    const std::size_t to = y <= bottom ? y * width + left : width * height;
    if (!all_dark(pixels + from, to - from)) {
      while (pixels[from] == 0) ++from;
      return from;
    }
    from = y * width + right + 1;
  }
  return none_lit;
}

// The viewport stays where screen setup put it, nothing is drawn beside it, and
// every routine leaves the solid fill and left/top justification behind.
std::string check_screen(const AppState& app) {
  const Machine& m = machine();
  if (!m.open) return "graphics are closed";
  const bool hercules = m.adapter == adapter_hercules;
  const ClipRect view = hercules ? ClipRect{40, 0, 679, 347} : ClipRect{0, 0, m.width - 1, m.height - 1};
  if (!same_rect(m.viewport, view) || !same_rect(m.clip, view) || m.origin_x != view.left || m.origin_y != view.top) {
    return "the viewport moved";
  }
  if (m.fill_colour != drawing_colour) return "the solid fill was not restored";
  if (m.justify_h != justify_left || m.justify_v != justify_top) return "the text justification was not restored";
  if (m.stroked != (!app.table_active)) return "the text font does not match the view";
  if (view.left < 0 || view.top < 0 || view.right >= m.width || view.bottom >= m.height || view.empty() ||
      m.pixels.size() != static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height)) {
    return "the viewport does not lie on the screen";
  }
  const auto width = static_cast<std::size_t>(m.width);
  const std::size_t lit = first_lit_outside(m.pixels.data(), width, static_cast<std::size_t>(m.height),
                                            static_cast<std::size_t>(view.left), static_cast<std::size_t>(view.top),
                                            static_cast<std::size_t>(view.right), static_cast<std::size_t>(view.bottom));
  if (lit != none_lit) {
    return "pixel (" + std::to_string(lit % width) + ", " + std::to_string(lit / width) + ") beside the viewport is lit";
  }
  return {};
}

// Compares bits, not numbers: a NaN equals the same NaN, and 0.0 differs from -0.0. The sizes are
// compared first, so memcmp stays inside both vectors.
bool same_values(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

using SideValues = StateSnapshot::SideValues;

// A field of the snapshot and the keys whose commands may change it.
struct Field {
  const char* name;
  // The blanks at both ends are part of the match: check_step looks for " E ", which is not found
  // in " Esc ", just as " P " is not found in " PgUp ". A list without its outer blanks would lose
  // its first or last key.
  const char* owners;  // key names between blanks
  bool (*same)(const StateSnapshot&, const StateSnapshot&);
};

// Both snapshot_difference and check_step walk this table, so a snapshot field without a row here
// is never compared. The order decides which of several changes is reported.
constexpr Field fields[] = {
    {"side", " T ", [](auto& a, auto& b) { return a.side == b.side; }},
    {"help_page", " F1 M ", [](auto& a, auto& b) { return a.help_page == b.help_page; }},
    {"top_level", " PgUp PgDn ", [](auto& a, auto& b) { return a.top_level == b.top_level; }},
    {"table_active", " V Esc ", [](auto& a, auto& b) { return a.table_active == b.table_active; }},
    {"quit_requested", " Esc ", [](auto& a, auto& b) { return a.quit_requested == b.quit_requested; }},
    {"signal_length", " I R ", [](auto& a, auto& b) { return a.signal_length == b.signal_length; }},
    {"levels", " L R ", [](auto& a, auto& b) { return a.levels == b.levels; }},
    {"signal_mse", " E ", [](auto& a, auto& b) { return same_value(a.signal_mse, b.signal_mse); }},
    {"decomposition alpha", " A ", [](auto& a, auto& b) { return same_value(a.decomposition.alpha, b.decomposition.alpha); }},
    {"decomposition beta", " B ", [](auto& a, auto& b) { return same_value(a.decomposition.beta, b.decomposition.beta); }},
    {"reconstruction alpha", " A R ", [](auto& a, auto& b) { return same_value(a.reconstruction.alpha, b.reconstruction.alpha); }},
    {"reconstruction beta", " B R ", [](auto& a, auto& b) { return same_value(a.reconstruction.beta, b.reconstruction.beta); }},
    {"decomposition signal", " I R ", [](auto& a, auto& b) { return same_values(a.decomposition.signal, b.decomposition.signal); }},
    {"reconstruction signal", " E ", [](auto& a, auto& b) { return same_values(a.reconstruction.signal, b.reconstruction.signal); }},
    {"decomposition pyramid", " E C Z L I R ", [](auto& a, auto& b) { return same_values(a.decomposition.pyramid, b.decomposition.pyramid); }},
    {"reconstruction pyramid", " E C Z P L I R ", [](auto& a, auto& b) { return same_values(a.reconstruction.pyramid, b.reconstruction.pyramid); }},
    {"decomposition signal_name", " I ", [](auto& a, auto& b) { return a.decomposition.signal_name == b.decomposition.signal_name; }},
    {"reconstruction signal_name", " O ", [](auto& a, auto& b) { return a.reconstruction.signal_name == b.reconstruction.signal_name; }},
    {"decomposition coef_name", " W ", [](auto& a, auto& b) { return a.decomposition.coef_name == b.decomposition.coef_name; }},
    {"reconstruction coef_name", " R ", [](auto& a, auto& b) { return a.reconstruction.coef_name == b.reconstruction.coef_name; }},
};

// The command name of a key as the owners above spell it, or empty for a key
// without a command.
std::string command_name(uint16_t key) {
  // The low byte is the character and the high byte the scan code. A character of 0 marks an
  // extended key, told by its scan code alone. Ctrl+E has character 5 and so gets no name, while
  // 'e' (101) becomes 'E' (69).
  const auto character = static_cast<uint8_t>(key & 0xFF);
  if (character == 27) return "Esc";
  if (character == 0) {
    for (const auto& [name, extended] : {std::pair{"F1", key_f1}, {"PgUp", key_pgup}, {"PgDn", key_pgdn}, {"Up", key_up}, {"Down", key_down}}) {
      if ((extended >> 8) == (key >> 8)) return name;
    }
    return {};
  }
  if (character >= 'a' && character <= 'z') return std::string(1, static_cast<char>(character - 32));
  if (character >= 'A' && character <= 'Z') return std::string(1, static_cast<char>(character));
  return {};
}

void add_pyramid(std::vector<double>& values, const Pyramid& pyramid, int16_t n, int16_t levels) {
  // One allocation instead of one per band: snapshots are taken around every key.
  std::size_t total = values.size();
  for (int16_t i = 0; i < levels; ++i) total += 2 * static_cast<std::size_t>(band_entries(n, i));
  values.reserve(total);
  for (int16_t i = 0; i < levels; ++i) {
    const LevelBands& band = pyramid.bands[i];
    // A missing band is left out rather than read; the shorter vector then differs from a snapshot
    // that had the band.
    if (band.approximation == nullptr || band.detail == nullptr) continue;
    values.insert(values.end(), band.approximation, band.approximation + band_entries(n, i));
    values.insert(values.end(), band.detail, band.detail + band_entries(n, i));
  }
}

// Filled in place: around every key the vectors and names keep their storage.
void side_snapshot(const AppState& app, const TransformSide& side, SideValues& s) {
  s.alpha = side.alpha;
  s.beta = side.beta;
  // The whole array is copied, not just the samples in use, so a write past signal_length also
  // counts as a change.
  s.signal.assign(side.signal, side.signal + signal_capacity);
  s.pyramid.clear();
  add_pyramid(s.pyramid, side.pyramid, app.signal_length, app.levels);
  s.signal_name = side.signal_name;
  s.coef_name = side.coef_name;
}

void put_text(const std::filesystem::path& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror("wavedemo: cannot write a session file");
    std::abort();
  }
  // write may take fewer bytes than asked, so the loop goes on from where it stopped. A failure
  // aborts, since the keys would otherwise meet a different set of files.
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t put = write(fd, text.data() + at, text.size() - at);
    if (put <= 0) {
      std::perror("wavedemo: cannot write a session file");
      std::abort();
    }
    at += static_cast<std::size_t>(put);
  }
  close(fd);
}

// The modes a session's files and its directory 9 are made with.
mode_t made_mode(mode_t requested) {
  const mode_t mask = umask(0);
  umask(mask);
  return requested & ~mask;
}

// Whether entry `name` of the directory open as `at` is a regular file of the
// mode put_text gives, holding `text`. Non-blocking, so that a pipe there cannot
// hold the open.
bool holds_text(int at, const char* name, const std::string& text, mode_t mode) {
  const int fd = openat(at, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) == mode &&
              static_cast<std::size_t>(info.st_size) == text.size();
  std::string read_back(same ? text.size() + 1 : 0, '\0');
  std::size_t got = 0;
  for (ssize_t n; same && got < read_back.size() && (n = read(fd, read_back.data() + got, read_back.size() - got)) > 0;)
    got += static_cast<std::size_t>(n);
  close(fd);
  return same && got == text.size() && std::memcmp(read_back.data(), text.data(), got) == 0;
}

// Whether entry `name` of the directory open as `at` is an empty directory of `mode`.
bool empty_directory(int at, const char* name, mode_t mode) {
  struct stat info {};
  if (fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) || (info.st_mode & 07777) != mode) {
    return false;
  }
  const int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  DIR* listing = fd < 0 ? nullptr : fdopendir(fd);
  if (listing == nullptr) {
    if (fd >= 0) close(fd);
    return false;
  }
  bool empty = true;
  while (const dirent* entry = readdir(listing)) {
    const std::string_view entry_name = entry->d_name;
    empty = empty && (entry_name == "." || entry_name == "..");
  }
  closedir(listing);
  return empty;
}

// Whether `directory` holds exactly what a reset leaves: `files` under the names 1,
// 2, ... and an empty directory after them, nothing else. Where no watch tells of
// changes, reading them back costs a fifth of writing them anew, and most key
// sequences write nothing.
bool holds_session_files(const std::filesystem::path& directory, std::span<const std::string> files) {
  static const mode_t file_mode = made_mode(0644), directory_mode = made_mode(0777);
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return false;
  std::size_t entries = 0;
  bool same = true;
  while (const dirent* entry = same ? readdir(listing) : nullptr) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    ++entries;
    const std::size_t index = name.size() == 1 && name[0] >= '1' ? static_cast<std::size_t>(name[0] - '1') : SIZE_MAX;
    same = index < files.size()    ? holds_text(dirfd(listing), entry->d_name, files[index], file_mode)
           : index == files.size() ? empty_directory(dirfd(listing), entry->d_name, directory_mode)
                                   : false;
  }
  closedir(listing);
  return same && entries == files.size() + 1;
}

// What can change a file or the list of a directory; reading changes nothing.
constexpr uint32_t changes_watched = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

// Reads every event waiting on the watch; true when there was any.
bool take_events(int watch) {
  alignas(inotify_event) char events[4096];
  bool any = false;
  ssize_t got;
  while ((got = read(watch, events, sizeof events)) > 0 || (got < 0 && errno == EINTR)) any = any || got > 0;
  return any;
}

std::string signal_text(int16_t n, double (*sample)(int)) {
  SignalFileData data;
  data.signal_length = n;
  for (int i = 0; i < n; ++i) data.samples[i] = sample(i);
  return format_signal_file(data);
}

std::string coef_text(int16_t n, int16_t levels, double alpha, double beta) {
  CoefFileData data;
  data.signal_length = n;
  data.levels = levels;
  data.alpha = alpha;
  data.beta = beta;
  // Every level has its own detail, shifted by the level number so that no two levels hold the
  // same values; only the deepest level's approximation goes into the file.
  for (int16_t i = 0; i < levels; ++i)
    for (int16_t j = 0; j < band_entries(n, i); ++j) data.detail[i][j] = std::sin(0.3 * j + i);
  for (int16_t j = 0; j < band_entries(n, levels - 1); ++j) data.approximation[j] = 1.0 + 0.01 * j;
  return format_coef_file(data);
}

// What a fresh start draws is the same every time, so it is drawn once and copied
// after that: the fuzz target starts the program for every input, and drawing the
// first screen took a tenth of its time.
void draw_first_screen(const AppState& app) {
  struct FirstScreen {
    std::vector<uint8_t> pixels;
    DrawingState drawing;
  };
  static std::optional<FirstScreen> first;
  Machine& m = machine();
  if (first && first->pixels.size() == m.pixels.size()) {
    std::memcpy(m.pixels.data(), first->pixels.data(), m.pixels.size());
    static_cast<DrawingState&>(m) = first->drawing;
    return;
  }
  draw_levels(app);
  first = FirstScreen{m.pixels, m};
}

// Whether the log without its note lines is `sounded`, compared as it is read: it
// runs after every key.
bool sounds_only(std::string_view log, std::string_view sounded) {
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = std::min(log.find('\n', at), log.size() - 1) + 1;
    const std::string_view line = log.substr(at, end - at);
    at = end;
    if (line.starts_with("note ")) continue;
    if (!sounded.starts_with(line)) return false;
    sounded.remove_prefix(line.size());
  }
  return sounded.empty();
}

}  // namespace

// Equal bits, so an unchanged NaN counts as the same value and a change of sign on zero counts as
// a change.
bool same_value(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void take_snapshot(const AppState& app, StateSnapshot& into) {
  into.side = app.side;
  into.signal_length = app.signal_length;
  into.levels = app.levels;
  into.help_page = app.help_page;
  into.top_level = app.top_level;
  into.table_active = app.table_active;
  into.signal_mse = app.signal_mse;
  into.quit_requested = app.quit_requested;
  side_snapshot(app, app.decomposition, into.decomposition);
  side_snapshot(app, app.reconstruction, into.reconstruction);
}

StateSnapshot take_snapshot(const AppState& app) {
  StateSnapshot snapshot;
  take_snapshot(app, snapshot);
  return snapshot;
}

std::string snapshot_difference(const StateSnapshot& a, const StateSnapshot& b) {
  for (const Field& field : fields) {
    if (!field.same(a, b)) return field.name;
  }
  return {};
}

std::string check_invariants(const AppState& app) {
  const int16_t n = app.signal_length;
  const int16_t levels = app.levels;
  // The ranges of levels and signal_length are settled before anything else, because the shift,
  // the loops and the pyramid checks below use them as bounds.
  if (levels < 1 || levels > max_levels) return "levels " + std::to_string(levels) + " outside 1..6";
  if (n < 1 || n > max_samples) return "signal_length " + std::to_string(n) + " outside 1..312";
  // The deepest level needs at least one entry: 100 samples allow 6 levels (100 >> 6 is 1), but 7
  // samples allow only 2 (7 >> 3 is 0).
  if ((n >> levels) < 1) return "signal_length " + std::to_string(n) + " below 2^levels";
  if (app.top_level < 0 || app.top_level > levels) return "top_level " + std::to_string(app.top_level) + " outside 0..levels";
  if (app.help_page < 0 || app.help_page > 2) return "help_page outside 0..2";
  if (app.table_active && app.help_page != 0) return "the table is open over a help page";
  // Only NaN is refused. An infinite error passes, as squares of samples near 1.7e308, which
  // scratch file 7 holds, are beyond a double's range.
  if (std::isnan(app.signal_mse)) return "signal_mse is not a number";
  for (int16_t i = n; i < signal_capacity; ++i) {
    if (app.decomposition.signal[i] != 0.0) return "input entry " + std::to_string(i) + " past the samples is not 0";
  }
  // The list is built in full before the loop starts, so all six checks run even when the first
  // finds a fault. Each must therefore cope with a state another one rejects; the order only
  // decides which fault is reported.
  for (std::string fault : {check_table(app), check_pyramid("decomposition", app.decomposition.pyramid, n, levels),
                            check_pyramid("reconstruction", app.reconstruction.pyramid, n, levels),
                            check_design("decomposition", app.decomposition, FilterUse::analysis),
                            check_design("reconstruction", app.reconstruction, FilterUse::synthesis), check_screen(app)}) {
    if (!fault.empty()) return fault;
  }
  return {};
}

std::string check_step(const StateSnapshot& before, const StateSnapshot& after, uint16_t key, std::string_view key_log) {
  if (sounds_only(key_log, one_beep) || sounds_only(key_log, double_beep)) {
    const std::string changed = snapshot_difference(before, after);
    return changed.empty() ? std::string() : "a refused key changed " + changed;
  }
  const std::string command = command_name(key);
  for (const Field& field : fields) {
    if (field.same(before, after)) continue;
    if (command.empty() || std::strstr(field.owners, (" " + command + " ").c_str()) == nullptr) {
      return std::string(field.name) + " changed without its command";
    }
  }
  if (command == "A" || command == "B") {
    const bool on_reconstruction = before.side == Side::reconstruction;
    const SideValues& was = on_reconstruction ? before.reconstruction : before.decomposition;
    const SideValues& is = on_reconstruction ? after.reconstruction : after.decomposition;
    const SideValues& other_was = on_reconstruction ? before.decomposition : before.reconstruction;
    const SideValues& other_is = on_reconstruction ? after.decomposition : after.reconstruction;
    const double angle = command == "A" ? is.alpha : is.beta;
    const bool changed = !same_value(angle, command == "A" ? was.alpha : was.beta);
    if (changed && !(angle >= -std::numbers::pi && angle <= std::numbers::pi)) return "a typed angle is outside -pi..pi";
    if (!same_value(other_was.alpha, other_is.alpha) || !same_value(other_was.beta, other_is.beta)) {
      return "a typed angle changed the other side";
    }
  }
  return {};
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "wavedemo-keys-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("wavedemo: cannot make a scratch directory");
    std::abort();
  }
  path_ = pattern;
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ >= 0 && inotify_add_watch(watch_, path_.c_str(), changes_watched) < 0) {
    close(watch_);
    watch_ = -1;
  }
}

ScratchDirectory::~ScratchDirectory() {
  if (watch_ >= 0) close(watch_);
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::reset() const {
  // Formatted once: the fuzz target resets the directory for every input.
  static const std::string files[] = {
      signal_text(312, [](int i) { return std::sin(i / 6.0) + 0.25 * std::cos(i / 1.7); }),
      signal_text(64, [](int i) { return i - 32.0; }),
      signal_text(7, [](int i) { return i % 2 == 0 ? 1.0 : -1.0; }),
      coef_text(312, 3, 0.3, 0.7),
      coef_text(100, 6, 10.0, -20.0),  // R takes any angle a file holds
      "312\n1.0\n2.0\nx\n",
      signal_text(16, [](int i) { return i % 2 == 0 ? 1.7e308 : -1.7e308; }),
      "",
  };
  if (watch_ >= 0 ? unchanged_ && !take_events(watch_) : holds_session_files(path_, files)) return;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
  for (std::size_t i = 0; i < std::size(files); ++i) put_text(path_ / std::to_string(i + 1), files[i]);
  std::filesystem::create_directory(path_ / "9");
  if (watch_ >= 0) {
    unchanged_ = inotify_add_watch(watch_, (path_ / "9").c_str(), changes_watched) >= 0;
    take_events(watch_);
  }
}

void start_program(AppState& app) {
  // The framebuffer's storage outlives the reinstall: the fuzz targets start the
  // program for every input, and a fresh block of a quarter megabyte each time
  // cost page faults. Opening graphics clears it.
  std::vector<uint8_t> pixels = std::move(machine().pixels);
  headless_install(adapter_hercules);
  machine().pixels = std::move(pixels);
  app = AppState{};
  if (graphics_setup(app.layout) != 0) {
    std::fprintf(stderr, "wavedemo: no headless screen\n");
    std::abort();
  }
  init_state(app);
  draw_first_screen(app);
  headless_clear_log();
}

std::string run_checked_keys(const ScratchDirectory& directory, std::span<const uint16_t> keys,
                             std::size_t* failed_at, volatile std::size_t* progress) {
  directory.reset();
  AppState app;
  start_program(app);
  // The checks read only what a key sounded.
  headless_brief_texts(true);
  headless_on_queue_empty([] {
    std::fprintf(stderr, "wavedemo: an entry field found the key queue empty\n");
    std::abort();
  });
  for (const uint16_t key : keys) headless_queue_key(key);
  headless_queue_key(key_esc);
  const std::size_t total = keys.size() + 1;
  const auto waiting = [] { return headless_queued() + machine().keys.size(); };
  std::string fault = check_invariants(app);
  if (!fault.empty()) {
    if (failed_at) *failed_at = 0;
    return "at start: " + fault;
  }
  // The state after one key is the state before the next, once the quit request
  // is withdrawn, so each key takes one snapshot.
  thread_local StateSnapshot before, after;
  take_snapshot(app, before);
  while (waiting() > 0) {
    const std::size_t index = total - waiting();
    if (progress) *progress = index;
    const uint16_t key = bioskey(0);
    headless_clear_log();
    handle_key(app, key);
    fault = check_invariants(app);
    if (fault.empty()) {
      take_snapshot(app, after);
      fault = check_step(before, after, key, headless_log());
    }
    app.quit_requested = false;
    after.quit_requested = false;
    std::swap(before, after);
    if (!fault.empty()) {
      if (failed_at) *failed_at = index;
      return fault + " after key " + std::to_string(index) + " " + key_name(key);
    }
  }
  headless_on_queue_empty(nullptr);
  return {};
}

bool memory_leaked() {
#ifdef WAVEDEMO_ASAN
  // The recoverable check returns non-zero on a leak and lets the process go on, so the caller can
  // still report it.
  return __lsan_do_recoverable_leak_check() != 0;
#else
  return false;
#endif
}

std::string key_script_text(std::span<const uint16_t> keys) {
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    text += key_name(keys[i]);
    if (i % 64 == 63) text += '\n';
  }
  return text;
}

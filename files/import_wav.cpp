/*
 * Reads one channel of a WAVE file as doubles, without scaling integers. read_wav_channel walks
 * the chunks until it has both the format and the place of the data, and only then checks the
 * format and computes sample offsets. That order matters: check_format ensures the nonzero block
 * size that the frame count divides by. Samples are then fetched one by one, at offsets that rise
 * with the frame.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "files/byte_order.h"
#include "files/import_formats.h"

namespace {

constexpr uint16_t format_pcm = 1;
constexpr uint16_t format_float = 3;
constexpr uint16_t format_extensible = 0xFFFE;

struct WavFormat {
  uint16_t tag = 0, channels = 0, block_align = 0, bits = 0;
};

// RIFF numbers are little-endian, hence the `false` for big-endian.
uint32_t u32(std::string_view bytes, std::size_t at) { return static_cast<uint32_t>(unsigned_at(bytes, at, 4, false)); }
uint16_t u16(std::string_view bytes, std::size_t at) { return static_cast<uint16_t>(unsigned_at(bytes, at, 2, false)); }

// `chunk`: the chunk's first bytes, as many as it has up to 26, of `size` in all.
bool read_format(std::string_view chunk, uint32_t size, WavFormat& format, std::string& error) {
  // Testing `size` is enough for the reads below: the caller has made sure that `chunk` holds all
  // of it, up to 26 bytes.
  if (size < 16) {
    error = "the format chunk is cut short";
    return false;
  }
  format.tag = u16(chunk, 0);
  format.channels = u16(chunk, 2);
  format.block_align = u16(chunk, 12);
  format.bits = u16(chunk, 14);
  if (format.tag == format_extensible) {
    // The sub-format GUID's first two bytes are the plain format tag.
    if (size < 26) {
      error = "the extensible format chunk is cut short";
      return false;
    }
    // From here on an extensible file is treated like a plain one: sub-format 1 with 16 bits
    // passes as PCM.
    format.tag = u16(chunk, 24);
  }
  return true;
}

bool check_format(const WavFormat& format, std::string& error) {
  const bool integer = format.tag == format_pcm && format.bits >= 8 && format.bits <= 32 && format.bits % 8 == 0;
  const bool floating = format.tag == format_float && (format.bits == 32 || format.bits == 64);
  if (!integer && !floating) {
    error = "samples of format " + std::to_string(format.tag) + " with " + std::to_string(format.bits) +
            " bits are not read: only 8-, 16-, 24- and 32-bit integers and 32- and 64-bit floats";
    return false;
  }
  // Two channels of 16 bits need a block of at least 4 bytes; a larger one is accepted, and its
  // extra bytes are skipped. As bits is at least 8 here, a block size that passes is never zero.
  if (format.channels == 0 || format.block_align < format.channels * (format.bits / 8)) {
    error = "the format chunk's channels and block size do not fit together";
    return false;
  }
  return true;
}

}  // namespace

bool read_wav_channel(ImportInput& input, std::size_t channel, const ValueWindow& window,
                      std::vector<double>& values, std::size_t& total, std::string& error) {
  values.clear();
  total = 0;
  std::string_view bytes;
  if (!input.bytes_at(0, 12, bytes, error)) return false;
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    error = "the RIFF header is cut short or is not a WAVE file's";
    return false;
  }
  // Of a pipe only what has come so far is known.
  const std::uint64_t size = input.size();
  WavFormat format;
  bool have_format = false;
  std::uint64_t data_at = 0, data_size = 0;
  bool have_data = false;
  // The chunks up to the format and the data: those after them are not read.
  for (std::uint64_t at = 12; !(have_format && have_data);) {
    if (!input.bytes_at(at, 8, bytes, error)) return false;
    // Nothing at all where a header would begin is the ordinary end, left to the messages after
    // the loop; 1 to 7 bytes are a header cut short.
    if (bytes.empty()) break;
    if (bytes.size() < 8) {
      error = "a chunk header is cut short at byte " + std::to_string(at);
      return false;
    }
    // Copied, since reading the format chunk replaces what `bytes` views.
    const std::string id(bytes.substr(0, 4));
    const uint32_t chunk_size = u32(bytes, 4);
    at += 8;
    if (size != ImportInput::unknown_size && chunk_size > size - at) {
      error = "the " + printable(id) + " chunk needs " + std::to_string(chunk_size) + " bytes, the file has " +
              std::to_string(size - at) + " left";
      return false;
    }
    if (id == "fmt ") {
      // The format is in its first 26 bytes; the rest is not read.
      const std::size_t wanted = std::min<uint32_t>(chunk_size, 26);
      if (!input.bytes_at(at, wanted, bytes, error)) return false;
      if (bytes.size() < wanted) {
        error = "the fmt  chunk is cut short";
        return false;
      }
      if (!read_format(bytes, chunk_size, format, error)) return false;
      have_format = true;
    } else if (id == "data") {
      // Only the place is noted, so the data may come before the format. A pipe has then passed
      // the samples, and bytes_at refuses to go back for them.
      data_at = at;
      data_size = chunk_size;
      have_data = true;
    }
    at += chunk_size + (chunk_size & 1u);  // chunks are padded to an even size
  }
  if (!have_format || !have_data) {
    error = have_format ? "the file has no data chunk" : "the file has no format chunk";
    return false;
  }
  if (!check_format(format, error)) return false;
  if (channel < 1 || channel > format.channels) {
    error = "there is no channel " + std::to_string(channel) + ", the file has " + std::to_string(format.channels);
    return false;
  }
  const std::size_t sample_bytes = format.bits / 8u;
  // Whole frames only: 10 data bytes in blocks of 4 make 2 frames, and the last 2 bytes are
  // ignored.
  const auto frames = static_cast<std::size_t>(data_size / format.block_align);
  total = frames;
  // Only the frames taken are read: a long recording costs no more than a short one.
  const std::size_t last = window.first >= frames ? frames : window.first + std::min(window.most, frames - window.first);
  for (std::size_t frame = window.first; frame < last; ++frame) {
    // With data at byte 44 and stereo 16-bit samples, frame 2 of channel 2 is at 44 + 2 * 4 + 1 *
    // 2 = 54.
    const std::uint64_t at = data_at + std::uint64_t{frame} * format.block_align + (channel - 1) * sample_bytes;
    if (!input.bytes_at(at, sample_bytes, bytes, error)) return false;
    // A pipe's chunk sizes could not be checked against its length, so data that falls short shows
    // only here.
    if (bytes.size() < sample_bytes) {
      error = "the input ends before sample " + std::to_string(frame + 1);
      return false;
    }
    double value = 0.0;
    if (format.tag == format_float) {
      value = float_at(bytes, 0, sample_bytes, false);
    } else if (sample_bytes == 1) {
      // The cast keeps bytes from 128 up positive where char is signed: 0 becomes -128, 128
      // becomes 0 and 255 becomes 127.
      value = static_cast<double>(static_cast<uint8_t>(bytes[0])) - 128.0;
    } else {
      value = static_cast<double>(signed_at(bytes, 0, sample_bytes, false));
    }
    if (!std::isfinite(value)) {
      error = "sample " + std::to_string(frame + 1) + " is not a finite number";
      return false;
    }
    values.push_back(value);
  }
  // Refuses only a file without a whole frame. A window past the last frame succeeds with no
  // values, and the caller can tell from `total`.
  if (frames == 0) {
    error = "the file holds no samples";
    return false;
  }
  return true;
}

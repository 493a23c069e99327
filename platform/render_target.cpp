/*
 * Aims the machine's drawing at another framebuffer for the lifetime of an object. The constructor
 * saves and swaps, and the destructor undoes it, so the two must stay mirror images.
 */
#include "platform/render_target.h"

#include <cassert>
#include <utility>

#include "platform/machine.h"

DrawingInto::DrawingInto(RenderTarget& target)
    : target_(target), saved_state_(machine()), saved_backend_(machine().backend) {
  Machine& m = machine();
  assert(target.pixels.size() ==
         static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height));
  // Swapping copies no pixels, but the target holds the screen's until the end, so its frame() is
  // not the drawing meanwhile.
  std::swap(m.pixels, target.pixels);
  std::swap(m.width, target.width);
  std::swap(m.height, target.height);
  static_cast<DrawingState&>(m) = DrawingState{};
  m.viewport = m.clip = {0, 0, m.width - 1, m.height - 1};
  m.fill_colour = drawing_colour;
  m.backend = nullptr;
  std::swap(m.text_watches, m.target_text_watches);
}

DrawingInto::~DrawingInto() {
  Machine& m = machine();
  std::swap(m.pixels, target_.pixels);
  std::swap(m.width, target_.width);
  std::swap(m.height, target_.height);
  static_cast<DrawingState&>(m) = saved_state_;
  m.backend = saved_backend_;
  std::swap(m.text_watches, m.target_text_watches);
}

// The BIOS keyboard: key words from the machine's queue, which the backend fills.
#include "platform/graphics.h"
#include "platform/machine.h"

namespace {

// Blocks in the backend until a key is queued; a key the frame feeds comes first.
void wait_for_key(Machine& m) {
  while (m.keys.empty()) {
    if (machine_take_fed_key()) return;
    machine_present();
    m.backend->pump_input(true);
  }
}

uint16_t take_key(Machine& m) {
  wait_for_key(m);
  const uint16_t key = m.keys.front();
  m.keys.pop_front();
  ++m.keys_taken;
  m.backend->key_taken(key);
  return key;
}

// Only the command loop polls: here the last command has ended.
void run_idle_hook(Machine& m) {
  if (!m.idle_hook || (m.keys_taken_at_idle == m.keys_taken && !m.idle_hook_wanted)) return;
  m.keys_taken_at_idle = m.keys_taken;
  m.idle_hook_wanted = false;
  m.idle_hook();
}

}  // namespace

uint16_t bioskey(int16_t command) {
  Machine& m = machine();
  if (command != 0) {
    if (m.keys.empty()) {
      m.keys_taken_at_poll = m.keys_taken;
      run_idle_hook(m);
    }
    if (m.keys.empty() && !machine_take_fed_key()) m.backend->pump_input(false);
    // The program polls without pause; with nothing queued it can only wait.
    if (m.keys.empty()) {
      machine_present();
      m.backend->pump_input(true);
    }
    return m.keys.empty() ? 0 : m.keys.front();
  }
  return take_key(m);
}

int getch() {
  Machine& m = machine();
  if (m.pending_scan >= 0) {
    const int scan = m.pending_scan;
    m.pending_scan = -1;
    return scan;
  }
  if (m.getch_hook) m.getch_hook();
  const uint16_t key = take_key(m);
  const int ch = key & 0xFF;
  if (ch == 0) m.pending_scan = key >> 8;
  return ch;
}

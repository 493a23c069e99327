#pragma once
// The headless backend: keys from a queue, virtual time, an event log and a
// readable framebuffer. Tests and wavedemo-play drive the program through it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/png_file.h"

// Makes the headless backend the machine's backend and resets the machine
// (graphics closed, queue and log empty, virtual clock at 0).
void headless_install(int16_t adapter);

void headless_queue_key(uint16_t key);
void headless_queue_text(const std::string& text);  // printable characters as keys
// Saved when reached in the queue; with view_png_path also the last view presented.
void headless_queue_shot(const std::string& png_path, const std::string& view_png_path = {});
std::size_t headless_queued();  // keys and shots not yet reached

// Called when the program asks for a key and the queue is empty; it may queue
// more. When the queue is still empty after it, the script has ended: "end-of-script"
// is logged and the program ends with status 3.
void headless_on_queue_empty(std::function<void()> handler);

void headless_fail_initgraph(bool fail);
void headless_fail_image_alloc(bool fail);

// The event log: kept in memory unless told not to, and written to `sink` as it
// happens when one is set.
void headless_set_log_sink(std::FILE* sink);
void headless_keep_log(bool keep);
// Brief, a text drawn is logged as the word "text" alone: for a driver that reads
// what the keys sounded and never what they drew, formatting every text cost it a
// tenth of its time. Off again at headless_install.
void headless_brief_texts(bool brief);
const std::string& headless_log();
void headless_clear_log();
// A line of the front end's own in the log, between the program's events; the
// second form writes WORD "TEXT", quoted as notes are.
void headless_log_event(const std::string& line);
void headless_log_text(const std::string& word, const std::string& text);
uint64_t headless_clock_ms();

// Called with the path of a shot from the queue that could not be saved.
void headless_on_shot_failure(std::function<void(const std::string&)> handler);
// Called as the program ends, after "exit STATUS" is logged and the sink flushed;
// returns the status the process ends with.
void headless_on_exit(std::function<int(int)> handler);

// The whole screen, Hercules margins included: 0 black, 15 white.
int headless_screen_width();
int headless_screen_height();
uint8_t headless_pixel(int x, int y);
bool headless_save_png(const std::string& path, ScreenInk ink = ScreenInk::screen);
// The last view presented (present_view); false when there was none.
bool headless_save_view_png(const std::string& path, ScreenInk ink = ScreenInk::screen);

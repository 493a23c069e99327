#pragma once
// The graphics, keyboard, sound and clock services the program draws and reads
// keys through. The machine layer in platform/ implements them; the program never
// knows which backend presents the screen.
#include <cstdint>

enum : int16_t {
  adapter_detect = 0,
  adapter_cga = 1,
  adapter_ega_mono = 5,
  adapter_hercules = 7,
  adapter_vga = 9,
};

enum : int16_t { fill_empty = 0, fill_solid = 1 };
enum : int16_t { colour_white = 15 };
enum : int16_t { font_bitmap = 0, font_small = 2 };
enum : int16_t { direction_horizontal = 0 };
enum : int16_t { size_user = 0 };
enum : int16_t { justify_left = 0, justify_right = 2, justify_top = 2 };
enum : int16_t { put_copy = 0 };
enum : int16_t { graphics_ok = 0 };

void detectgraph(int16_t* driver, int16_t* mode);
void initgraph(int16_t* driver, int16_t* mode, const char* path);
int16_t graphresult();
const char* grapherrormsg(int16_t code);
int16_t getmaxy();
void setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip);
void clearviewport();
// A rectangle in viewport coordinates, both corners included.
struct ViewRect {
  int16_t left, top, right, bottom;
};
// clearviewport for a caller that clears the kept rectangles itself before anything
// reads them: the pixels end the same, and only the rest is cleared now.
void clearviewport_except(const ViewRect* kept, int count);
void closegraph();

void setfillstyle(int16_t pattern, int16_t colour);
void bar(int16_t left, int16_t top, int16_t right, int16_t bottom);
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom);
// Adjacent bars of one width on one base line, bar i from column left + i * width
// up (or down) to row tops[i]: the same pixels as a bar call for each, drawn at once.
void bars(int16_t left, int16_t base, int16_t width, const int16_t* tops, int16_t count);

void settextstyle(int16_t font, int16_t direction, int16_t size);
void setusercharsize(int16_t mult_x, int16_t div_x, int16_t mult_y, int16_t div_y);
void settextjustify(int16_t horizontal, int16_t vertical);
void outtextxy(int16_t x, int16_t y, const char* text);
int16_t textwidth(const char* text);

// Screen rectangles saved to and restored from image buffers.
uint32_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom);
void* image_alloc(uint32_t size);  // nullptr when memory is short
void image_free(void* buffer);
void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* buffer);
void putimage(int16_t left, int16_t top, const void* buffer, int16_t op);

// Key word: scan code * 256 + character code. bioskey(1) is non-zero when a key
// waits (the key stays queued); bioskey(0) waits for a key and takes it.
uint16_t bioskey(int16_t command);
// One character, no echo; a key without a character code gives 0, then its scan code.
int getch();

void sound(uint16_t hertz);
void nosound();
void delay(uint16_t milliseconds);
// Says in one line, beside the screen, why a key or a value was refused; the
// screen itself stays as it is.
void note(const char* text);

// Ends the program with this status, through the machine so that it can record it.
[[noreturn]] void machine_exit(int status);

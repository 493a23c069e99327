#pragma once
#include <cstdint>

#include "display/panel_fields.h"
#include "state/screen_layout.h"

// What the editor draws, for whoever reads the screen: the prompt below the
// field, the pitch of its characters and the cursor's length under the next one.
inline constexpr const char* entry_prompt = "PRESS ESC TO CANCEL ENTRY";
inline constexpr int16_t field_pitch = 8;
inline constexpr int16_t cursor_length = 7;

// Reads a value typed into a panel field; returns the number of characters
// entered (0 after Esc or Enter on an empty field). buffer holds width + 1 bytes.
uint8_t edit_field(const ScreenLayout& layout, int16_t x, int16_t y, char* buffer, int16_t width);
// The field at its place in the panel, as wide as the field.
uint8_t edit_panel_field(const ScreenLayout& layout, const PanelField& field, char* buffer);
void show_message(const ScreenLayout& layout, int16_t x, int16_t y, const char* text);
void beep();

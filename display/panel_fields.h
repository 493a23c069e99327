#pragma once
// Every place of the panel, named once: the panel, the parameter commands and the
// file commands draw and take their values here. A row is an index into the
// layout's panel_row; a width is the number of characters the line editor takes.
#include <cstdint>

struct PanelField {
  int16_t x;
  int16_t row;
  int16_t width = 0;  // 0: a value that is only drawn
};

inline constexpr int16_t file_name_width = 14;

inline constexpr int16_t panel_left = 328;  // labels, help pages, prompts and messages
inline constexpr PanelField title_field{128, 0};
inline constexpr PanelField input_name_field{384, 1, file_name_width};      // SIG. IN:, I
inline constexpr PanelField output_name_field{392, 1, file_name_width};     // SIG. OUT:, O
inline constexpr PanelField length_field{384, 2};
inline constexpr PanelField coef_out_name_field{392, 3, file_name_width};   // COF. OUT:, W
inline constexpr PanelField coef_in_name_field{384, 3, file_name_width};    // COF. IN:, R
inline constexpr PanelField alpha_field{376, 4, 15};
inline constexpr PanelField beta_field{368, 5, 15};
inline constexpr PanelField levels_field{384, 6, 1};
inline constexpr PanelField mse_label_field{424, 6};
inline constexpr PanelField mse_field{504, 6};
// P's prompt covers the error figure's label; its digit goes behind "TOP".
inline constexpr PanelField prune_prompt_field{424, 6};
inline constexpr PanelField prune_field{550, 6, 1};
inline constexpr PanelField message_field{panel_left, 7};  // the editor's prompt, file problems
inline constexpr int16_t coefficient_label_x = 512;  // rows 0 to 5, a: to f:
inline constexpr int16_t coefficient_value_x = 528;

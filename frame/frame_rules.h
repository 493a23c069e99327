#pragma once
// The one table of the frame's rules: everything around the emulated screen that
// the window and the page share. The backends get their part as a FrameSetup;
// the page gets all of it from the module as JSON (frame_rules_json) and keeps
// no number of its own.
#include <span>
#include <string>
#include <string_view>

#include "platform/adapter_names.h"
#include "platform/frame_setup.h"

// What a frame key does.
enum class FrameCommand { toggle_view, lab_line, turn_view_page };

struct FrameKeyRule {
  std::string_view key;  // its key-script name
  FrameCommand command;
  std::string_view label;  // what it does, in words for the page
  // A frame key only while the view is shown; otherwise the program's.
  bool with_view = false;
};

struct FrameRules {
  FrameSetup setup;
  // The frame's keys: taken before the program sees them, never typed.
  std::span<const FrameKeyRule> frame_keys;
  // The keys the page shows as buttons for touch screens, by key-script name.
  std::span<const std::string_view> page_keys;
  std::span<const AdapterName> adapters;
};

const FrameRules& frame_rules();

// The name of the n-th picture saved, from 1: WAVE0001.PNG.
std::string picture_name(int n);

// The rules for the page: one JSON object (see frame_rules_json.cpp).
std::string frame_rules_json();

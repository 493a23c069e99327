#include "frame/lab_step.h"

#include "platform/backend.h"
#include "platform/machine.h"

LabOutcome frame_run_lab(Frame& frame, const ScriptStep& step) {
  const LabOutcome outcome = run_lab_step(step.lab, frame.waiting);
  if (outcome.common_scale) {
    frame.view_settings.common_scale = *outcome.common_scale;
    if (frame.view && frame.waiting) frame.view(*frame.waiting);
  }
  if (outcome.done) machine().backend->script_step_typed("{lab " + step.lab + "}", outcome.keys.size());
  for (const uint16_t key : outcome.keys) machine_feed_key(key);
  frame_strip(std::string(lab_prompt) + outcome.message);
  frame.lab_line.message_shown = !outcome.message.empty();
  if (frame.hooks.lab_ran) frame.hooks.lab_ran(step, outcome);
  return outcome;
}

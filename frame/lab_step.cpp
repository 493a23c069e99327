/*
 * Runs a lab command against the state the program waits in, then applies its outcome: view
 * settings first, then keys, strip and hooks. For a foreign command the keeper is asked before a
 * file is written and told afterwards.
 */
#include "frame/lab_step.h"

#include "files/name_resolve.h"
#include "platform/backend.h"
#include "platform/machine.h"

LabOutcome frame_run_lab(Frame& frame, const ScriptStep& step, bool foreign) {
  std::optional<KeeperRefusal> kept;
  LabMayWrite may_write;
  if (foreign)
    may_write = [&](const std::string& name, std::string_view text) -> std::optional<std::string> {
      std::string path;
      kept = keeper_refuses(frame.keeper, name, text, path);
      if (!kept) return std::nullopt;
      return kept->message;
    };
  const LabOutcome outcome = run_lab_step(step.lab, frame.waiting, may_write);
  // Recorded under the resolved path, so that a later step of the lesson may write the same file
  // again.
  if (foreign)
    for (const LabFile& file : outcome.files) keeper_wrote(frame.keeper, resolve_name(file.name), file.text);
  if (outcome.common_scale || outcome.map_property) {
    if (outcome.common_scale) frame.view_settings.common_scale = *outcome.common_scale;
    if (outcome.map_property) frame.view_settings.map_property = *outcome.map_property;
    // The new settings do not touch the program's state, so the view is redrawn from the state
    // already held.
    if (frame.view && frame.waiting) frame.view(*frame.waiting);
  }
  if (outcome.done) machine().backend->script_step_typed("{lab " + step.lab + "}", outcome.keys.size());
  for (const uint16_t key : outcome.keys) machine_feed_key(key);
  frame_strip(std::string(lab_prompt) + outcome.message);
  frame.lab_line.message_shown = !outcome.message.empty();
  // A refusal over a wrong name does not reach this hook.
  if (kept && kept->users_file && frame.hooks.kept) frame.hooks.kept(step, *kept);
  if (frame.hooks.lab_ran) frame.hooks.lab_ran(step, outcome);
  return outcome;
}

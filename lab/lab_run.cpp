/*
 * Takes a command through parsing, planning, permission and writing, in that order, and stops at
 * the first that fails, with the reason as the message and done still false. run_lab_step first
 * makes sure that the program is between two commands, the state that the plan's keys are worked
 * out from.
 */
#include "lab/lab_run.h"

#include "lab/lab_command.h"
#include "lab/lab_plan.h"
#include "platform/machine.h"

LabOutcome run_lab_command(std::string_view text, const AppState& app, const LabMayWrite& may_write) {
  LabOutcome out;
  LabError error;
  const std::optional<LabCommand> command = parse_lab_command(text, error);
  if (!command) {
    // The user's own words stay as typed: names in a formula tell n from N.
    out.message = error.column > 0 ? "COLUMN " + std::to_string(error.column) + ": " + error.message : error.message;
    return out;
  }
  const LabPlan plan = plan_lab_command(*command, app);
  if (!plan.error.empty()) {
    out.message = plan.error;
    return out;
  }
  // Every file is asked about before the first is written, so one refusal leaves the folder
  // untouched. An empty may_write asks nothing.
  if (may_write)
    for (const LabFile& file : plan.files)
      if (std::optional<std::string> refused = may_write(file.name, file.text)) {
        out.message = std::move(*refused);
        return out;
      }
  // On failure the message is already filled in by the call.
  if (!write_lab_files(plan, out.message)) return out;
  out.done = true;
  out.files = plan.files;
  out.keys = plan.keys;
  out.common_scale = plan.common_scale;
  out.map_property = plan.map_property;
  out.message = plan.note;
  return out;
}

LabOutcome run_lab_step(std::string_view text, const AppState* waiting, const LabMayWrite& may_write) {
  // The null test comes first and also guards the dereference below.
  if (!waiting || !machine_between_commands()) {
    LabOutcome out;
    out.message = "A LAB COMMAND WAITS FOR THE PROGRAM'S NEXT COMMAND: FINISH THE ENTRY FIRST";
    return out;
  }
  return run_lab_command(text, *waiting, may_write);
}

#include "app/framework/command_target.h"

namespace korva::ui {

bool CommandTarget::RunCommand(int id) const {
  const auto it = commands_.find(id);
  if (it == commands_.end()) return false;
  // A copy: the handler may replace the map's entries (or destroy the target).
  const auto handler = it->second;
  handler();
  return true;
}

bool CommandTarget::RunUpdate(CmdUI& cmd) const {
  const auto it = updates_.find(cmd.id);
  if (it == updates_.end()) return false;
  it->second(cmd);
  return true;
}

void CommandTarget::OnRange(int first, int last, const std::function<void(int)>& handler) {
  for (int id = first; id <= last; ++id) commands_[id] = [handler, id] { handler(id); };
}

void CommandTarget::OnUpdateUIRange(int first, int last, const std::function<void(CmdUI&)>& handler) {
  for (int id = first; id <= last; ++id) updates_[id] = handler;
}

bool RouteCommand(const CommandChain& chain, int id) {
  for (const CommandTarget* target : chain) {
    if (target != nullptr && target->RunCommand(id)) return true;
  }
  return false;
}

CmdUI RouteUpdate(const CommandChain& chain, int id) {
  CmdUI cmd;
  cmd.id = id;
  bool updated = false;
  for (const CommandTarget* target : chain) {
    if (target == nullptr) continue;
    cmd.continueRouting = false;
    if (target->RunUpdate(cmd)) {
      updated = true;
      if (!cmd.continueRouting) return cmd;
    }
  }
  if (!updated) {
    bool handled = false;
    for (const CommandTarget* target : chain) handled = handled || (target != nullptr && target->HasCommand(id));
    cmd.enabled = handled;
  }
  return cmd;
}

}  // namespace korva::ui

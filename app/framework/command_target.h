// Command handling as the program's windows share it: every object that can
// handle commands (views, documents, frames, the application) keeps a map of
// command handlers and update handlers by command id. A command goes along a
// chain of such targets, and the first that has a handler runs it.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

namespace korva::ui {

// What an update handler sets for one command: enabled, check or radio mark.
struct CmdUI {
  int id = 0;
  bool enabled = true;
  bool checked = false;
  bool radio = false;            // the mark is a radio mark
  bool continueRouting = false;  // let further targets' update handlers run too

  void Enable(bool on = true) { enabled = on; }
  void SetCheck(bool on = true) { checked = on; }
  void SetRadio(bool on = true) {
    checked = on;
    radio = true;
  }
  void ContinueRouting() { continueRouting = true; }
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  bool HasCommand(int id) const { return commands_.count(id) != 0; }
  bool HasUpdate(int id) const { return updates_.count(id) != 0; }
  // Runs the command handler; false when there is none.
  bool RunCommand(int id) const;
  // Runs the update handler; false when there is none.
  bool RunUpdate(CmdUI& cmd) const;

 protected:
  void On(int id, std::function<void()> handler) { commands_[id] = std::move(handler); }
  void OnRange(int first, int last, const std::function<void(int)>& handler);
  void OnUpdateUI(int id, std::function<void(CmdUI&)> handler) { updates_[id] = std::move(handler); }
  void OnUpdateUIRange(int first, int last, const std::function<void(CmdUI&)>& handler);

 private:
  std::unordered_map<int, std::function<void()>> commands_;
  std::unordered_map<int, std::function<void(CmdUI&)>> updates_;
};

using CommandChain = std::vector<const CommandTarget*>;

// Runs a command on the first target of the chain that handles it.
bool RouteCommand(const CommandChain& chain, int id);

// Asks the chain for a command's state: the first update handler decides
// (and any after it while they ask to continue); without one, the command is
// enabled exactly when some target handles it.
CmdUI RouteUpdate(const CommandChain& chain, int id);

}  // namespace korva::ui

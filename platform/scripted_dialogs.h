// A dialog provider for tests: modal dialogs are driven by a script (set
// texts, click buttons); modeless ones stay "on the screen" until
// destroyed, and every text a control showed is kept.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace korva {

class ScriptedDialogProvider : public DialogProvider {
 public:
  // Runs on each modal dialog after its initialisation. A dialog the script
  // leaves open is cancelled (IDCANCEL clicked).
  using Script = std::function<void(Dialog&)>;

  struct Shown {
    int template_id = 0;
    bool modal = false;
    std::map<int, std::string> texts;  // control texts when it ended or was destroyed
    std::map<int, bool> checked;
    std::map<int, bool> enabled;
    std::map<int, std::vector<std::string>> text_history;  // every text set while shown
    INT_PTR result = 0;
  };

  explicit ScriptedDialogProvider(Script script = {});  // installs itself
  ~ScriptedDialogProvider() override;                  // restores the previous provider

  void setScript(Script script);
  std::vector<Shown> shown() const;
  int openModeless() const;

  INT_PTR runModal(Dialog& dialog) override;
  bool showModeless(Dialog& dialog) override;
  void destroy(Dialog& dialog) override;

 private:
  void snapshot(Dialog& dialog, Shown& into);

  mutable std::mutex mutex_;
  Script script_;
  std::vector<Shown> shown_;
  std::map<Dialog*, std::size_t> open_;  // modeless dialog -> index in shown_
  DialogProvider* previous_;
};

}  // namespace korva

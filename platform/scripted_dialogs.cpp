#include "platform/scripted_dialogs.h"

#include "platform/message_box.h"

namespace korva {

ScriptedDialogProvider::ScriptedDialogProvider(Script script)
    : script_(std::move(script)), previous_(SetDialogProvider(this)) {}

ScriptedDialogProvider::~ScriptedDialogProvider() { SetDialogProvider(previous_); }

void ScriptedDialogProvider::setScript(Script script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

std::vector<ScriptedDialogProvider::Shown> ScriptedDialogProvider::shown() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

int ScriptedDialogProvider::openModeless() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(open_.size());
}

void ScriptedDialogProvider::snapshot(Dialog& dialog, Shown& into) {
  for (const auto& t : dialog.dialogTemplate().controls) {
    if (t.id < 0) continue;
    into.texts[t.id] = dialog.text(t.id);
    into.checked[t.id] = dialog.checked(t.id);
    into.enabled[t.id] = dialog.controlEnabled(t.id);
  }
}

INT_PTR ScriptedDialogProvider::runModal(Dialog& dialog) {
  Script script;
  {
    std::lock_guard lock(mutex_);
    script = script_;
  }
  if (script) script(dialog);
  if (!dialog.ended()) dialog.click(IDCANCEL);
  if (!dialog.ended()) dialog.end(IDCANCEL);
  Shown s;
  s.template_id = dialog.dialogTemplate().id;
  s.modal = true;
  s.result = dialog.result();
  snapshot(dialog, s);
  std::lock_guard lock(mutex_);
  shown_.push_back(std::move(s));
  return dialog.result();
}

bool ScriptedDialogProvider::showModeless(Dialog& dialog) {
  std::lock_guard lock(mutex_);
  Shown s;
  s.template_id = dialog.dialogTemplate().id;
  for (const auto& t : dialog.dialogTemplate().controls) {
    if (t.id >= 0) s.text_history[t.id].push_back(dialog.text(t.id));
  }
  shown_.push_back(std::move(s));
  const std::size_t index = shown_.size() - 1;
  open_[&dialog] = index;
  dialog.on_changed = [this, &dialog, index](int id) {
    std::lock_guard inner(mutex_);
    auto& history = shown_[index].text_history[id];
    const std::string now = dialog.text(id);
    if (history.empty() || history.back() != now) history.push_back(now);
  };
  return true;
}

void ScriptedDialogProvider::destroy(Dialog& dialog) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(&dialog);
  if (it == open_.end()) return;
  dialog.on_changed = nullptr;
  snapshot(dialog, shown_[it->second]);
  open_.erase(it);
}

}  // namespace korva

#include "app/shell/command_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

#include "app/shell/command_strings.h"
#include "app/shell/menus.h"
#include "app/shell/toolbar_icons.h"

namespace korva::ui {

CommandActions::CommandActions(QWidget* owner, ChainSource chain)
    : QObject(owner), owner_(owner), chain_(std::move(chain)) {}

QAction* CommandActions::Get(int id) {
  if (const auto it = actions_.find(id); it != actions_.end()) return it->second;
  auto* action = new QAction(owner_);
  action->setData(id);
  action->setIcon(ToolbarIcon(id));
  action->setIconVisibleInMenu(false);
  action->setStatusTip(QString::fromStdString(CommandPrompt(id)));
  const std::string tip = CommandToolTip(id);
  if (!tip.empty()) action->setToolTip(QString::fromStdString(tip));
  QList<QKeySequence> keys;
  for (const Accelerator& a : Accelerators()) {
    if (a.id == id) keys << QKeySequence(QString::fromLatin1(a.key));
  }
  if (!keys.isEmpty()) {
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
  }
  owner_->addAction(action);
  connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
  actions_.emplace(id, action);
  return action;
}

void CommandActions::SetMenuText(int id, const char* text) {
  QAction* action = Get(id);
  if (action->text().isEmpty()) action->setText(QCoreApplication::translate("Menu", text));
}

bool CommandActions::Execute(int id) {
  const bool handled = RouteCommand(chain_(), id);
  // The handler may have closed the main window's last user of `this`;
  // the state is refreshed while the action still exists.
  if (actions_.count(id)) Update(id);
  return handled;
}

CmdUI CommandActions::State(int id) const { return RouteUpdate(chain_(), id); }

void CommandActions::Update(int id) {
  QAction* action = Get(id);
  const CmdUI cmd = State(id);
  if (cmd.checked || cmd.radio) action->setCheckable(true);
  if (cmd.radio && action->actionGroup() == nullptr) {
    // A group of its own makes the menu draw a radio mark.
    auto* group = new QActionGroup(action);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    group->addAction(action);
  }
  action->setEnabled(cmd.enabled);
  if (action->isCheckable()) action->setChecked(cmd.checked);
}

void CommandActions::UpdateMenu(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    bool ok = false;
    const int id = action->data().toInt(&ok);
    if (ok && id != 0 && actions_.count(id)) Update(id);
  }
}

void CommandActions::UpdateAll() {
  for (const auto& [id, action] : actions_) Update(id);
}

}  // namespace korva::ui

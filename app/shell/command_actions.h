// One QAction per command id, shared by the menus, the toolbars and the
// accelerators. Triggering an action routes its command; an update asks the
// routing chain for the action's state.
#pragma once

#include <QObject>

#include <functional>
#include <map>

#include "app/framework/command_target.h"

class QAction;
class QMenu;
class QWidget;

namespace korva::ui {

class CommandActions : public QObject {
  Q_OBJECT

 public:
  using ChainSource = std::function<CommandChain()>;

  // Actions are added to `owner` so that their shortcuts work everywhere in it.
  CommandActions(QWidget* owner, ChainSource chain);

  // The action of `id`, made on first use with its prompt, tooltip, icon and
  // accelerators.
  QAction* Get(int id);
  // Sets the text an action shows in menus (the first menu naming it wins).
  void SetMenuText(int id, const char* text);

  // Runs the command through the chain; false when nobody handled it.
  bool Execute(int id);
  // The state update handlers give the command now.
  CmdUI State(int id) const;
  void Update(int id);
  void UpdateMenu(QMenu* menu);
  void UpdateAll();

 private:
  QWidget* owner_;
  ChainSource chain_;
  std::map<int, QAction*> actions_;
};

}  // namespace korva::ui

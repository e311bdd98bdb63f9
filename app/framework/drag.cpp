#include "app/framework/drag.h"

#include <utility>

namespace korva::ui {

namespace {
DragHook g_hook;
}  // namespace

DragHook SetDragHook(DragHook hook) { return std::exchange(g_hook, std::move(hook)); }

Qt::DropAction RunDrag(QDrag& drag, Qt::DropActions actions, Qt::DropAction proposed) {
  if (g_hook) return g_hook(drag, actions, proposed);
  return drag.exec(actions, proposed);
}

}  // namespace korva::ui

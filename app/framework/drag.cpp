#include "app/framework/drag.h"

#include <utility>

namespace korva::ui {

namespace {
DragHook g_dragHook;
}  // namespace

DragHook SetDragHook(DragHook hook) { return std::exchange(g_dragHook, std::move(hook)); }

Qt::DropAction RunDrag(QDrag& drag, Qt::DropActions actions, Qt::DropAction proposed) {
  if (g_dragHook) return g_dragHook(drag, actions, proposed);
  return drag.exec(actions, proposed);
}

}  // namespace korva::ui

// Running a drag: QDrag::exec, or a test's hook that answers in its place
// (a drag needs a real pointer and a display).
#pragma once

#include <QDrag>

#include <functional>

namespace korva::ui {

using DragHook = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions actions, Qt::DropAction proposed)>;

// Installs a hook (empty: none); returns the previous one.
DragHook SetDragHook(DragHook hook);

// Runs the drag until it is dropped or given up; the action the target chose.
Qt::DropAction RunDrag(QDrag& drag, Qt::DropActions actions, Qt::DropAction proposed);

}  // namespace korva::ui

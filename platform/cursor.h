// The wait and arrow cursors the libraries show around long work. Silent
// unless the program installs a hook (korva32 sets Qt's override cursor).
#pragma once

#include <functional>

namespace korva {

enum class CursorShape { Arrow, Wait };

void ShowCursorShape(CursorShape shape);
inline void ShowWaitCursor() { ShowCursorShape(CursorShape::Wait); }
inline void ShowArrowCursor() { ShowCursorShape(CursorShape::Arrow); }

using CursorHook = std::function<void(CursorShape)>;
// Installs a hook (empty: silent); returns the previous one.
CursorHook SetCursorHook(CursorHook hook);

}  // namespace korva

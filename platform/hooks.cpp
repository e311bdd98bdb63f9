// Cursor and beep hooks: one slot each, shared by every library.
#include <mutex>
#include <utility>

#include "platform/beep.h"
#include "platform/cursor.h"

namespace {

std::mutex g_mutex;
korva::CursorHook g_cursor;
korva::BeepHook g_beep;

}  // namespace

namespace korva {

void ShowCursorShape(CursorShape shape) {
  CursorHook hook;
  {
    std::lock_guard lock(g_mutex);
    hook = g_cursor;
  }
  if (hook) hook(shape);
}

CursorHook SetCursorHook(CursorHook hook) {
  std::lock_guard lock(g_mutex);
  return std::exchange(g_cursor, std::move(hook));
}

BeepHook SetBeepHook(BeepHook hook) {
  std::lock_guard lock(g_mutex);
  return std::exchange(g_beep, std::move(hook));
}

}  // namespace korva

BOOL Beep(DWORD frequency, DWORD duration_ms) {
  korva::BeepHook hook;
  {
    std::lock_guard lock(g_mutex);
    hook = g_beep;
  }
  if (hook) hook(frequency, duration_ms);
  return TRUE;
}

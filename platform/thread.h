// Worker threads with a priority. Raising a thread above normal needs rights
// the program may not have; the thread then simply runs at normal priority.
#pragma once

#include <functional>
#include <thread>

namespace korva {

enum class ThreadPriority { Normal, AboveNormal, TimeCritical };

// Starts `body` on a new thread at once, at the priority where it can.
std::thread BeginThread(std::function<void()> body, ThreadPriority priority);

}  // namespace korva

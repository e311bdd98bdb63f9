// Widening in several steps; each step's DIB goes as soon as the next has run.
#include "korva/dib.h"
#include "libdib/report.h"

namespace {

HDIB Chain(HDIB dib, const char* no_dib, std::initializer_list<HDIB (*)(HDIB)> steps) {
  if (dib == nullptr) {
    korva::dib::Report(no_dib);
    return nullptr;
  }
  HDIB current = dib;
  for (auto step : steps) {
    HDIB next = step(current);
    if (current != dib) GlobalFree(current);
    if (next == nullptr) return nullptr;
    current = next;
  }
  return current;
}

}  // namespace

extern "C" {

HDIB DIB1To8(HDIB dib) { return Chain(dib, "DIB1To8: Keine DIB vorhanden!", {DIB1To4, DIB4To8}); }

HDIB DIB1To24(HDIB dib) { return Chain(dib, "DIB1To24: Keine DIB vorhanden!", {DIB1To4, DIB4To8, DIB8To24}); }

HDIB DIB4To24(HDIB dib) { return Chain(dib, "DIB4To24: Keine DIB vorhanden!", {DIB4To8, DIB8To24}); }

}  // extern "C"

// What korva send and korva receive share: the mode names, the port to the
// converter, Ctrl+C, and a progress line on standard error.
#pragma once

#include <optional>
#include <string>

#include "cli/arguments.h"

namespace korva::cli {

inline constexpr int kInterrupted = 130;  // stopped by Ctrl+C (or SIGTERM)

// Which modes --mode takes: the converter box's eleven, or also those only
// the SSTV modem of the software converter has.
enum class ModeChoice { Box, Any };

// "--mode M1|M2|S1|S2|DX|W120|W180|BW8|BW16|BW32|BW64", with ModeChoice::Any
// also "R36|R72|PD50|PD90|PD120|PD160|PD180|PD240|PD290", as a mode index.
int TakeMode(Arguments& arguments, ModeChoice choice = ModeChoice::Box);
// The same where the mode may be left out.
std::optional<int> TakeOptionalMode(Arguments& arguments, ModeChoice choice = ModeChoice::Box);

// The converter's port from "--port COMn" or "--device PATH"; without
// either, the program's own port from its settings. Throws UsageError when
// there is none.
std::string TakePortName(Arguments& arguments);

// Opens the port and sets it up for the converter; false, with a message,
// when it cannot.
bool OpenConverterPort(const std::string& name);

// From now on Ctrl+C and SIGTERM only set StopRequested().
void CatchStopSignals();
bool StopRequested();

// Rewrites one status line on standard error.
class ProgressLine {
 public:
  void Show(const std::string& text);
  // Ends the line, if one was shown.
  void Finish();

 private:
  std::string shown_;
};

// Sleeps one tick of the command's poll loop.
void Tick();

}  // namespace korva::cli

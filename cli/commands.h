// The subcommands of korva. Each lives in its own file; main lists them.
#pragma once

#include "cli/arguments.h"

namespace korva::cli {

struct Command {
  const char* name;
  const char* usage;    // after "korva "
  const char* summary;  // one line for the overview
  const char* details;  // shown by "korva NAME --help"
  int (*run)(Arguments& arguments);  // exit code; throws UsageError
};

int RunFrame(Arguments& arguments);
int RunConvert(Arguments& arguments);
int RunInfo(Arguments& arguments);
int RunSend(Arguments& arguments);
int RunReceive(Arguments& arguments);
int RunEncode(Arguments& arguments);
int RunDecode(Arguments& arguments);

// Exit codes.
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;

}  // namespace korva::cli

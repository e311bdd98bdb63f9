// --help and --version of the three programs: on standard output, exit code
// 0, and no display needed (the man pages are made from them at build time).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Output {
  int exit_code;
  std::string out;
};

Output RunProgram(const std::string& command) {
  Output result{-1, {}};
  // Without a display, as a build machine runs them.
  FILE* pipe = ::popen(("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

TEST(ProgramInfo, HelpAndVersionOnStandardOutputWithoutADisplay) {
  for (const std::string program : {"korva32", "korva", "korva-converter"}) {
    SCOPED_TRACE(program);
    const std::string path = KORVA_BINARY_DIR "/bin/" + program;
    if (!std::filesystem::exists(path)) continue;  // korva32 is not built without the windows

    const Output version = RunProgram(path + " --version");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, program + " (KORVA32) " KORVA_VERSION "\n");

    const Output help = RunProgram(path + " --help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("sage: " + program), std::string::npos) << help.out;
  }
}

}  // namespace

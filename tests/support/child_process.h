// A program run by a test: standard output and error go to files (or the
// first line of standard output is read back), with a deadline to wait for.
#pragma once

#include <string>
#include <vector>

namespace korva::test {

class ChildProcess {
 public:
  // Starts `argv` (argv[0] a path). With `first_line`, standard output is a
  // pipe whose first line FirstLine() returns; otherwise it goes to `out`.
  ChildProcess(const std::vector<std::string>& argv, const std::string& out, const std::string& err,
               bool first_line = false);
  ~ChildProcess();  // kills what still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  std::string FirstLine();
  void Signal(int signal);
  // The exit status (as waitpid gives it), or -1 when `seconds` passed first.
  int Wait(double seconds);

 private:
  int pid_ = -1;
  int pipe_ = -1;
};

// The exit code of a status that Wait returned, -1 when it did not exit.
int ExitCode(int status);

std::string ReadText(const std::string& path);

}  // namespace korva::test

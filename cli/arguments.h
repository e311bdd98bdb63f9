// The arguments of one subcommand: options are taken out by name, what
// remains must be the positional arguments.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace korva::cli {

// A mistake in the command line; main prints it with the usage line.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

  // "--name value" or "--name=value"; the last one counts. `alias` is a
  // short form taken the same way ("-o").
  std::optional<std::string> TakeValue(const std::string& name, const std::string& alias = "");
  // "--name N" for a whole number from `min` to `max`; throws UsageError
  // with `complaint` when the value is anything else.
  std::optional<int> TakeNumber(const std::string& name, int min, int max, const std::string& complaint);
  // "--name"; true when present.
  bool TakeFlag(const std::string& name);
  // The remaining words, which must be exactly `count` non-options.
  std::vector<std::string> TakePositionals(std::size_t count);
  bool WantsHelp() const;

 private:
  std::vector<std::string> words_;
};

// The absolute form of a path, as the program's file dialogs give it.
std::string FullPath(const std::string& path);

// The final extension, lower-cased, with its dot ("" when there is none).
std::string FinalExtension(const std::string& path);

}  // namespace korva::cli

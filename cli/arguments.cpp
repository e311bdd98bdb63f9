#include "cli/arguments.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace korva::cli {

std::optional<std::string> Arguments::TakeValue(const std::string& name, const std::string& alias) {
  std::optional<std::string> value;
  const std::string option = "--" + name;
  for (auto it = words_.begin(); it != words_.end();) {
    if (*it == option || (!alias.empty() && *it == alias)) {
      if (std::next(it) == words_.end()) throw UsageError(*it + " needs a value");
      value = *std::next(it);
      it = words_.erase(it, std::next(it, 2));
    } else if (it->rfind(option + "=", 0) == 0) {
      value = it->substr(option.size() + 1);
      it = words_.erase(it);
    } else {
      ++it;
    }
  }
  return value;
}

std::optional<int> Arguments::TakeNumber(const std::string& name, int min, int max, const std::string& complaint) {
  const auto text = TakeValue(name);
  if (!text) return std::nullopt;
  std::size_t used = 0;
  int number = 0;
  try {
    number = std::stoi(*text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text->size() || number < min || number > max) throw UsageError(complaint);
  return number;
}

bool Arguments::TakeFlag(const std::string& name) {
  const auto end = std::remove(words_.begin(), words_.end(), "--" + name);
  const bool present = end != words_.end();
  words_.erase(end, words_.end());
  return present;
}

std::vector<std::string> Arguments::TakePositionals(std::size_t count) {
  for (const auto& word : words_) {
    if (word.size() > 1 && word[0] == '-') throw UsageError("unknown option " + word);
  }
  if (words_.size() != count) throw UsageError(words_.size() < count ? "too few arguments" : "too many arguments");
  return std::exchange(words_, {});
}

bool Arguments::WantsHelp() const {
  return std::find_if(words_.begin(), words_.end(), [](const std::string& w) { return w == "--help" || w == "-h"; }) !=
         words_.end();
}

std::string FullPath(const std::string& path) { return std::filesystem::absolute(path).lexically_normal().string(); }

std::string FinalExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace korva::cli

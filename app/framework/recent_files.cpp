#include "app/framework/recent_files.h"

#include <algorithm>

#include "platform/profile.h"

namespace korva::ui {

namespace {

constexpr const char* kSection = "Recent File List";
constexpr std::size_t kMenuPathLength = 40;

std::string Key(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

void RecentFiles::Load() {
  entries_.clear();
  for (int i = 0; i < size_; ++i) {
    const std::string path = GetProfileString(kSection, Key(i).c_str(), "");
    if (!path.empty()) entries_.push_back(path);
  }
}

void RecentFiles::Save() const {
  for (int i = 0; i < size_; ++i) {
    const std::string value = i < static_cast<int>(entries_.size()) ? entries_[i] : std::string();
    WriteProfileString(kSection, Key(i).c_str(), value.c_str());
  }
}

void RecentFiles::Add(const std::string& path) {
  std::erase(entries_, path);
  entries_.insert(entries_.begin(), path);
  if (static_cast<int>(entries_.size()) > size_) entries_.resize(size_);
}

void RecentFiles::Remove(int index) {
  if (index >= 0 && index < static_cast<int>(entries_.size())) entries_.erase(entries_.begin() + index);
}

std::string RecentFiles::MenuText(int index) const {
  std::string path = entries_.at(index);
  if (path.size() > kMenuPathLength) {
    const auto slash = path.find('/', path.size() - kMenuPathLength);
    path = "…" + path.substr(slash == std::string::npos ? path.size() - kMenuPathLength : slash);
  }
  std::string escaped;
  for (char c : path) {
    if (c == '&') escaped += '&';
    escaped += c;
  }
  return "&" + std::to_string(index + 1) + " " + escaped;
}

}  // namespace korva::ui

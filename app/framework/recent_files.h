// The recent-file list: the last files opened or saved, newest first, kept
// in the profile's section "Recent File List" as "File1" to "File12".
#pragma once

#include <string>
#include <vector>

namespace korva::ui {

class RecentFiles {
 public:
  explicit RecentFiles(int size = 12) : size_(size) {}

  void Load();
  void Save() const;
  // Moves `path` to the top; the oldest entry falls off a full list.
  void Add(const std::string& path);
  void Remove(int index);
  const std::vector<std::string>& Entries() const { return entries_; }
  int Size() const { return size_; }

  // The menu text of entry `index`: "&1 name", the path shortened for a menu.
  std::string MenuText(int index) const;

 private:
  int size_;
  std::vector<std::string> entries_;
};

}  // namespace korva::ui

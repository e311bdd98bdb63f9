#include "app/core/tip_reader.h"

#include <sys/stat.h>

#include <ctime>

#include "converter/converter_link.h"
#include "platform/message_box.h"
#include "platform/profile.h"

namespace korva {
namespace {

std::FILE* OpenTipsFile(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) continue;
    struct stat status {};
    if (::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode)) return file;
    std::fclose(file);
  }
  return nullptr;
}

// The file's status-change time in the C library's text form
// ("Wed Jun 30 21:49:08 1993"): replacing the file always changes it.
std::string TimeStamp(std::FILE* file) {
  struct stat status {};
  if (::fstat(::fileno(file), &status) != 0) return {};
  char text[64] = {};
  const std::time_t time = status.st_ctime;
  if (::ctime_r(&time, text) == nullptr) return {};
  std::string stamp = text;
  while (!stamp.empty() && (stamp.back() == '\n' || stamp.back() == ' ' || stamp.back() == '\t')) stamp.pop_back();
  return stamp;
}

bool Hidden(char first) { return first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == ';'; }

void ShowReadError() { MessageBox(nullptr, kTipsFileError, kAppCaption, MB_OK); }

}  // namespace

TipReader::TipReader(const std::vector<std::string>& candidates) {
  show_at_startup_ = GetProfileInt(kTipSection, "StartUp", 0) == 0;
  long position = GetProfileInt(kTipSection, "FilePos", 0);
  file_ = OpenTipsFile(candidates);
  if (file_ == nullptr) {
    tip_ = kTipsFileMissing;
    return;
  }
  const std::string stamp = TimeStamp(file_);
  if (stamp != GetProfileString(kTipSection, "TimeStamp", "")) {
    position = 0;
    WriteProfileString(kTipSection, "TimeStamp", stamp.c_str());
  }
  if (std::fseek(file_, position, SEEK_SET) != 0) {
    ShowReadError();
    return;
  }
  NextTip();
}

TipReader::~TipReader() {
  if (file_ == nullptr) return;
  WriteProfileInt(kTipSection, "FilePos", static_cast<int>(std::ftell(file_)));
  std::fclose(file_);
}

void TipReader::NextTip() {
  if (file_ == nullptr) return;
  char line[kMaxTipLine + 1];
  bool wrapped = false;
  for (;;) {
    if (std::fgets(line, sizeof line, file_) == nullptr) {
      // Once round the whole file without a line to show: there is none.
      if (wrapped) {
        tip_ = kTipsFileError;
        return;
      }
      std::clearerr(file_);
      if (std::fseek(file_, 0, SEEK_SET) != 0) {
        ShowReadError();
        return;
      }
      wrapped = true;
      continue;
    }
    if (Hidden(line[0])) continue;
    tip_ = line;
    // A file written with CR LF line ends reads as if it had LF alone.
    if (tip_.size() >= 2 && tip_.compare(tip_.size() - 2, 2, "\r\n") == 0) tip_.erase(tip_.size() - 2, 1);
    return;
  }
}

void TipReader::StoreShowAtStartUp(bool show) {
  show_at_startup_ = show;
  WriteProfileInt(kTipSection, "StartUp", show ? 0 : 1);
}

}  // namespace korva

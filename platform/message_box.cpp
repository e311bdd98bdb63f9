#include "platform/message_box.h"

#include <cstdio>
#include <utility>

namespace {

std::mutex g_handler_mutex;
korva::MessageBoxHandler g_handler;

int write_to_stderr(const std::string& text, const std::string& caption, UINT type) {
  static std::mutex stderr_mutex;
  std::lock_guard lock(stderr_mutex);
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  return DefaultMessageBoxAnswer(type);
}

}  // namespace

int DefaultMessageBoxAnswer(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  const std::string t = text ? text : "";
  const std::string c = caption ? caption : "";
  korva::MessageBoxHandler handler;
  {
    std::lock_guard lock(g_handler_mutex);
    handler = g_handler;
  }
  if (!handler) return write_to_stderr(t, c, type);
  return handler(owner, t, c, type);
}

namespace korva {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard lock(g_handler_mutex);
  return std::exchange(g_handler, std::move(handler));
}

MessageBoxRecorder::MessageBoxRecorder() : MessageBoxRecorder(0) {}

MessageBoxRecorder::MessageBoxRecorder(int answer) : answer_(answer) {
  previous_ = SetMessageBoxHandler([this](HWND, const std::string& text, const std::string& caption, UINT type) {
    std::lock_guard lock(mutex_);
    entries_.push_back({text, caption, type});
    return answer_ != 0 ? answer_ : DefaultMessageBoxAnswer(type);
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHandler(std::move(previous_)); }

std::vector<MessageBoxRecorder::Entry> MessageBoxRecorder::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> MessageBoxRecorder::texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  result.reserve(entries_.size());
  for (const auto& e : entries_) result.push_back(e.text);
  return result;
}

void MessageBoxRecorder::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void MessageBoxRecorder::setAnswer(int answer) {
  std::lock_guard lock(mutex_);
  answer_ = answer;
}

}  // namespace korva

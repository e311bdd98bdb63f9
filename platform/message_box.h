// Message boxes. Every failure the system reports goes through MessageBox;
// what the operator sees depends on the installed handler:
//  - none installed: one line "CAPTION: TEXT" on standard error, answer OK
//    (or Yes), so the libraries work in command-line tools;
//  - korva32 installs a Qt handler;
//  - tests install a MessageBoxRecorder.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_ICONSTOP = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_TYPEMASK = 0x000F;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows the box and returns the button the operator chose. Safe to call from
// any thread; the handler decides how a worker thread waits for the answer.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// The answer the default handler gives: OK, or Yes where there is no OK.
int DefaultMessageBoxAnswer(UINT type);

namespace korva {

using MessageBoxHandler =
    std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;

// Installs a handler (an empty one restores the default); returns the previous.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Records every box shown while it lives and answers with a fixed button
// (by default the same answer as the default handler). Restores the
// previous handler when it goes.
class MessageBoxRecorder {
 public:
  struct Entry {
    std::string text;
    std::string caption;
    UINT type;
  };

  MessageBoxRecorder();
  explicit MessageBoxRecorder(int answer);
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;
  ~MessageBoxRecorder();

  std::vector<Entry> entries() const;
  // Just the texts, in order: what most tests compare.
  std::vector<std::string> texts() const;
  void clear();
  void setAnswer(int answer);

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  int answer_ = 0;  // 0: the default handler's answer
  MessageBoxHandler previous_;
};

}  // namespace korva

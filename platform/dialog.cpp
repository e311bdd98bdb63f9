/*
 * Models dialogs: a Dialog builds one Control per addressed template entry, routes messages to its
 * procedure through send, and reports each state change through on_changed so an installed
 * DialogProvider can mirror it. The Win32-style free functions treat an HWND as a Window pointer
 * and cast it to Dialog, failing quietly when the cast yields null. A modal dialog lives on the
 * stack of DialogBoxIndirectParam for the duration of runModal. A modeless one is handed to the
 * caller and freed by DestroyWindow. Both keep references into the caller's template, which must
 * outlive them.
 */
#include "platform/dialog.h"

#include "platform/message_box.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <string>

namespace korva {

namespace {

// Swapped and read atomically, but the provider itself is not owned: the caller keeps it alive
// while installed.
std::atomic<DialogProvider*> g_provider{nullptr};
std::atomic<HWND> g_focus{nullptr};

Dialog* as_dialog(HWND window) { return dynamic_cast<Dialog*>(window); }

// Static, Edit, GroupBox and HorizontalRule are not buttons, so click ignores them and sends
// nothing.
bool is_button(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton ||
         kind == ControlKind::AutoRadioButton || kind == ControlKind::AutoCheckBox;
}

}  // namespace

Window::~Window() = default;

Control::Control(Dialog& parent, const ControlTemplate& t) : text(t.text), parent_(parent), template_(t) {}

void Control::setEnabled(bool on) {
  // The parent hears of enabling changes as well, so a provider can grey out its widget.
  Window::setEnabled(on);
  parent_.notifyChanged(id());
}

Dialog::Dialog(const DialogTemplate& t, DLGPROC procedure, LPARAM init_param, HWND owner)
    : template_(t), procedure_(procedure), init_param_(init_param), owner_(owner) {
  for (const auto& c : template_.controls) {
    // Negative ids are skipped and cannot be looked up; for a duplicate id emplace keeps the first
    // control.
    if (c.id >= 0) controls_.emplace(c.id, std::make_unique<Control>(*this, c));
  }
}

Dialog::~Dialog() = default;

Control* Dialog::control(int id) {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second.get();
}

std::string Dialog::text(int id) {
  Control* c = control(id);
  return c ? c->text : std::string();
}

void Dialog::setText(int id, const std::string& text) {
  if (Control* c = control(id)) {
    c->text = text;
    notifyChanged(id);
  }
}

bool Dialog::checked(int id) {
  Control* c = control(id);
  return c && c->checked;
}

void Dialog::setChecked(int id, bool on) {
  if (Control* c = control(id)) {
    c->checked = on;
    notifyChanged(id);
  }
}

bool Dialog::controlEnabled(int id) {
  Control* c = control(id);
  return c && c->enabled();
}

INT_PTR Dialog::send(UINT message, WPARAM wparam, LPARAM lparam) {
  return procedure_ ? procedure_(this, message, wparam, lparam) : FALSE;
}

INT_PTR Dialog::initialize() { return send(WM_INITDIALOG, 0, init_param_); }

void Dialog::click(int id) {
  Control* c = control(id);
  if (c != nullptr) {
    // A disabled or non-button control swallows the click: the procedure never sees WM_COMMAND.
    if (!c->enabled() || !is_button(c->controlTemplate().kind)) return;
    const ControlKind kind = c->controlTemplate().kind;
    if (kind == ControlKind::AutoCheckBox) {
      setChecked(id, !c->checked);
    } else if (kind == ControlKind::AutoRadioButton) {
      // The group runs from the last control marked as its start up to the
      // next one so marked.
      const auto& all = template_.controls;
      auto self = std::find_if(all.begin(), all.end(), [id](const ControlTemplate& t) { return t.id == id; });
      // Example: controls A(group), B, C, D(group); clicking C walks back to A, sets A, B and C
      // (radio buttons only) with only C checked, and stops at D. With no group mark the walk
      // starts at the first control.
      auto first = self;
      while (first != all.begin() && !first->group) --first;
      for (auto it = first; it != all.end(); ++it) {
        if (it != first && it->group) break;
        if (it->kind == ControlKind::AutoRadioButton) setChecked(it->id, it->id == id);
      }
    }
  } else if (id != IDOK && id != IDCANCEL) {
    return;  // OK and Cancel reach the procedure even without a button (Enter, Escape)
  }
  // The low word carries the id and the high word BN_CLICKED, as the procedure expects from a real
  // button.
  send(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
}

void Dialog::end(INT_PTR result) {
  // Only records the result; runModal has to poll ended() to notice it.
  ended_ = true;
  result_ = result;
}

void Dialog::notifyChanged(int id) {
  if (on_changed) on_changed(id);
}

DialogProvider::~DialogProvider() = default;

DialogProvider* SetDialogProvider(DialogProvider* provider) { return g_provider.exchange(provider); }
DialogProvider* CurrentDialogProvider() { return g_provider.load(); }
void SetFocusWindow(HWND window) { g_focus = window; }

}  // namespace korva

using korva::Dialog;

INT_PTR DialogBoxIndirectParam(HINSTANCE, const korva::DialogTemplate* dialog_template, HWND owner,
                               DLGPROC procedure, LPARAM init_param) {
  korva::DialogProvider* provider = korva::CurrentDialogProvider();
  if (provider == nullptr || dialog_template == nullptr) return -1;
  Dialog dialog(*dialog_template, procedure, init_param, owner);
  dialog.initialize();
  // A procedure that calls EndDialog while handling WM_INITDIALOG gets its result back without the
  // dialog ever being shown.
  if (dialog.ended()) return dialog.result();
  // The dialog is destroyed when this returns, so the provider must drop any reference to it once
  // runModal returns.
  return provider->runModal(dialog);
}

HWND CreateDialogIndirectParam(HINSTANCE, const korva::DialogTemplate* dialog_template, HWND owner,
                               DLGPROC procedure, LPARAM init_param) {
  korva::DialogProvider* provider = korva::CurrentDialogProvider();
  if (provider == nullptr || dialog_template == nullptr) return nullptr;
  auto dialog = std::make_unique<Dialog>(*dialog_template, procedure, init_param, owner);
  dialog->initialize();
  // On failure the unique_ptr deletes the dialog; on success ownership passes to the caller until
  // DestroyWindow.
  if (!provider->showModeless(*dialog)) return nullptr;
  return dialog.release();
}

BOOL DestroyWindow(HWND window) {
  Dialog* dialog = korva::as_dialog(window);
  if (dialog == nullptr) return FALSE;
  // The provider is told before the delete so it can tear down its widget while the dialog is
  // still valid.
  if (korva::DialogProvider* provider = korva::CurrentDialogProvider()) provider->destroy(*dialog);
  delete dialog;
  return TRUE;
}

BOOL EndDialog(HWND window, INT_PTR result) {
  Dialog* dialog = korva::as_dialog(window);
  if (dialog == nullptr) return FALSE;
  dialog->end(result);
  return TRUE;
}

HWND GetFocus() { return korva::g_focus.load(); }

HWND GetDlgItem(HWND window, int id) {
  Dialog* dialog = korva::as_dialog(window);
  return dialog ? dialog->control(id) : nullptr;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  if (window == nullptr) return FALSE;
  const bool was_disabled = !window->enabled();
  window->setEnabled(enable != FALSE);
  // Returns the previous state: nonzero when the window had been disabled.
  return was_disabled ? TRUE : FALSE;
}

BOOL SetDlgItemText(HWND window, int id, const char* text) {
  Dialog* dialog = korva::as_dialog(window);
  if (dialog == nullptr || dialog->control(id) == nullptr) return FALSE;
  dialog->setText(id, text ? text : "");
  return TRUE;
}

UINT GetDlgItemText(HWND window, int id, char* buffer, int max_count) {
  if (buffer == nullptr || max_count <= 0) return 0;
  Dialog* dialog = korva::as_dialog(window);
  const std::string text = dialog ? dialog->text(id) : std::string();
  // Example: max_count 4 and text "hello" copy "hel", add the zero and return 3. An unknown dialog
  // or id yields an empty string.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(max_count - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<UINT>(n);
}

BOOL SetDlgItemInt(HWND window, int id, UINT value, BOOL is_signed) {
  // A signed value is reinterpreted as int, so 0xFFFFFFFF is written as "-1".
  const std::string text = is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(window, id, text.c_str());
}

UINT GetDlgItemInt(HWND window, int id, BOOL* translated, BOOL is_signed) {
  if (translated) *translated = FALSE;
  Dialog* dialog = korva::as_dialog(window);
  if (dialog == nullptr || dialog->control(id) == nullptr) return 0;
  std::string text = dialog->text(id);
  // Only spaces are trimmed; tabs or a '+' sign make the text fail as a non-digit.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  bool negative = false;
  std::size_t pos = 0;
  if (is_signed && text[0] == '-') {
    negative = true;
    pos = 1;
  }
  if (pos == text.size()) return 0;
  unsigned long long value = 0;
  // The negative limit admits one more, so "-2147483648" translates. Checking after each digit
  // keeps value far below unsigned long long overflow.
  const unsigned long long limit = is_signed ? (negative ? 2147483648ULL : 2147483647ULL) : 4294967295ULL;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < '0' || text[pos] > '9') return 0;
    value = value * 10 + static_cast<unsigned>(text[pos] - '0');
    if (value > limit) return 0;
  }
  if (translated) *translated = TRUE;
  // A negative number comes back as its two's complement: "-5" returns 0xFFFFFFFB.
  return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND window, int id, UINT check) {
  Dialog* dialog = korva::as_dialog(window);
  if (dialog == nullptr || dialog->control(id) == nullptr) return FALSE;
  // Any value other than BST_CHECKED, an indeterminate state included, unchecks the button.
  dialog->setChecked(id, check == BST_CHECKED);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND window, int id) {
  Dialog* dialog = korva::as_dialog(window);
  return dialog && dialog->checked(id) ? BST_CHECKED : BST_UNCHECKED;
}

BOOL CheckRadioButton(HWND window, int first_id, int last_id, int check_id) {
  Dialog* dialog = korva::as_dialog(window);
  if (dialog == nullptr) return FALSE;
  // Ids in the range with no control are skipped; a check_id outside the range leaves every button
  // in it unchecked.
  for (int id = first_id; id <= last_id; ++id) {
    if (dialog->control(id) != nullptr) dialog->setChecked(id, id == check_id);
  }
  return TRUE;
}

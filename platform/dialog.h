// Dialogs that a library or the program's core shows: a template with
// numbered controls, a dialog procedure that sets and reads the controls'
// texts and states, and a provider that puts it on the screen.
//
// The model here holds the controls' state; a provider mirrors it into real
// widgets (korva32 installs Qt dialogs) or drives it from a script (tests).
// With no provider a dialog "cannot be shown": the modal call answers -1 and
// the modeless call answers null, as the original platform did when a
// dialog could not be created.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr WORD BN_CLICKED = 0;
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;

using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

namespace korva {

enum class ControlKind {
  Static,         // text
  Edit,           // one-line edit field
  PushButton,
  DefPushButton,  // the button Enter presses
  AutoRadioButton,
  AutoCheckBox,
  GroupBox,
  HorizontalRule,
};

enum class TextAlign { Left, Center, Right };

// Positions and sizes in dialog units, as in a resource script.
struct ControlTemplate {
  int id = -1;  // -1: a static that nobody addresses
  ControlKind kind = ControlKind::Static;
  std::string text;
  int x = 0, y = 0, cx = 0, cy = 0;
  TextAlign align = TextAlign::Left;
  bool group = false;  // starts a group (radio buttons)
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string font = "MS Sans Serif";
  int point_size = 8;
  std::vector<ControlTemplate> controls;
};

class Window {
 public:
  virtual ~Window();
  bool enabled() const { return enabled_; }
  virtual void setEnabled(bool on) { enabled_ = on; }

 private:
  bool enabled_ = true;
};

class Dialog;

class Control : public Window {
 public:
  Control(Dialog& parent, const ControlTemplate& t);
  Dialog& parent() const { return parent_; }
  const ControlTemplate& controlTemplate() const { return template_; }
  int id() const { return template_.id; }
  void setEnabled(bool on) override;

  std::string text;
  bool checked = false;

 private:
  Dialog& parent_;
  const ControlTemplate& template_;
};

class Dialog : public Window {
 public:
  Dialog(const DialogTemplate& t, DLGPROC procedure, LPARAM init_param, HWND owner);
  ~Dialog() override;

  const DialogTemplate& dialogTemplate() const { return template_; }
  HWND owner() const { return owner_; }

  // Null for an id the template does not have.
  Control* control(int id);
  std::string text(int id);
  void setText(int id, const std::string& text);
  bool checked(int id);
  void setChecked(int id, bool on);
  bool controlEnabled(int id);

  // Sends a message to the dialog procedure.
  INT_PTR send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
  // Sends WM_INITDIALOG with the creation parameter.
  INT_PTR initialize();
  // What a click on a button does: an auto radio button checks itself and
  // clears the others of its group, an auto check box toggles, then the
  // procedure gets WM_COMMAND with BN_CLICKED.
  void click(int id);

  void end(INT_PTR result);
  bool ended() const { return ended_; }
  INT_PTR result() const { return result_; }

  // Called after the state of a control changed; providers mirror it.
  std::function<void(int id)> on_changed;
  // Free for the provider (its widget, say).
  void* provider_data = nullptr;

  void notifyChanged(int id);

 private:
  const DialogTemplate& template_;
  DLGPROC procedure_;
  LPARAM init_param_;
  HWND owner_;
  std::map<int, std::unique_ptr<Control>> controls_;
  bool ended_ = false;
  INT_PTR result_ = 0;
};

class DialogProvider {
 public:
  virtual ~DialogProvider();
  // The dialog is initialised already; show it and return when it has
  // ended (dialog.ended()), with its result.
  virtual INT_PTR runModal(Dialog& dialog) = 0;
  // Show an initialised modeless dialog; false if it cannot be shown.
  virtual bool showModeless(Dialog& dialog) = 0;
  // The modeless dialog is about to be destroyed.
  virtual void destroy(Dialog& dialog) = 0;
};

// Installs a provider (null: none); returns the previous one.
DialogProvider* SetDialogProvider(DialogProvider* provider);
DialogProvider* CurrentDialogProvider();

// The window that has the keyboard focus, as the program last reported it
// (null until it does). Libraries use it as the owner of their dialogs.
void SetFocusWindow(HWND window);

}  // namespace korva

// Runs a modal dialog; -1 when it cannot be shown, else the result that the
// procedure passed to EndDialog.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const korva::DialogTemplate* dialog_template, HWND owner,
                               DLGPROC procedure, LPARAM init_param);
// Creates and shows a modeless dialog; null when it cannot be shown.
HWND CreateDialogIndirectParam(HINSTANCE instance, const korva::DialogTemplate* dialog_template, HWND owner,
                               DLGPROC procedure, LPARAM init_param);
BOOL DestroyWindow(HWND window);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetFocus();

HWND GetDlgItem(HWND dialog, int id);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// Copies at most max_count - 1 characters and a terminating zero; returns the
// number of characters copied.
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int max_count);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
// Leading and trailing blanks are allowed; *translated tells whether the text
// was a number that fits.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id);

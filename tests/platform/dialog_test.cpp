/*
 * Tests the dialog layer through scripted dialogs. With no ScriptedDialogProvider alive, a modal
 * dialog returns -1 and a modeless one returns null. With a provider, its script gets the Dialog
 * after WM_INITDIALOG and can read, edit and click controls. The provider records each dialog
 * shown, with the history of its control texts. OptionsProc is an ordinary dialog procedure that
 * writes what it receives into g_seen.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/scripted_dialogs.h"

namespace {

using korva::ControlKind;

const korva::DialogTemplate kOptions{
    100, "Optionen", 0, 0, 200, 100, "MS Sans Serif", 8,
    {
        {101, ControlKind::Static, "x.x"},
        {103, ControlKind::AutoRadioButton, "keine", 0, 0, 0, 0, korva::TextAlign::Left, true},
        {104, ControlKind::AutoRadioButton, "LZW"},
        {105, ControlKind::AutoRadioButton, "PackBits"},
        {107, ControlKind::Edit, ""},
        {IDOK, ControlKind::DefPushButton, "OK", 0, 0, 0, 0, korva::TextAlign::Left, true},
        {IDCANCEL, ControlKind::PushButton, "Abbrechen"},
    }};

// Global because a dialog procedure has no other place to report to; a test resets it with g_seen
// = {} before using it.
struct Seen {
  int compression = 0;
  UINT strip = 0;
  BOOL translated = FALSE;
} g_seen;

INT_PTR OptionsProc(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemText(dlg, 101, "2.0");
    // The last argument of the create call arrives as lparam and is written into edit 107, so 10
    // shows as "10".
    SetDlgItemInt(dlg, 107, static_cast<UINT>(lparam), FALSE);
    CheckRadioButton(dlg, 103, 105, 105);
    EnableWindow(GetDlgItem(dlg, 104), FALSE);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case 103: g_seen.compression = 1; return TRUE;
    case 104: g_seen.compression = 5; return TRUE;
    case 105: g_seen.compression = 32773; return TRUE;
    // OK reads the edit as unsigned, and EndDialog's 1 becomes the result of
    // DialogBoxIndirectParam.
    case IDOK:
      g_seen.strip = GetDlgItemInt(dlg, 107, &g_seen.translated, FALSE);
      EndDialog(dlg, 1);
      return TRUE;
    case IDCANCEL:
      EndDialog(dlg, 0);
      return TRUE;
  }
  return FALSE;
}

TEST(Dialog, WithoutProviderItCannotBeShown) {
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kOptions, nullptr, OptionsProc, 10), -1);
  EXPECT_EQ(CreateDialogIndirectParam(nullptr, &kOptions, nullptr, OptionsProc, 10), nullptr);
}

TEST(Dialog, ScriptSeesInitialisedControlsAndDrivesButtons) {
  g_seen = {};
  korva::ScriptedDialogProvider provider([](korva::Dialog& d) {
    EXPECT_EQ(d.text(101), "2.0");
    EXPECT_EQ(d.text(107), "10");
    EXPECT_TRUE(d.checked(105));
    EXPECT_FALSE(d.controlEnabled(104));
    // A click on a disabled control sends no WM_COMMAND, so g_seen stays zero.
    d.click(104);  // disabled: nothing happens
    EXPECT_EQ(g_seen.compression, 0);
    d.click(103);
    EXPECT_TRUE(d.checked(103));
    EXPECT_FALSE(d.checked(105));
    // Surrounding spaces are allowed, so " 25 " still translates to 25.
    d.setText(107, " 25 ");
    d.click(IDOK);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kOptions, nullptr, OptionsProc, 10), 1);
  EXPECT_EQ(g_seen.compression, 1);
  EXPECT_EQ(g_seen.strip, 25u);
  EXPECT_TRUE(g_seen.translated);
  ASSERT_EQ(provider.shown().size(), 1u);
  EXPECT_EQ(provider.shown()[0].template_id, 100);
}

TEST(Dialog, AScriptThatLeavesTheDialogOpenCancelsIt) {
  korva::ScriptedDialogProvider provider;
  // With no script the dialog is still open at the end, and it is ended as cancelled with 0.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kOptions, nullptr, OptionsProc, 10), 0);
}

TEST(Dialog, ModelessDialogKeepsTheHistoryOfItsTexts) {
  korva::ScriptedDialogProvider provider;
  HWND dlg = CreateDialogIndirectParam(nullptr, &kOptions, nullptr, OptionsProc, 0);
  ASSERT_NE(dlg, nullptr);
  // openModeless counts modeless dialogs until DestroyWindow closes them.
  EXPECT_EQ(provider.openModeless(), 1);
  SetDlgItemInt(dlg, 107, 50, FALSE);
  SetDlgItemInt(dlg, 107, 100, FALSE);
  EXPECT_TRUE(DestroyWindow(dlg));
  EXPECT_EQ(provider.openModeless(), 0);
  const auto history = provider.shown()[0].text_history.at(107);
  // The history starts with "0" because WM_INITDIALOG wrote the lparam of 0.
  EXPECT_EQ(history, (std::vector<std::string>{"0", "50", "100"}));
}

TEST(Dialog, GetDlgItemIntAcceptsOnlyWholeNumbers) {
  korva::ScriptedDialogProvider provider;
  HWND dlg = CreateDialogIndirectParam(nullptr, &kOptions, nullptr, OptionsProc, 0);
  struct Case {
    const char* text;
    BOOL is_signed;
    BOOL translated;
    UINT value;
  };
  // Blank text or trailing characters fail, a sign is accepted only when signed is asked for, the
  // unsigned range reaches 4294967295, and the signed range stops below 2147483648.
  const Case cases[] = {
      {"42", FALSE, TRUE, 42},         {"  7  ", FALSE, TRUE, 7},     {"", FALSE, FALSE, 0},
      {"12a", FALSE, FALSE, 0},        {"-5", FALSE, FALSE, 0},       {"-5", TRUE, TRUE, static_cast<UINT>(-5)},
      {"4294967295", FALSE, TRUE, 4294967295u}, {"4294967296", FALSE, FALSE, 0}, {"2147483648", TRUE, FALSE, 0},
  };
  for (const auto& c : cases) {
    SetDlgItemText(dlg, 107, c.text);
    // Preset to 2 to show that every call writes translated.
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(dlg, 107, &translated, c.is_signed), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  char buffer[3];
  SetDlgItemText(dlg, 101, "2.0.1");
  // A 3-byte buffer holds two characters and the terminator, and the count returned excludes the
  // terminator.
  EXPECT_EQ(GetDlgItemText(dlg, 101, buffer, sizeof buffer), 2u);
  EXPECT_STREQ(buffer, "2.");
  DestroyWindow(dlg);
}

}  // namespace

// The Qt side of the libraries' facilities: message boxes from any thread
// and template dialogs rendered as widgets.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <future>

#include "app/framework/modal.h"
#include "app/qt/qt_dialog_provider.h"
#include "app/qt/qt_message_box.h"
#include "app_fixture.h"
#include "platform/dialog.h"

namespace korva::test {
namespace {

class QtHandlersTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    boxes_.reset();  // the Qt boxes themselves
    ui::InstallQtMessageBoxes();
    ui::InstallQtHooks();
  }
  void TearDown() override {
    SetMessageBoxHandler({});
    SetDialogProvider(nullptr);
    AppFixture::TearDown();
  }
};

TEST_F(QtHandlersTest, AWorkerThreadWaitsForTheBoxOnTheUserInterfaceThread) {
  std::string shown;
  on_dialog = [&](QDialog& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    ASSERT_NE(box, nullptr);
    shown = (box->windowTitle() + ": " + box->text()).toStdString();
    box->button(QMessageBox::No)->click();
  };
  auto answer = std::async(std::launch::async, [] { return MessageBox(nullptr, "Tx Error !!", "KORVA32", MB_YESNO); });
  ASSERT_TRUE(WaitFor([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_EQ(answer.get(), IDNO);
  EXPECT_EQ(shown, "KORVA32: Tx Error !!");

  // While the user-interface thread waits for the worker, the worker is
  // answered at once rather than never.
  shown.clear();
  {
    ui::UiThreadWaiting waiting;
    EXPECT_EQ(std::async(std::launch::async, [] { return MessageBox(nullptr, "x", "y", MB_OK); }).get(), IDOK);
  }
  Pump(50);
  EXPECT_EQ(shown, "");
}

// A dialog procedure as a library writes one: an edit, two radio buttons.
int g_value = 0;
bool g_second = false;

INT_PTR Procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetDlgItemInt(dialog, 100, 7, FALSE);
    CheckRadioButton(dialog, 101, 102, 101);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
    BOOL ok = FALSE;
    g_value = static_cast<int>(GetDlgItemInt(dialog, 100, &ok, FALSE));
    g_second = IsDlgButtonChecked(dialog, 102) == BST_CHECKED;
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

TEST_F(QtHandlersTest, TemplateDialogsBecomeWidgetsThatMirrorTheirControls) {
  DialogTemplate t;
  t.caption = "Optionen";
  t.cx = 120;
  t.cy = 80;
  t.controls = {{.id = 100, .kind = ControlKind::Edit, .text = "", .x = 5, .y = 5, .cx = 40, .cy = 12},
                {.id = 101, .kind = ControlKind::AutoRadioButton, .text = "Eins", .x = 5, .y = 20, .cx = 50, .cy = 10,
                 .group = true},
                {.id = 102, .kind = ControlKind::AutoRadioButton, .text = "Zwei", .x = 5, .y = 32, .cx = 50, .cy = 10},
                {.id = IDOK, .kind = ControlKind::DefPushButton, .text = "OK", .x = 60, .y = 60, .cx = 40, .cy = 14}};
  bool mirrored = false;
  on_dialog = [&](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Optionen");
    auto* edit = dialog.findChild<QLineEdit*>("100");
    auto* one = dialog.findChild<QRadioButton*>("101");
    auto* two = dialog.findChild<QRadioButton*>("102");
    ASSERT_TRUE(edit && one && two);
    mirrored = edit->text() == "7" && one->isChecked() && !two->isChecked();
    edit->setText("42");
    two->click();
    EXPECT_FALSE(one->isChecked());
    dialog.findChild<QPushButton*>("1")->click();
  };
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, Procedure, 0), IDOK);
  EXPECT_TRUE(mirrored);
  EXPECT_EQ(g_value, 42);
  EXPECT_TRUE(g_second);

  // Escape is Cancel, as the procedure decides.
  on_dialog = [](QDialog& dialog) { dialog.reject(); };
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, nullptr, Procedure, 0), IDCANCEL);
}

}  // namespace
}  // namespace korva::test

// The splash, the tip of the day, the about box and the program icon.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include "app/dialogs/info_dialog.h"
#include "app/dialogs/tip_of_day_dialog.h"
#include "app/framework/modal.h"
#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/splash_window.h"
#include "app_fixture.h"
#include "platform/profile.h"

namespace korva::test {
namespace {

void Type(QWidget* widget, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
}

QString Text(QDialog& dialog, int controlId) {
  auto* label = dialog.findChild<QLabel*>(QString::number(controlId));
  return label != nullptr ? label->text() : QStringLiteral("<no control %1>").arg(controlId);
}

class SplashTest : public testing::Test {
 protected:
  void SetUp() override {
    button_ = new QPushButton(QStringLiteral("Knopf"), &window_);
    edit_ = new QLineEdit(&window_);
    edit_->move(0, 40);
    QObject::connect(button_, &QPushButton::clicked, [this] { ++clicks_; });
    window_.show();
    CSplashWindow::EnableSplashScreen(true);
  }
  void TearDown() override {
    CSplashWindow::EnableSplashScreen(false);
    CSplashWindow::SetDisplayTime(2500);
    Pump(20);
  }
  QWidget window_;
  QPushButton* button_ = nullptr;
  QLineEdit* edit_ = nullptr;
  int clicks_ = 0;
};

TEST_F(SplashTest, TheFirstKeyOrClickClosesItAndGoesNoFurther) {
  CSplashWindow::ShowSplashScreen(&window_);
  ASSERT_NE(CSplashWindow::Current(), nullptr);
  EXPECT_EQ(CSplashWindow::Current()->size(), QSize(520, 317));
  EXPECT_TRUE(CSplashWindow::Current()->isVisible());
  Click(button_, {2, 2});
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
  EXPECT_EQ(clicks_, 0);
  Click(button_, {2, 2});
  EXPECT_EQ(clicks_, 1);

  CSplashWindow::ShowSplashScreen(&window_);
  ASSERT_NE(CSplashWindow::Current(), nullptr);
  Type(edit_, Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
  EXPECT_EQ(edit_->text(), QString());
  Type(edit_, Qt::Key_B, QStringLiteral("b"));
  EXPECT_EQ(edit_->text(), QStringLiteral("b"));
}

TEST_F(SplashTest, GoesByItselfAndOnlyWhenEnabled) {
  // Long enough that showing it (which runs the event loop) cannot outlast
  // it on a busy machine.
  CSplashWindow::SetDisplayTime(1000);
  CSplashWindow::ShowSplashScreen(&window_);
  ASSERT_NE(CSplashWindow::Current(), nullptr);
  EXPECT_TRUE(WaitFor([] { return CSplashWindow::Current() == nullptr; }, 10000));

  CSplashWindow::EnableSplashScreen(false);
  CSplashWindow::ShowSplashScreen(&window_);
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
}

class TipDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    SetProfilePath(dir_ / "KORVA32.ini");
    tips_ = dir_ / "tips.txt";
    const std::string text = "; Kommentar\nErster Tip.\nZweiter Tip mit Umlaut: Größe.\n";
    WriteBytes(tips_, std::vector<unsigned char>(text.begin(), text.end()));
  }
  void TearDown() override {
    ui::SetModalHook({});
    SetProfilePath("");
  }
  // Runs the dialog; `answer` plays the operator.
  void Run(const std::string& tips, const std::function<void(CTipOfDayDlg&)>& answer) {
    bool shown = false;
    ui::SetModalHook([&](QDialog& dialog) {
      shown = true;
      answer(static_cast<CTipOfDayDlg&>(dialog));
      if (dialog.isVisible()) dialog.reject();
    });
    CTipOfDayDlg dialog(nullptr, {tips});
    dialog.DoModal();
    EXPECT_TRUE(shown);
  }
  ScratchDir dir_;
  std::string tips_;
};

TEST_F(TipDialogTest, CloseStoresTheCheckBoxAndOtherClosingLeavesIt) {
  Run(tips_, [](CTipOfDayDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tip of the Day"));
    EXPECT_EQ(Text(dialog, 1004), QStringLiteral("Erster Tip."));
    dialog.findChild<QPushButton*>(QStringLiteral("1002"))->click();
    EXPECT_EQ(Text(dialog, 1004), QStringLiteral("Zweiter Tip mit Umlaut: Größe."));
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("1001"));
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
  });
  EXPECT_EQ(GetProfileInt("Tip", "StartUp", 0), 1);

  // Checked again but closed with Escape: "StartUp" stays; the tips go on.
  Run(tips_, [](CTipOfDayDlg& dialog) {
    EXPECT_EQ(Text(dialog, 1004), QStringLiteral("Erster Tip."));
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("1001"));
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    dialog.reject();
  });
  EXPECT_EQ(GetProfileInt("Tip", "StartUp", 0), 1);
}

TEST_F(TipDialogTest, WithoutTipsFileItSaysSoAndHasNoNextTip) {
  Run(dir_ / "missing.txt", [](CTipOfDayDlg& dialog) {
    EXPECT_EQ(Text(dialog, 1004), QStringLiteral("Tips file ist nicht vorhanden in der Directory"));
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("1002"))->isEnabled());
  });
}

TEST(InfoDialog, ShowsTheBuildTheFiguresAndUnavailableWhenTheDriveHasNone) {
  ScratchDir dir;
  SetProfilePath(dir / "KORVA32.ini");
  WriteProfileString("Drives", "C", (dir / "no-such-folder").c_str());
  CInfoDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Info über KORVA32"));
  // The system's title line, and below it the line --version prints.
  QStringList lines;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) lines << label->text();
  const auto title = lines.indexOf(QStringLiteral("KORVA32, Version 1.2"));
  ASSERT_GE(title, 0);
  EXPECT_EQ(lines.value(title + 1), QStringLiteral("korva32 (KORVA32) " KORVA_VERSION));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]* KB$")).match(Text(dialog, 1000)).hasMatch())
      << Text(dialog, 1000).toStdString();
  EXPECT_EQ(Text(dialog, 1001), QStringLiteral("Unavailable"));

  WriteProfileString("Drives", "C", dir.path().c_str());
  CInfoDlg with_drive;
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+ KB Free on C:$")).match(Text(with_drive, 1001)).hasMatch())
      << Text(with_drive, 1001).toStdString();
  SetProfilePath("");
}

class ShellPiecesTest : public AppFixture {};

TEST_F(ShellPiecesTest, WithoutAScreenNoTipAtStartButTheCommandShowsOneAndAbout) {
  UseBarePort();
  WriteReadyProfile();
  int tips = 0, abouts = 0;
  on_dialog = [&](QDialog& dialog) {
    if (qobject_cast<CTipOfDayDlg*>(&dialog)) ++tips;
    if (qobject_cast<CInfoDlg*>(&dialog)) ++abouts;
  };
  ASSERT_TRUE(Start());
  EXPECT_EQ(tips, 0);
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
  WriteProfileInt("Tip", "StartUp", 1);
  EXPECT_TRUE(Execute(cmd::kTipOfTheDay));
  EXPECT_EQ(tips, 1);
  EXPECT_TRUE(Execute(cmd::kAppAbout));
  EXPECT_EQ(abouts, 1);
}

TEST_F(ShellPiecesTest, TheProgramIconIsOursInEverySize) {
  ASSERT_TRUE(StartOnBarePort());
  const QIcon icon = Frame().windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.availableSizes().size(), 8);
  ASSERT_TRUE(WaitFor([&] { return !Windows().empty(); }));
  EXPECT_EQ(Windows().front()->windowIcon().cacheKey(), icon.cacheKey());
}

// Needs an X display: ctest runs it again under xvfb-run (app_tests_on_screen).
TEST_F(ShellPiecesTest, OnAScreenAFirstStartShowsTheSplashAndTheTip) {
  if (QApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
  UseBarePort();
  WriteReadyProfile();
  bool tip = false, splash_meanwhile = false;
  on_dialog = [&](QDialog& dialog) {
    if (!qobject_cast<CTipOfDayDlg*>(&dialog)) return;
    tip = true;
    splash_meanwhile = CSplashWindow::Current() != nullptr && CSplashWindow::Current()->isVisible();
    dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
  };
  ASSERT_TRUE(Start());
  EXPECT_TRUE(tip);
  EXPECT_TRUE(splash_meanwhile);
  EXPECT_EQ(GetProfileInt("Tip", "StartUp", -1), 0);
  EXPECT_TRUE(WaitFor([] { return CSplashWindow::Current() == nullptr; }, 5000));
}

}  // namespace
}  // namespace korva::test

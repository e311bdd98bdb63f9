// The station database window: opened by its toolbar command on the
// embedded default, one at most, the reception flags while it is worked in,
// and the form's lookup, SAVE, previews and OPEN through its controls.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdlib>
#include <filesystem>

#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/station/daten_view.h"
#include "app/views/korva32_doc.h"
#include "app_fixture.h"
#include "converter/process_values.h"
#include "picture/picture.h"
#include "picture/save.h"
#include "platform/profile.h"

namespace korva::test {
namespace {

class StationWindowTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    UseBarePort();
    WriteReadyProfile();
    UseScratchStationList();
    std::filesystem::create_directories(dir_ / "TQBILDER");
    ASSERT_TRUE(Start());
    Execute(cmd::kReceive);  // no receive window comes between
  }
  CDatenView* Form() const {
    for (CChildFrame* frame : Windows()) {
      if (auto* view = dynamic_cast<CDatenView*>(frame->GetActiveView())) return view;
    }
    return nullptr;
  }
  QLineEdit* Field(int id) const { return Form()->findChild<QLineEdit*>(QString::number(id)); }
  QRgb PreviewPixel(int index) const {
    const QImage page = Form()->findChild<QWidget*>("form")->grab().toImage();
    return page.pixel(CDatenView::kPreviewLeft + 100,
                      (index == 0 ? CDatenView::kPreview1Top : CDatenView::kPreview2Top) + 75);
  }
  int StoredStations() const {
    int count = -1;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
      db.setDatabaseName(QString::fromStdString(dir_ / "data/KORVA32/Rufzeichen.sqlite"));
      QSqlQuery query(db);
      if (db.open() && query.exec("SELECT COUNT(*) FROM Rufzeichen") && query.next()) count = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase("check");
    return count;
  }
};

TEST_F(StationWindowTest, TheDatabaseButtonOpensOneFormAndTheFormKeepsReceptionBack) {
  EXPECT_TRUE(Enabled(cmd::kStationDatabase));
  EXPECT_FALSE(Checked(cmd::kStationDatabase));
  const int width = app_->settings.window_width;
  Execute(cmd::kStationDatabase);
  ASSERT_NE(Form(), nullptr);
  CChildFrame* form = Form()->GetParentFrame();
  EXPECT_EQ(form->size(), QSize(502, 400));
  EXPECT_EQ(app_->settings.window_width, width);
  EXPECT_EQ(Title(form), "Rufzeichen.sqlite:Rufzeichen");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data/KORVA32/Rufzeichen.sqlite"));
  EXPECT_TRUE(Checked(cmd::kStationDatabase));
  EXPECT_FALSE(Enabled(cmd::kWindowNew));
  EXPECT_FALSE(Enabled(cmd::kFileSave));
  EXPECT_EQ(RestartAllowed.load(), 0);
  EXPECT_EQ(RaiseReceiveWindow.load(), 0);

  // A picture window takes over the flags; the command brings the form back.
  Execute(cmd::kFileNew);
  ASSERT_EQ(Windows().size(), 2u);
  EXPECT_EQ(RestartAllowed.load(), 1);
  Execute(cmd::kStationDatabase);
  EXPECT_EQ(Windows().size(), 2u);
  EXPECT_EQ(Frame().ActiveChild(), form);
  EXPECT_EQ(RestartAllowed.load(), 0);

  // The focus leaving the form for the main window lets reception restart.
  Frame().activateWindow();
  ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &Frame(); }));
  Field(1034)->setFocus();
  ASSERT_TRUE(WaitFor([&] { return Field(1034)->hasFocus(); }));
  EXPECT_EQ(RestartAllowed.load(), 0);
  Frame().MdiArea()->setFocus();
  EXPECT_EQ(RestartAllowed.load(), 1);
  EXPECT_EQ(RaiseReceiveWindow.load(), 1);
  // Going from the form to the picture window: the picture view's flags.
  Field(1034)->setFocus();
  EXPECT_EQ(RestartAllowed.load(), 0);
  Frame().MdiArea()->setActiveSubWindow(Windows()[1]);
  EXPECT_EQ(RestartAllowed.load(), 1);
  EXPECT_EQ(RaiseReceiveWindow.load(), 0);

  delete form;
  EXPECT_FALSE(Checked(cmd::kStationDatabase));
  EXPECT_EQ(RestartAllowed.load(), 1);
  Execute(cmd::kStationDatabase);
  EXPECT_NE(Form(), nullptr);
}

TEST_F(StationWindowTest, TheFormLooksUpSavesPreviewsAndOpensPictures) {
  Execute(cmd::kStationDatabase);
  ASSERT_NE(Form(), nullptr);
  const QRgb shadow = Form()->palette().color(QPalette::Dark).rgb();

  // A new call sign: today's date, the default paths, grey previews.
  Field(1034)->setText("DL9ZZ");
  Field(1035)->setText("schon getippt");
  Form()->OnKillFocusCallSign();
  EXPECT_EQ(Field(1035)->text(), "");
  EXPECT_EQ(Field(1037)->text().toStdString(), StationForm::FormatDate(std::time(nullptr)));
  EXPECT_EQ(Field(1041)->text(), "C:\\TQBILDER\\DL9ZZ.BMP");
  EXPECT_EQ(Field(1051)->text(), "C:\\TQBILDER\\DL9ZZ_2.BMP");
  EXPECT_EQ(PreviewPixel(0), shadow);
  EXPECT_EQ(PreviewPixel(1), shadow);

  // SAVE twice: one station.
  Field(1035)->setText("Erna");
  auto* save = Form()->findChild<QPushButton*>("1039");
  save->click();
  Field(1036)->setText("Kiel");
  save->click();
  EXPECT_EQ(StoredStations(), 1);

  // The first picture is a BMP at its default path: previewed. The second
  // is a JPEG: refused by the preview, opened by OPEN2 all the same.
  CPicture picture;
  ASSERT_TRUE(SavePicture(picture, dir_ / "TQBILDER/DL9ZZ.BMP"));
  Form()->OnKillFocusPicture(0);
  EXPECT_EQ(Form()->PreviewImage(0).size(), QSize(340, 256));
  EXPECT_EQ(PreviewPixel(0), qRgb(0x30, 0x30, 0x30));
  RunCommand("convert -size 40x30 xc:red '" + dir_ / "TQBILDER/foto.jpg" + "'");
  Field(1051)->setText("C:\\TQBILDER\\foto.jpg");
  Form()->OnKillFocusPicture(1);
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{"Invalid bitmap file"});
  EXPECT_EQ(PreviewPixel(1), shadow);
  Form()->findChild<QPushButton*>("1052")->click();
  ASSERT_EQ(Windows().size(), 2u);
  EXPECT_EQ(Title(Windows()[1]), "foto.jpg");
  auto* opened = dynamic_cast<CKORVA32Doc*>(Windows()[1]->GetActiveView()->GetDocument());
  ASSERT_NE(opened, nullptr);
  const BYTE* pixel = opened->Picture().Pixels() + 128 * 1020 + 170 * 3;
  EXPECT_GT(pixel[2], 200);  // red
  EXPECT_LT(pixel[0], 60);

  // Looked up again later, the station comes back whole.
  Execute(cmd::kStationDatabase);
  Field(1034)->setText("DL9ZZ");
  Field(1035)->setText("");
  Form()->OnKillFocusCallSign();
  EXPECT_EQ(Field(1035)->text(), "Erna");
  EXPECT_EQ(Field(1036)->text(), "Kiel");
  EXPECT_EQ(Form()->Form().recordFound, 1);
}

}  // namespace
}  // namespace korva::test

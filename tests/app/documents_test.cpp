// Document types, File New, Open and Save through the windows.
#include <QApplication>
#include <QMouseEvent>

#include <cstring>
#include <filesystem>

#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/views/korva32_doc.h"
#include "app/views/korva32_view.h"
#include "app/shell/main_frame.h"
#include "app/views/receive_window_view.h"
#include "app_fixture.h"
#include "converter/process_values.h"
#include "picture/frame.h"
#include "picture/picture.h"
#include "picture/save.h"
#include "platform/profile.h"

namespace korva::test {
namespace {

class DocumentsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(StartOnBarePort());
    // Reception off, so that no receive window comes between.
    Execute(cmd::kReceive);
  }
};

TEST_F(DocumentsTest, FileDialogsOfferTheTemplatesFiltersInOrder) {
  EXPECT_EQ(app_->Docs().FileDialogFilters(),
            (std::vector<std::string>{"Dateityp Bitmap(*.bmp) (*.bmp *.BMP)", "Dateityp TIF(*.tif) (*.tif *.TIF)",
                                      "Dateityp JPG(*.jpg) (*.jpg *.JPG)", "Dateityp PCD(*.pcd) (*.pcd *.PCD)",
                                      "Dateityp PCX(*.pcx) (*.pcx *.PCX)", "Alle Dateien (*.*) (*)"}));
}

TEST_F(DocumentsTest, NewAndOpenedPicturesGoToPictureViewsAndIntoTheRecentList) {
  Execute(cmd::kFileNew);
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_EQ(Title(Windows()[0]), "KORVA_1");
  EXPECT_NE(dynamic_cast<CKORVA32View*>(Windows()[0]->GetActiveView()), nullptr);

  // A .BMP matches the picture type and the receive type: the first wins.
  CPicture picture;
  const std::string path = dir_ / "bild.BMP";
  ASSERT_TRUE(SavePicture(picture, path));
  ASSERT_NE(app_->Docs().OpenDocumentFile(path), nullptr);
  ASSERT_EQ(Windows().size(), 2u);
  EXPECT_EQ(Title(Windows()[1]), "bild.BMP");
  EXPECT_NE(dynamic_cast<CKORVA32View*>(Windows()[1]->GetActiveView()), nullptr);
  ASSERT_FALSE(app_->Docs().Recent().Entries().empty());
  EXPECT_EQ(app_->Docs().Recent().Entries().front(), path);
  // Opening it again brings its window to the front instead.
  app_->Docs().OpenDocumentFile(path);
  EXPECT_EQ(Windows().size(), 2u);

  Quit();
  EXPECT_EQ(GetProfileString("Recent File List", "File1", ""), path);
}

TEST_F(DocumentsTest, SavingUnderANameWithoutBmpTouchesNothing) {
  Execute(cmd::kFileNew);
  auto* document = static_cast<CKORVA32Doc*>(Windows()[0]->GetActiveView()->GetDocument());
  EXPECT_FALSE(document->DoSave(dir_ / "x.TIF", true));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.TIF"));
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{"Falsches Fileformat"});
  EXPECT_TRUE(document->DoSave(dir_ / "x.bmp", true));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "x.bmp"), 261174u);
  EXPECT_EQ(Title(Windows()[0]), "x.bmp");
}

TEST_F(DocumentsTest, RightClickInAReceiveWindowTurnsThePictureAndActivationSetsTheFlags) {
  app_->OpenReceiveWindow();
  CChildFrame* receive = Windows().back();
  // Reception is off: the thread ends at once and stamps the title.
  ASSERT_TRUE(WaitFor([&] { return ReceiveRunning == 0 && Title(receive).find('(') != std::string::npos; }));
  CPicture& picture = static_cast<CKORVA32Doc*>(receive->GetActiveView()->GetDocument())->Picture();
  for (int line = 0; line < kFrameHeight; ++line) {
    std::memset(picture.Pixels() + (kFrameHeight - 1 - line) * kFrameRowBytes, line, kFrameRowBytes);
  }
  RxLine = 120;
  QWidget* view = receive->GetActiveView();
  const QPointF at(10, 99.5f * picture.displayScale);
  QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  EXPECT_EQ(RxLine, 20);
  EXPECT_EQ(picture.Pixels()[(kFrameHeight - 1) * kFrameRowBytes], 100);  // the top line
  EXPECT_EQ(picture.Pixels()[0], 99);                                    // the bottom line
  // That press was the first half of a double-click: the second half turns nothing.
  for (QEvent::Type type : {QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonDblClick ? Qt::RightButton : Qt::NoButton;
    QMouseEvent half(type, at, view->mapToGlobal(at), Qt::RightButton, held, Qt::NoModifier);
    QApplication::sendEvent(view, &half);
  }
  EXPECT_EQ(RxLine, 20);
  EXPECT_EQ(picture.Pixels()[(kFrameHeight - 1) * kFrameRowBytes], 100);

  Execute(cmd::kFileNew);
  EXPECT_EQ(RestartAllowed, 1);
  EXPECT_EQ(RaiseReceiveWindow, 0);
  receive->ActivateFrame();
  EXPECT_EQ(RaiseReceiveWindow, 1);
}

TEST_F(DocumentsTest, ASecondWindowOnAReceivedPictureStartsNoReception) {
  app_->OpenReceiveWindow();
  CChildFrame* receive = Windows().back();
  ASSERT_TRUE(WaitFor([&] { return ReceiveRunning == 0 && Title(receive).find('(') != std::string::npos; }));
  ui::Document* document = receive->GetActiveView()->GetDocument();
  const std::string title = document->GetTitle();
  CReceiveView* receiving = ReceivingView;
  ASSERT_NE(receiving, nullptr);
  RxLine = 120;

  Execute(cmd::kWindowNew);
  ASSERT_EQ(Windows().size(), 2u);
  EXPECT_EQ(Windows()[1]->GetActiveView()->GetDocument(), document);
  Pump(300);
  EXPECT_EQ(ReceivingView, receiving);
  EXPECT_EQ(RxLine, 120);
  EXPECT_EQ(document->GetTitle(), title);
  EXPECT_EQ(ReceiveRunning, 0);
}

}  // namespace
}  // namespace korva::test

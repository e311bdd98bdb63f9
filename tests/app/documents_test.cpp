// Document types, File New, Open and Save through the windows.
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstring>
#include <filesystem>
#include <vector>

#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/views/korva32_doc.h"
#include "app/views/korva32_view.h"
#include "app/shell/main_frame.h"
#include "app/views/receive_window_view.h"
#include "app_fixture.h"
#include "converter/process_values.h"
#include "picture/frame.h"
#include "picture/load_mode.h"
#include "picture/picture.h"
#include "picture/save.h"
#include "platform/profile.h"
#include "tests/cli/fit_model.h"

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

TEST_F(DocumentsTest, FileDialogsOfferTheTemplatesFiltersInOrderAndOpenOffersAllPicturesFirst) {
  const std::vector<std::string> templates{"Dateityp Bitmap(*.bmp) (*.bmp *.BMP)", "Dateityp TIF(*.tif) (*.tif *.TIF)",
                                           "Dateityp JPG(*.jpg) (*.jpg *.JPG)", "Dateityp PCD(*.pcd) (*.pcd *.PCD)",
                                           "Dateityp PCX(*.pcx) (*.pcx *.PCX)", "Alle Dateien (*.*) (*)"};
  EXPECT_EQ(app_->Docs().FileDialogFilters(false), templates);
  const auto open = app_->Docs().FileDialogFilters(true);
  ASSERT_EQ(open.size(), templates.size() + 1);
  EXPECT_EQ(std::vector<std::string>(open.begin() + 1, open.end()), templates);
  EXPECT_EQ(open[0].rfind("Alle Bilder (", 0), 0u) << open[0];
  for (const char* pattern : {"*.bmp ", "*.JPG ", "*.jpeg ", "*.tif ", "*.pcd ", "*.PCX ", "*.png ", "*.gif ", "*.webp "}) {
    EXPECT_NE(open[0].find(pattern), std::string::npos) << pattern;
  }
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

// The frame of each document window, bottom row first as stored.
std::vector<unsigned char> FrameOf(CChildFrame* window) {
  CPicture& picture = static_cast<CKORVA32Doc*>(window->GetActiveView()->GetDocument())->Picture();
  return {picture.Pixels(), picture.Pixels() + kFrameBytes};
}

// Pictures that come through the image plugins: File/Open, the file dropped
// on the main window and korva frame give the same frame, the one the
// geometry names in ImageMagick's decoding, transparent parts over the
// frame's grey.
TEST_F(DocumentsTest, PicturesThroughTheImagePluginsOpenDropAndFrameAlike) {
  LoadMode = kLoadStretch;
  struct Kind {
    const char* name;
    const char* making;  // ImageMagick's arguments before the output
    int tolerance;       // two decoders' rounding
  };
  const Kind kinds[] = {
      {"palette.png", "-size 90x70 plasma:fractal -seed 1 -colors 40 PNG8:", 0},
      {"deep.png", "-size 90x70 gradient:'rgb(250,0,30)'-'rgb(0,20,255)' -depth 16 PNG48:", 1},
      {"alpha.png",
       "-size 90x70 plasma:fractal -seed 2 \\( -size 90x70 gradient:white-black \\) -alpha off "
       "-compose CopyOpacity -composite PNG32:",
       1},
      {"colours.gif", "-size 90x70 plasma:fractal -seed 3 -colors 64 ", 0},
      {"lossless.webp", "-size 90x70 plasma:fractal -seed 4 -define webp:lossless=true ", 0},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string path = dir_ / kind.name;
    RunCommand(std::string("convert ") + kind.making + "'" + path + "'");
    const std::size_t before = Windows().size();

    ASSERT_NE(app_->Docs().OpenDocumentFile(path), nullptr);
    ASSERT_EQ(Windows().size(), before + 1);
    const auto opened = FrameOf(Windows().back());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    app_->Docs().CloseAllDocuments();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &drop);
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(FrameOf(Windows().back()), opened);
    const std::string framed = dir_ / "framed.bmp";
    RunCommand(std::string(KORVA_BINARY_DIR "/bin/korva frame '") + path + "' '" + framed + "' --fit stretch");
    const auto file = ReadBytes(framed);
    EXPECT_EQ(std::vector<unsigned char>(file.begin() + std::min<std::size_t>(54, file.size()), file.end()), opened);
    EXPECT_TRUE(boxes_->texts().empty());

    const auto rgb = CommandOutput("convert '" + path + "' -background '#303030' -flatten -depth 8 rgb:-");
    ASSERT_EQ(rgb.size(), 90u * 70 * 3);
    int most = 0;
    for (int row = 0; row < kFrameHeight; ++row) {
      for (int column = 0; column < kFrameWidth; ++column) {
        const auto from = ModelSource(90, 70, kLoadStretch, column, row);
        const unsigned char* want = rgb.data() + (from->second * 90 + from->first) * 3;
        const unsigned char* got = opened.data() + row * kFrameRowBytes + column * 3;
        for (int i = 0; i < 3; ++i) most = std::max(most, std::abs(got[2 - i] - want[i]));
      }
    }
    EXPECT_LE(most, kind.tolerance);
    app_->Docs().CloseAllDocuments();
  }
  LoadMode = kLoadWhole;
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

// The editing of the picture windows on the offscreen platform: the
// clipboard, cut-select, drags (answered through the drag hook) and drops,
// picture-in-picture, and scrolling.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include <cstring>

#include "app/framework/drag.h"
#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/shell/frame_sizing.h"
#include "app/shell/main_frame.h"
#include "app/views/dib_mime.h"
#include "app/views/korva32_doc.h"
#include "app/views/picture_window.h"
#include "app/views/receive_window_view.h"
#include "app_fixture.h"
#include "converter/process_values.h"
#include "picture/frame.h"
#include "picture/image_plugins.h"
#include "picture/load_mode.h"
#include "picture/picture.h"
#include "picture/save.h"
#include "platform/global_memory.h"

namespace korva::test {
namespace {

using ui::PictureWindow;

struct DragSeen {
  QByteArray dib;  // our DIB as the drag carried it
  QImage image;
  Qt::DropActions actions;
  Qt::DropAction proposed = Qt::IgnoreAction;
};

const BITMAPINFOHEADER& HeaderOf(const QByteArray& dib) {
  return *reinterpret_cast<const BITMAPINFOHEADER*>(dib.constData());
}

class EditingTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(StartOnBarePort());
    Execute(cmd::kReceive);  // no receive windows in between
    QGuiApplication::clipboard()->clear();
    ui::SetDragHook([this](QDrag& drag, Qt::DropActions actions, Qt::DropAction proposed) {
      drags_.push_back({drag.mimeData()->data(ui::kDibMimeType), qvariant_cast<QImage>(drag.mimeData()->imageData()),
                        actions, proposed});
      return on_drag_ ? on_drag_(drag) : Qt::IgnoreAction;
    });
  }
  void TearDown() override {
    ui::SetDragHook({});
    AppFixture::TearDown();
  }

  // A new picture window whose view is `width` pixels wide (and tall enough).
  PictureWindow* NewWindow(int width = 400) {
    Execute(cmd::kFileNew);
    CChildFrame* frame = Frame().ActiveChild();
    const ui::FrameSize size = ui::ChildFrameSize(width);
    frame->resize(size.width, size.height);
    Pump(20);
    return static_cast<PictureWindow*>(frame->GetActiveView());
  }
  static CPicture& PictureOf(PictureWindow* view) { return view->PictureOf(); }
  // Every pixel a colour of its own.
  static void Pattern(CPicture& picture) {
    for (std::size_t i = 0; i < kFrameBytes; ++i) picture.Pixels()[i] = static_cast<BYTE>(i * 7 + i / 1020);
  }
  static void DragMouse(QWidget* view, QPoint from, QPoint to) {
    Mouse(view, QEvent::MouseButtonPress, from);
    Mouse(view, QEvent::MouseMove, to);
    Mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
  // Drags `data` onto `target` and drops it there; whether it was taken.
  static bool DropOn(QWidget* target, const QMimeData* data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::MoveAction;
  }

  std::vector<DragSeen> drags_;
  std::function<Qt::DropAction(QDrag&)> on_drag_;
};

TEST_F(EditingTest, CopyPutsTheWholeFrameOnTheClipboardForUsAndForOtherPrograms) {
  PictureWindow* view = NewWindow();
  CPicture& picture = PictureOf(view);
  Pattern(picture);
  EXPECT_FALSE(Enabled(cmd::kEditPaste));
  EXPECT_FALSE(Enabled(cmd::kEditUndo));
  ASSERT_TRUE(Execute(cmd::kEditCopy));

  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QByteArray dib = data->data(ui::kDibMimeType);
  ASSERT_EQ(dib.size(), 261160);
  EXPECT_EQ(std::memcmp(dib.constData(), picture.Header(), 40), 0);
  EXPECT_EQ(std::memcmp(dib.constData() + 40, picture.Pixels(), kFrameBytes), 0);
  const QImage image = qvariant_cast<QImage>(data->imageData());
  ASSERT_EQ(image.size(), QSize(340, 256));
  for (const QPoint p : {QPoint(0, 0), QPoint(339, 0), QPoint(17, 200), QPoint(339, 255)}) {
    const BYTE* pixel = picture.Pixels() + (kFrameHeight - 1 - p.y()) * kFrameRowBytes + p.x() * 3;
    EXPECT_EQ(image.pixelColor(p), QColor(pixel[2], pixel[1], pixel[0])) << p.x() << "," << p.y();
  }
  EXPECT_TRUE(WaitFor([&] { return Enabled(cmd::kEditPaste) && Enabled(cmd::kPictureInPicture); }, 2000));
}

TEST_F(EditingTest, PasteFillsTheFrameByTheLoadModeFromOurDibOrAnImage) {
  LoadMode = kLoadStretch;
  PictureWindow* source = NewWindow();
  Pattern(PictureOf(source));
  Execute(cmd::kEditCopy);
  PictureWindow* target = NewWindow();
  dynamic_cast<TransferView*>(target)->callSignStamped = 1;
  ASSERT_TRUE(Execute(cmd::kEditPaste));
  EXPECT_EQ(std::memcmp(PictureOf(target).Pixels(), PictureOf(source).Pixels(), kFrameBytes), 0);
  EXPECT_EQ(dynamic_cast<TransferView*>(target)->callSignStamped, 0);

  // Another program's picture (any image type) becomes a 24-bit DIB.
  QImage red(170, 128, QImage::Format_ARGB32);
  red.fill(QColor(200, 10, 20));
  QGuiApplication::clipboard()->setImage(red);
  ASSERT_TRUE(WaitFor([&] { return Enabled(cmd::kEditPaste); }, 2000));
  Execute(cmd::kEditPaste);
  for (std::size_t i = 0; i < kFrameBytes; i += 3) {
    ASSERT_EQ(PictureOf(target).Pixels()[i + 2], 200) << i;
    ASSERT_EQ(PictureOf(target).Pixels()[i], 20) << i;
  }

  // A DIB that is not 24 bits is refused by the fitter and changes nothing.
  QByteArray eight(40 + 1024 + 16, 0);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(eight.data());
  *header = BITMAPINFOHEADER{40, 4, 4, 1, 8, BI_RGB, 16, 0, 0, 0, 0};
  auto* data = new QMimeData;
  data->setData(ui::kDibMimeType, eight);
  QGuiApplication::clipboard()->setMimeData(data);
  ASSERT_TRUE(WaitFor([&] { return Enabled(cmd::kEditPaste); }, 2000));
  boxes_->clear();
  Execute(cmd::kEditPaste);
  EXPECT_EQ(boxes_->texts(), std::vector<std::string>{" Bit"});
  EXPECT_EQ(PictureOf(target).Pixels()[2], 200);

  // Text alone is no picture.
  QGuiApplication::clipboard()->setText("DL1ABC");
  EXPECT_TRUE(WaitFor([&] { return !Enabled(cmd::kEditPaste) && !Enabled(cmd::kPictureInPicture); }, 2000));
}

TEST_F(EditingTest, CutSelectMovesTheSelectionAndAClickThatMovesNothingDragsIt) {
  PictureWindow* view = NewWindow();  // s = 400 / 340
  Pattern(PictureOf(view));
  // Without cut-select a click drags the whole picture, offering copy and move.
  Click(view, {50, 50});
  ASSERT_EQ(drags_.size(), 1u);
  EXPECT_EQ(drags_[0].dib.size(), 261160);
  EXPECT_EQ(drags_[0].actions, Qt::CopyAction | Qt::MoveAction);
  EXPECT_EQ(drags_[0].proposed, Qt::CopyAction);

  ASSERT_TRUE(Execute(cmd::kEditCut));
  EXPECT_TRUE(Checked(cmd::kEditCut));
  // Dragging inside the selection moves it; nothing is dragged out.
  DragMouse(view, {50, 50}, {70, 60});
  EXPECT_EQ(view->Selection(), (ClientRect{30, 20, 200, 148}));
  EXPECT_EQ(drags_.size(), 1u);
  // A handle resizes it.
  DragMouse(view, {204, 152}, {214, 162});
  EXPECT_EQ(view->Selection(), (ClientRect{30, 20, 210, 158}));

  // A click outside moves nothing: the selection goes out, each side / s.
  Click(view, {350, 250});
  ASSERT_EQ(drags_.size(), 2u);
  const BITMAPINFOHEADER& header = HeaderOf(drags_[1].dib);
  EXPECT_EQ(header.biWidth, 178 - 25);   // trunc(210 / s) - trunc(30 / s)
  EXPECT_EQ(header.biHeight, 134 - 17);  // trunc(158 / s) - trunc(20 / s)
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(drags_[1].actions, Qt::CopyAction | Qt::MoveAction);
  const BYTE* first = reinterpret_cast<const BYTE*>(drags_[1].dib.constData()) + 40;
  EXPECT_EQ(std::memcmp(first, PictureOf(view).Pixels() + (255 - 134) * kFrameRowBytes + 25 * 3, 3), 0);

  // A selection reaching beyond the frame gives only what the frame has.
  DragMouse(view, {100, 100}, {350, 100});
  Click(view, {10, 290});
  ASSERT_EQ(drags_.size(), 3u);
  EXPECT_EQ(HeaderOf(drags_[2].dib).biWidth, 340 - static_cast<int>(280 / (400 * 0.0029411765f)));
  Execute(cmd::kEditCut);
  EXPECT_FALSE(Checked(cmd::kEditCut));
}

TEST_F(EditingTest, APictureDraggedIntoAnotherWindowIsPlacedWhereTheTrackerIsClicked) {
  PictureWindow* source = NewWindow();
  Pattern(PictureOf(source));
  PictureWindow* target = NewWindow(680);  // s = 2.0
  ASSERT_EQ(target->width(), 680);
  const std::vector<BYTE> before(PictureOf(target).Pixels(), PictureOf(target).Pixels() + kFrameBytes);
  bool own_refused = false, taken = false;
  on_drag_ = [&](QDrag& drag) {
    own_refused = !DropOn(source, drag.mimeData());
    taken = DropOn(target, drag.mimeData());
    return taken ? Qt::MoveAction : Qt::IgnoreAction;
  };
  Click(source, {50, 50});
  EXPECT_TRUE(own_refused);
  ASSERT_TRUE(taken);
  EXPECT_TRUE(source->AcceptingDrops());
  // A whole frame opens at half size: 340 x 256 client pixels at s = 2.0.
  EXPECT_TRUE(target->PictureInPictureMode());
  EXPECT_EQ(target->Selection(), (ClientRect{10, 10, 350, 266}));
  EXPECT_EQ(Frame().ActiveChild(), target->GetParentFrame());
  // Nothing is placed until the tracker has been moved or resized.
  Click(target, {100, 100});
  EXPECT_TRUE(target->PictureInPictureMode());
  // Its height follows its width: the placed picture keeps its aspect.
  DragMouse(target, {354, 270}, {194, 400});
  EXPECT_EQ(target->Tracker().rect, (ClientRect{10, 10, 190, 10 + 180 * 256 / 340}));
  DragMouse(target, {100, 100}, {111, 100});
  EXPECT_EQ(target->Selection().left, 21);
  EXPECT_EQ(target->Selection().right, 201);
  Click(target, {100, 100});
  EXPECT_FALSE(target->PictureInPictureMode());
  // Left 21 at s = 2.0 is column 10; the width is trunc(100.5 - 10.5) = 90.
  const CPicture& placed = PictureOf(target);
  const auto at = [&](int line, int column) { return placed.Pixels()[(255 - line) * kFrameRowBytes + column * 3]; };
  const auto was = [&](int line, int column) { return before[(255 - line) * kFrameRowBytes + column * 3]; };
  EXPECT_EQ(at(20, 9), was(20, 9));
  EXPECT_NE(at(20, 10), was(20, 10));
  EXPECT_NE(at(20, 99), was(20, 99));
  EXPECT_EQ(at(20, 100), was(20, 100));
  EXPECT_EQ(at(4, 50), was(4, 50));  // top 10 at s = 2.0 is line 5
  EXPECT_NE(at(5, 50), was(5, 50));
}

TEST_F(EditingTest, PictureInPictureFromTheClipboardAndTheDropRules) {
  PictureWindow* view = NewWindow(680);
  QImage blue(200, 100, QImage::Format_RGB32);
  blue.fill(QColor(0, 0, 255));
  auto* data = new QMimeData;
  data->setImageData(blue);
  // Another program's picture dropped: pixel for pixel of the frame.
  ASSERT_TRUE(DropOn(view, data));
  EXPECT_EQ(view->Selection(), (ClientRect{10, 10, 410, 210}));
  // In picture-in-picture mode no further drop is taken.
  EXPECT_FALSE(DropOn(view, data));
  DragMouse(view, {100, 100}, {110, 110});
  Click(view, {100, 100});
  EXPECT_FALSE(view->PictureInPictureMode());
  EXPECT_EQ(PictureOf(view).Pixels()[(255 - 20) * kFrameRowBytes + 50 * 3], 255);  // blue

  // From the clipboard: the selection stays, placed as soon as it is clicked.
  QGuiApplication::clipboard()->setMimeData(data);
  ASSERT_TRUE(WaitFor([&] { return Enabled(cmd::kPictureInPicture); }, 2000));
  Execute(cmd::kPictureInPicture);
  EXPECT_TRUE(view->PictureInPictureMode());
  EXPECT_EQ(view->Selection(), (ClientRect{20, 20, 420, 220}));
  Click(view, {600, 400});
  EXPECT_FALSE(view->PictureInPictureMode());
}

TEST_F(EditingTest, AReceiveWindowOffersItsWholePictureToBeMoved) {
  app_->OpenReceiveWindow();
  ASSERT_TRUE(WaitFor([] { return ReceiveRunning == 0; }));
  auto* view = static_cast<PictureWindow*>(Frame().ActiveChild()->GetActiveView());
  Click(view, {50, 50});
  ASSERT_EQ(drags_.size(), 1u);
  EXPECT_EQ(drags_[0].actions, Qt::MoveAction);
  EXPECT_EQ(drags_[0].proposed, Qt::MoveAction);
  // Its selection offers copy and move as everywhere.
  Execute(cmd::kEditCut);
  Click(view, {300, 250});
  ASSERT_EQ(drags_.size(), 2u);
  EXPECT_EQ(drags_[1].actions, Qt::CopyAction | Qt::MoveAction);
}

TEST_F(EditingTest, ADroppedPictureKeepsTheCursorInTheViewUntilItIsPlaced) {
  PictureWindow* view = NewWindow();
  Frame().activateWindow();
  ASSERT_TRUE(WaitFor([&] { return view->isActiveWindow(); }, 2000));
  auto* data = new QMimeData;
  data->setImageData(QImage(40, 30, QImage::Format_RGB32));
  ASSERT_TRUE(DropOn(view, data));
  Pump(20);
  const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
  QCursor::setPos(area.bottomRight() + QPoint(300, 200));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view, &leave);
  EXPECT_EQ(QCursor::pos(), area.bottomRight());
  // Placed: the cursor is free again.
  DragMouse(view, {20, 20}, {30, 30});
  Click(view, {30, 30});
  ASSERT_FALSE(view->PictureInPictureMode());
  QCursor::setPos(area.bottomRight() + QPoint(300, 200));
  QApplication::sendEvent(view, &leave);
  EXPECT_EQ(QCursor::pos(), area.bottomRight() + QPoint(300, 200));
  delete data;
}

TEST_F(EditingTest, FilesDroppedOnTheMainWindowOpenAsDocuments) {
  CPicture picture;
  const std::string path = dir_ / "bild.bmp";
  ASSERT_TRUE(SavePicture(picture, path));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  ASSERT_TRUE(Frame().acceptDrops());
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Frame(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Frame(), &drop);
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_EQ(Title(Windows()[0]), "bild.bmp");
}

TEST_F(EditingTest, AShortWindowScrollsExceptWhileItsPictureIsSentOrReceived) {
  PictureWindow* view = NewWindow();
  view->GetParentFrame()->resize(view->GetParentFrame()->width(), 200);
  Pump(20);
  auto* bar = view->findChild<QScrollBar*>();
  ASSERT_TRUE(bar != nullptr && bar->isVisible());
  // The frame is as wide as the client area beside the bar.
  EXPECT_EQ(view->width() - bar->width(), static_cast<int>(dynamic_cast<TransferView*>(view)->displayScale / 0.0029411765f + 0.5f));
  const auto wheel = [&] {
    QWheelEvent event(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
  };
  wheel();
  EXPECT_GT(view->ScrollPosition(), 0);
  dynamic_cast<TransferView*>(view)->ScrollToOrigin();
  EXPECT_EQ(view->ScrollPosition(), 0);

  SendRunning = 1;
  wheel();
  bar->setValue(bar->maximum());
  EXPECT_EQ(view->ScrollPosition(), 0);
  SendRunning = 0;
  bar->setValue(bar->maximum());
  EXPECT_EQ(view->ScrollPosition(), bar->maximum());
  // Clicks land on the picture point under the pointer.
  Execute(cmd::kEditCut);
  const int scrolled = view->ScrollPosition();
  DragMouse(view, {50, 50 - scrolled}, {60, 60 - scrolled});
  EXPECT_EQ(view->Selection(), (ClientRect{20, 20, 190, 148}));

  // A receive window also keeps still while a reception runs.
  app_->OpenReceiveWindow();
  ASSERT_TRUE(WaitFor([] { return ReceiveRunning == 0; }));
  auto* receive = static_cast<PictureWindow*>(Frame().ActiveChild()->GetActiveView());
  receive->GetParentFrame()->resize(receive->GetParentFrame()->width(), 200);
  Pump(20);
  ReceiveRunning = 1;
  receive->findChild<QScrollBar*>()->setValue(50);
  EXPECT_EQ(receive->ScrollPosition(), 0);
  ReceiveRunning = 0;
  receive->findChild<QScrollBar*>()->setValue(50);
  EXPECT_EQ(receive->ScrollPosition(), 50);
}

TEST_F(EditingTest, ALineStoredInAScrolledWindowIsRepaintedWhereItShows) {
  app_->OpenReceiveWindow();
  ASSERT_TRUE(WaitFor([] { return ReceiveRunning == 0; }));
  CChildFrame* frame = Frame().ActiveChild();
  auto* view = static_cast<PictureWindow*>(frame->GetActiveView());
  frame->resize(frame->width(), 200);
  Pump(50);
  auto* bar = view->findChild<QScrollBar*>();
  ASSERT_TRUE(bar->isVisible());
  bar->setValue(100);
  Pump(50);
  CPicture& picture = PictureOf(view);
  const int line = 200;
  std::memset(picture.Pixels() + (kFrameHeight - 1 - line) * kFrameRowBytes, 0xFF, kFrameRowBytes);
  dynamic_cast<TransferView*>(view)->LineStored(line);
  Pump(100);
  const QImage screen = Frame().screen()->grabWindow(0).toImage();
  const int y = static_cast<int>((line + 0.5f) * picture.displayScale) - view->ScrollPosition();
  const QPoint at = view->mapTo(&Frame(), QPoint(view->width() / 3, y)) + Frame().geometry().topLeft();
  EXPECT_EQ(screen.pixelColor(at).rgb(), QColor(255, 255, 255).rgb());
}

// A DIB from the clipboard may come from any program: it is shown only when
// the block holds every row its header announces.
TEST(DibMimeTest, AnImageIsMadeOnlyFromABlockThatHoldsItsPixels) {
  struct Case {
    const char* what;
    LONG width, height;
    WORD bits;
    DWORD colours;
    std::size_t bytes_less;  // the block cut short by this much
    bool shown;
  };
  const Case cases[] = {
      {"3 x 2, bottom up", 3, 2, 24, 0, 0, true},
      {"3 x 2, top down", 3, -2, 24, 0, 0, true},
      {"a colour table before the pixels", 3, 2, 24, 2, 0, true},
      {"the last row one byte short", 3, 2, 24, 0, 1, false},
      {"a colour table running past the end", 3, 2, 24, 0xFFFFFFFF, 0, false},
      {"8 bits", 3, 2, 8, 0, 0, false},
      {"no width", 0, 2, 24, 0, 0, false},
      {"no height", 3, 0, 24, 0, 0, false},
      {"a size whose pixel count overflows", 0x7FFFFFFF, -0x7FFFFFFF, 24, 0, 0, false},
  };
  for (const Case& c : cases) {
    // The block as its header describes it: rows of 3 pixels padded to 12 bytes.
    const std::size_t colours = c.colours == 0xFFFFFFFF ? 0 : c.colours;
    std::vector<unsigned char> block(sizeof(BITMAPINFOHEADER) + 4 * colours + 2 * 12 - c.bytes_less);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = c.width;
    header->biHeight = c.height;
    header->biPlanes = 1;
    header->biBitCount = c.bits;
    header->biCompression = BI_RGB;
    header->biClrUsed = c.colours;
    unsigned char* pixels = block.data() + sizeof(BITMAPINFOHEADER) + 4 * colours;
    const std::size_t pixel_bytes = block.size() - sizeof(BITMAPINFOHEADER) - 4 * colours;
    for (std::size_t i = 0; i < pixel_bytes; ++i) pixels[i] = static_cast<unsigned char>(i);

    const QImage image = ImageFromDib(header, block.size());
    EXPECT_EQ(!image.isNull(), c.shown) << c.what;
    if (image.isNull() || !c.shown) continue;
    EXPECT_EQ(image.size(), QSize(3, 2)) << c.what;
    // The first pixel of the top row: blue, green, red at the top row's start.
    const std::size_t top = c.height < 0 ? 0 : 12;
    EXPECT_EQ(image.pixelColor(0, 0), QColor(pixels[top + 2], pixels[top + 1], pixels[top])) << c.what;
  }
}

}  // namespace
}  // namespace korva::test

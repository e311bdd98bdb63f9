// Text labelling in the windows on the offscreen platform: typing, dragging
// and committing text in the picture view and the receive view, Backspace,
// and the call sign that TX stamps before a picture goes out.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <filesystem>
#include <set>
#include <utility>

#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/shell/frame_sizing.h"
#include "app/shell/main_frame.h"
#include "app/views/picture_window.h"
#include "app_fixture.h"
#include "converter/process_values.h"
#include "picture/frame.h"
#include "picture/picture.h"
#include "platform/profile.h"
#include "transfer/receive_view.h"
#include "transfer/transfer_view.h"

namespace korva::test {
namespace {

using ui::PictureWindow;
using Pixels = std::set<std::pair<int, int>>;  // picture points (x, y from the top)

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kYellow = 0xFFFFFF00;

QRgb FramePixel(const CPicture& picture, int x, int y) {
  const BYTE* p = picture.Pixels() + (kFrameHeight - 1 - y) * kFrameRowBytes + x * 3;
  return qRgb(p[2], p[1], p[0]);
}

Pixels FrameInk(const CPicture& picture, QRgb colour) {
  Pixels ink;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      if (FramePixel(picture, x, y) == colour) ink.insert({x, y});
    }
  }
  return ink;
}

Pixels Shifted(const Pixels& pixels, int dx, int dy) {
  Pixels out;
  for (const auto& [x, y] : pixels) out.insert({x + dx, y + dy});
  return out;
}

class TextWindowTest : public AppFixture {
 protected:
  // The program on a bare port with reception off; text in red.
  void StartQuiet() {
    ASSERT_TRUE(StartOnBarePort());
    Execute(cmd::kReceive);
    app_->settings.font_color = 0x0000FF;
  }

  // A picture window or a receive window whose view is 680 pixels wide:
  // display scale 2.0.
  PictureWindow* NewWindow(bool receive) {
    if (receive) {
      app_->OpenReceiveWindow();
      EXPECT_TRUE(WaitFor([] { return ReceiveRunning == 0; }));
    } else {
      Execute(cmd::kFileNew);
    }
    CChildFrame* frame = Frame().ActiveChild();
    const ui::FrameSize size = ui::ChildFrameSize(680);
    frame->setGeometry(0, 0, size.width, size.height);
    Pump(20);
    auto* view = static_cast<PictureWindow*>(frame->GetActiveView());
    EXPECT_EQ(view->width(), 680);
    return view;
  }
  // A pixel of a view as the screen shows it now, after the repaints asked for.
  QRgb OnScreen(PictureWindow* view, QPoint at) {
    Pump(20);
    const QImage screen = Frame().screen()->grabWindow(0).toImage();
    return screen.pixel(view->mapTo(&Frame(), at) + Frame().geometry().topLeft());
  }
  static TransferView& Transfer(PictureWindow* view) { return *dynamic_cast<TransferView*>(view); }

  static void Type(QWidget* view, const QString& text) {
    for (const QChar ch : text) Key(view, Qt::Key_unknown, QString(ch));
  }
  static void Key(QWidget* view, int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(view, &event);
  }

  // The picture points whose pixel at the centre of their square in the view
  // (scale 2.0) shows `colour`, and those under the tracker's hatched band.
  static std::pair<Pixels, Pixels> ShownInk(PictureWindow* view, QRgb colour) {
    const QImage shown = view->grab().toImage();
    const ClientRect inner = view->Tracker().rect;
    const ClientRect outer = view->Tracker().Bounds();
    Pixels ink, covered;
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const int u = 2 * x + 1, v = 2 * y + 1;
        const auto in = [&](const ClientRect& r) { return u >= r.left && u < r.right && v >= r.top && v < r.bottom; };
        if (in(outer) && !in(inner)) {
          covered.insert({x, y});
        } else if (shown.pixel(u, v) == colour) {
          ink.insert({x, y});
        }
      }
    }
    return {ink, covered};
  }
};

TEST_F(TextWindowTest, TypedTextIsDraggedAndCommittedWhereItsPreviewShowedInBothViews) {
  StartQuiet();
  for (const bool receive : {false, true}) {
    SCOPED_TRACE(receive ? "receive window" : "picture window");
    PictureWindow* view = NewWindow(receive);
    const CPicture& picture = view->PictureOf();
    ASSERT_TRUE(Execute(cmd::kText));
    EXPECT_TRUE(Checked(cmd::kText));
    EXPECT_FALSE(Enabled(cmd::kShadow));

    // Latin-1 from the keyboard; what lies beyond it and control codes type nothing.
    Click(view, {100, 160});  // picture point (50, 80)
    Pump(20);
    Type(view, QString::fromUtf8("Tä€\t"));
    Key(view, Qt::Key_Escape, "\x1b");
    const auto& glyphs = view->Text().PendingGlyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[1]->Character(), 0xE4);
    EXPECT_TRUE(Enabled(cmd::kShadow));
    EXPECT_TRUE(FrameInk(picture, kRed).empty());
    // The tracker around the first glyph shows, handles and all.
    const ClientRect tracker = view->Tracker().rect;
    EXPECT_EQ(OnScreen(view, {tracker.left - 4, tracker.top - 4}), qRgb(0, 0, 0));

    // The tracker drags the text: 17 and 9 client pixels are 8 and 4 picture pixels.
    const QPoint from((tracker.left + tracker.right) / 2, (tracker.top + tracker.bottom) / 2);
    Mouse(view, QEvent::MouseButtonPress, from);
    Mouse(view, QEvent::MouseMove, from + QPoint(17, 9));
    Mouse(view, QEvent::MouseButtonRelease, from + QPoint(17, 9), Qt::NoButton);
    Pump(50);
    EXPECT_EQ(view->Text().StartX(), 58);
    EXPECT_EQ(view->Text().StartY(), 84);
    EXPECT_EQ(view->Text().PendingGlyphs().size(), 2u);
    const auto [preview, covered] = ShownInk(view, kRed);

    Key(view, Qt::Key_Return, "\r");
    EXPECT_FALSE(view->Text().TextMode());
    EXPECT_FALSE(Checked(cmd::kText));
    Pixels committed = FrameInk(picture, kRed);
    EXPECT_GT(committed.size(), 100u);
    EXPECT_GE(committed.begin()->first, 58);
    for (const auto& point : covered) committed.erase(point);
    EXPECT_EQ(committed, preview);
  }
}

TEST_F(TextWindowTest, BackspaceTakesTheLastGlyphBackAndTheStampOnlyInThePictureView) {
  StartQuiet();
  // "Tx", Backspace, "e" writes what "Te" writes.
  PictureWindow* typed = NewWindow(false);
  Execute(cmd::kText);
  Type(typed, "Tx");
  Key(typed, Qt::Key_Backspace, "\b");
  Type(typed, "e");
  Key(typed, Qt::Key_Return, "\r");
  PictureWindow* plain = NewWindow(false);
  Execute(cmd::kText);
  Type(plain, "Te");
  Key(plain, Qt::Key_Return, "\r");
  EXPECT_EQ(FrameInk(typed->PictureOf(), kRed), FrameInk(plain->PictureOf(), kRed));
  EXPECT_FALSE(FrameInk(plain->PictureOf(), kRed).empty());

  // The stamp command leaves the call sign pending, twice over; Backspace
  // takes a glyph back and, in the picture view only, the stamp.
  for (const bool receive : {false, true}) {
    SCOPED_TRACE(receive ? "receive window" : "picture window");
    PictureWindow* view = NewWindow(receive);
    ASSERT_TRUE(Execute(cmd::kStampCallSign));
    EXPECT_TRUE(Checked(cmd::kText));
    EXPECT_EQ(view->Text().PendingGlyphs().size(), 12u);  // DL1ABC in two colours
    EXPECT_EQ(Transfer(view).callSignStamped, 1);
    Key(view, Qt::Key_Backspace, "\b");
    EXPECT_EQ(view->Text().PendingGlyphs().size(), 11u);
    EXPECT_EQ(Transfer(view).callSignStamped, receive ? 1 : 0);
  }
}

TEST_F(TextWindowTest, TxStampsTheCallSignIntoTheFrameAndTheSentPictureAndCommitsTypedText) {
  UseConverter({"--fast", "--interval", "60"});
  WriteReadyProfile();
  WriteProfileInt("Start", "CallPosX", 40);
  WriteProfileInt("Start", "CallPosY", 120);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Execute(cmd::kFileNew));
  CChildFrame* window = Frame().ActiveChild();
  auto* view = static_cast<PictureWindow*>(window->GetActiveView());
  const CPicture& picture = view->PictureOf();

  Execute(cmd::kSend);
  EXPECT_FALSE(view->Text().TextMode());
  // The shadow pass in yellow at (40, 120), the red pass 2 pixels right and
  // down over it: every yellow pixel has red 2 right and down of it.
  const Pixels yellow = FrameInk(picture, kYellow), red = FrameInk(picture, kRed);
  ASSERT_GT(yellow.size(), 50u);
  ASSERT_GT(red.size(), yellow.size());
  for (const auto& [x, y] : Shifted(yellow, 2, 2)) ASSERT_TRUE(red.count({x, y})) << x << "," << y;
  int yellowLeft = kFrameWidth, yellowBottom = 0, redBottom = 0;
  for (const auto& [x, y] : yellow) yellowLeft = std::min(yellowLeft, x), yellowBottom = std::max(yellowBottom, y);
  for (const auto& [x, y] : red) redBottom = std::max(redBottom, y);
  EXPECT_GE(yellowLeft, 40);
  EXPECT_LE(yellowLeft, 45);
  EXPECT_EQ(yellowBottom, 119);  // "DL1ABC" stands on the baseline at y 120
  EXPECT_EQ(redBottom, 121);

  // The converter received it so (samples are even and at least 3).
  std::filesystem::path sent;
  ASSERT_TRUE(WaitFor([&] {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "tx", ec)) sent = entry.path();
    return !sent.empty() && SendRunning == 0 && Title(window).find("TX") != std::string::npos;
  })) << converter_->Log();
  const QImage received(QString::fromStdString(sent.string()));
  ASSERT_EQ(received.size(), QSize(kFrameWidth, kFrameHeight));
  const auto near = [](QRgb got, QRgb want) {
    return std::abs(qRed(got) - qRed(want)) <= 3 && std::abs(qGreen(got) - qGreen(want)) <= 3 &&
           std::abs(qBlue(got) - qBlue(want)) <= 3;
  };
  for (const auto& [x, y] : yellow) ASSERT_TRUE(near(received.pixel(x, y), kYellow)) << x << "," << y;
  for (const auto& [x, y] : red) ASSERT_TRUE(near(received.pixel(x, y), kRed)) << x << "," << y;

  // A call sign beginning with "#" is not stamped; text being typed is
  // committed all the same (in a receive window here).
  CallSign = "#DL1ABC";
  app_->OpenReceiveWindow();
  CChildFrame* receiveWindow = Windows().back();
  receiveWindow->ActivateFrame();
  auto* receive = static_cast<PictureWindow*>(receiveWindow->GetActiveView());
  ASSERT_NE(dynamic_cast<CReceiveView*>(receive), nullptr);
  Execute(cmd::kText);
  Type(receive, "Hi");  // black
  boxes_->setAnswer(IDYES);
  Execute(cmd::kSend);
  ASSERT_EQ(SendOn, 1);
  EXPECT_EQ(Transfer(receive).callSignStamped, 1);
  EXPECT_FALSE(receive->Text().TextMode());
  EXPECT_GT(FrameInk(receive->PictureOf(), qRgb(0, 0, 0)).size(), 30u);
  EXPECT_TRUE(FrameInk(receive->PictureOf(), kYellow).empty());
  Execute(cmd::kSend);
  ASSERT_TRUE(WaitFor([&] { return SendRunning == 0 && Title(receiveWindow).find("TX") != std::string::npos; }));
}

}  // namespace
}  // namespace korva::test

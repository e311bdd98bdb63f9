// The clipboard and drag and drop with a real X display (ctest runs this
// under xvfb-run): other programs read our copy and give us their
// pictures through xclip, and xdotool's pointer drags a picture from one
// window into another.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>

#include <cstring>

#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/views/dib_mime.h"
#include "app/views/picture_window.h"
#include "app_fixture.h"
#include "picture/frame.h"
#include "picture/load_mode.h"
#include "picture/picture.h"

namespace korva::test {
namespace {

using ui::PictureWindow;

class OnScreenTest : public AppFixture {
 protected:
  void SetUp() override {
    if (QApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    AppFixture::SetUp();
    ASSERT_TRUE(StartOnBarePort());
    Execute(cmd::kReceive);  // no receive windows in between
    QGuiApplication::clipboard()->clear();  // what an earlier test left there
  }
  PictureWindow* NewWindow() {
    Execute(cmd::kFileNew);
    return static_cast<PictureWindow*>(Frame().ActiveChild()->GetActiveView());
  }
  // Runs a program while the event loop goes on (it may talk to us through
  // the display); its exit code.
  int RunAlongside(const std::vector<std::string>& argv, const std::string& out = "/dev/null") {
    ChildProcess program(argv, out, dir_ / "program.err");
    int status = -1;
    if (!WaitFor([&] { return (status = program.Wait(0)) != -1; }, 20000)) return -1;
    return ExitCode(status);
  }
};

TEST_F(OnScreenTest, AnotherProgramReadsTheCopyAsA340By256Picture) {
  PictureWindow* view = NewWindow();
  CPicture& picture = view->PictureOf();
  for (std::size_t i = 0; i < kFrameBytes; ++i) picture.Pixels()[i] = static_cast<BYTE>(i % 251);
  ASSERT_TRUE(Execute(cmd::kEditCopy));

  const std::string png = dir_ / "copy.png";
  ASSERT_EQ(RunAlongside({"/usr/bin/xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, png), 0)
      << ReadText(dir_ / "program.err");
  const QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(340, 256));
  const BYTE* top_left = picture.Pixels() + (kFrameHeight - 1) * kFrameRowBytes;
  EXPECT_EQ(image.pixelColor(0, 0).rgb(), QColor(top_left[2], top_left[1], top_left[0]).rgb());
  const std::string dib = dir_ / "copy.dib";
  ASSERT_EQ(RunAlongside({"/usr/bin/xclip", "-selection", "clipboard", "-t", ui::kDibMimeType, "-o"}, dib), 0);
  EXPECT_EQ(ReadBytes(dib).size(), 261160u);
}

TEST_F(OnScreenTest, APictureAnotherProgramCopiedPastesByTheLoadMode) {
  QImage green(64, 48, QImage::Format_RGB32);
  green.fill(QColor(10, 220, 30));
  const std::string png = dir_ / "green.png";
  ASSERT_TRUE(green.save(QString::fromStdString(png)));
  // xclip keeps the selection until someone else takes it.
  ChildProcess owner({"/usr/bin/xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", png},
                     "/dev/null", dir_ / "owner.err");
  PictureWindow* view = NewWindow();
  ASSERT_TRUE(WaitFor([&] { return Enabled(cmd::kEditPaste); }, 10000)) << ReadText(dir_ / "owner.err");
  LoadMode = kLoadStretch;
  Execute(cmd::kEditPaste);
  const BYTE* pixels = view->PictureOf().Pixels();
  for (std::size_t i = 0; i < kFrameBytes; i += 3) {
    ASSERT_EQ(pixels[i + 1], 220) << i;
    ASSERT_EQ(pixels[i + 2], 10) << i;
  }
}

TEST_F(OnScreenTest, APictureDraggedWithThePointerOpensInTheOtherWindowToBePlaced) {
  PictureWindow* source = NewWindow();
  for (std::size_t i = 0; i < kFrameBytes; ++i) source->PictureOf().Pixels()[i] = static_cast<BYTE>(i % 253);
  PictureWindow* target = NewWindow();
  Frame().MdiArea()->tileSubWindows();
  Pump(300);
  const QPoint from = source->mapToGlobal(QPoint(source->width() / 2, source->height() / 2));
  const QPoint to = target->mapToGlobal(QPoint(target->width() / 2, target->height() / 2));
  const auto move = [](QPoint p) { return "xdotool mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()); };
  std::string script = move(from) + " && sleep 0.3 && xdotool mousedown 1 && sleep 0.3";
  for (int step = 1; step <= 8; ++step) script += " && " + move(from + (to - from) * step / 8) + " && sleep 0.1";
  script += " && sleep 0.3 && xdotool mouseup 1";
  ASSERT_EQ(RunAlongside({"/bin/sh", "-c", script}), 0) << ReadText(dir_ / "program.err");
  ASSERT_TRUE(WaitFor([&] { return target->PictureInPictureMode(); }, 5000));
  const int client = target->width();  // the whole frame at half size
  EXPECT_EQ(target->Selection(), (ClientRect{10, 10, 10 + 340 * client / 680, 10 + 256 * client / 680}));
  EXPECT_FALSE(source->PictureInPictureMode());

  // Until it is placed the pointer cannot leave the window.
  ASSERT_EQ(RunAlongside({"/bin/sh", "-c", move(to + QPoint(2000, 2000)) + " && sleep 0.3"}), 0);
  Pump(200);
  const QRect area(target->mapToGlobal(QPoint(0, 0)), target->size());
  EXPECT_TRUE(area.contains(QCursor::pos())) << QCursor::pos().x() << "," << QCursor::pos().y();
}

}  // namespace
}  // namespace korva::test

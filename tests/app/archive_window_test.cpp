// The archive of received pictures as the operator meets it: pictures
// received through korva-converter appear in the archive folder as they
// complete, the Einstellungen menu switches it, and neither a folder that
// cannot be written nor a slow disk holds up reception.
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/framework/view.h"
#include "app/views/korva32_doc.h"
#include "app_fixture.h"
#include "archive/reception_archive.h"
#include "picture/frame.h"
#include "picture/picture.h"
#include "platform/profile.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Pngs(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The pixels of a PNG as a frame: bottom row first, blue, green, red.
std::vector<BYTE> FrameOfPng(const fs::path& file) {
  const QImage image = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB888);
  std::vector<BYTE> frame;
  if (image.width() != kFrameWidth || image.height() != kFrameHeight) return frame;
  for (int y = kFrameHeight - 1; y >= 0; --y) {
    const uchar* rgb = image.constScanLine(y);
    for (int x = 0; x < kFrameWidth; ++x) frame.insert(frame.end(), {rgb[3 * x + 2], rgb[3 * x + 1], rgb[3 * x]});
  }
  return frame;
}

std::vector<BYTE> FrameIn(CChildFrame* window) {
  CPicture& picture = static_cast<CKORVA32Doc*>(window->GetActiveView()->GetDocument())->Picture();
  return {picture.Pixels(), picture.Pixels() + kFrameBytes};
}

class ArchiveWindowTest : public AppFixture {
 protected:
  fs::path Folder() const { return dir_.path() / "Pictures/KORVA32"; }
  // Receive windows whose picture is complete: every one but the newest.
  int CompletePictures() const { return std::max(0, static_cast<int>(Windows().size()) - 1); }
};

TEST_F(ArchiveWindowTest, EachReceivedPictureLandsAsAPngEqualToItsFrame) {
  UseConverter({"--fast", "--interval", "0.3"});
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Checked(cmd::kArchive));
  ASSERT_TRUE(WaitFor([&] { return CompletePictures() >= 2; }, 30000)) << converter_->Log();
  ASSERT_TRUE(WaitFor([&] { return Pngs(Folder()).size() >= 2; }));
  const auto files = Pngs(Folder());
  EXPECT_EQ(FrameOfPng(files[0]), FrameIn(Windows()[0]));
  EXPECT_EQ(FrameOfPng(files[1]), FrameIn(Windows()[1]));
  EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(\d{4}-\d\d-\d\d_\d{6}_M1(_\d+)?\.png)")))
      << files[0];
  const QImage first(QString::fromStdString(files[0].string()));
  EXPECT_EQ(first.text(QStringLiteral("Station")), QStringLiteral("DL1ABC"));
  EXPECT_TRUE(boxes_->texts().empty());
}

TEST_F(ArchiveWindowTest, TheMenuEntrySwitchesItAndTheProfileKeepsTheChoice) {
  UseConverter({"--fast", "--interval", "0.3"});
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Execute(cmd::kArchive));
  EXPECT_FALSE(Checked(cmd::kArchive));
  EXPECT_EQ(GetProfileInt("Archiv", "Aktiv", 1), 0);
  ASSERT_TRUE(WaitFor([&] { return CompletePictures() >= 1; }, 30000)) << converter_->Log();
  app_->Archive()->Archive().Flush();
  EXPECT_TRUE(Pngs(Folder()).empty());
}

TEST_F(ArchiveWindowTest, AFolderThatCannotBeWrittenIsToldOnceAndReceptionGoesOn) {
  UseConverter({"--fast", "--interval", "0.3"});
  WriteReadyProfile();
  WriteBytes(dir_ / "file", {'x'});
  WriteProfileString("Archiv", "Ordner", (dir_ / "file/KORVA32").c_str());
  ASSERT_TRUE(Start());
  ASSERT_TRUE(WaitFor([&] { return CompletePictures() >= 2; }, 30000)) << converter_->Log();
  app_->Archive()->Archive().Flush();
  Pump(100);
  const auto texts = boxes_->texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("Empfangene Bilder können nicht archiviert werden:\n" + dir_ / "file/KORVA32", 0), 0u)
      << texts[0];
}

TEST_F(ArchiveWindowTest, ASlowDiskDoesNotHoldUpReception) {
  UseConverter({"--fast", "--interval", "0.3"});
  WriteReadyProfile();
  ASSERT_TRUE(Start());
  std::promise<void> disk_ready;
  std::shared_future<void> ready = disk_ready.get_future().share();
  app_->Archive()->Archive().SetBeforeWrite([ready] { ready.wait(); });
  ASSERT_TRUE(WaitFor([&] { return CompletePictures() >= 2; }, 30000)) << converter_->Log();
  EXPECT_TRUE(Pngs(Folder()).empty());
  disk_ready.set_value();
  app_->Archive()->Archive().Flush();
  EXPECT_GE(Pngs(Folder()).size(), 2u);
}

}  // namespace
}  // namespace korva::test

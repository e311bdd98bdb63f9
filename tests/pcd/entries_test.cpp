// The library's entries besides decoding: file test, refusals and their
// messages, the writing and dialog stand-ins, and what the library exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "korva/pcd.h"
#include "platform/cursor.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"
#include "tests/pcd/pcd_test_support.h"

namespace {

using Texts = std::vector<std::string>;

// Every sample is the same: luminance 100 and chrominances 156 and 137, the very values YccToRgb
// subtracts. So each channel is the truncated 1.3584 × 100 = 135.84, which is grey 135.
const pcd_test::Samples kGrey{[](int, int) { return BYTE(100); }, [](int, int) { return BYTE(156); },
                              [](int, int) { return BYTE(137); }};

// Returns a zero-filled file of `size` bytes holding at most seven signature bytes at
// kSignatureAt. A size of 2054 leaves room for only 2054 − 2048 = 6 of them, which cuts the
// signature short.
std::vector<BYTE> WithSignature(std::size_t size, const char* signature = "PCD_IPI") {
  std::vector<BYTE> bytes(size, 0);
  std::memcpy(&bytes[pcd_test::kSignatureAt], signature, std::min<std::size_t>(7, size - pcd_test::kSignatureAt));
  return bytes;
}

// Every box shown must carry the library's caption and the exclamation, task-modal style. With no
// boxes it checks nothing, so it is always paired with a check on the texts.
void ExpectLibraryBoxes(const korva::MessageBoxRecorder& boxes) {
  for (const auto& box : boxes.entries()) {
    EXPECT_EQ(box.caption, "KORVA_PCD.DLL");
    EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  }
}

// Installs its hook when constructed and puts the previous hook back when destroyed, so a log sees
// only the cursor changes made while it lives. `then` runs after the shape has been recorded.
struct CursorLog {
  std::vector<korva::CursorShape> shapes;
  std::function<void(korva::CursorShape)> then;  // run at each change
  korva::CursorHook previous = korva::SetCursorHook([this](korva::CursorShape shape) {
    shapes.push_back(shape);
    if (then) then(shape);
  });
  ~CursorLog() { korva::SetCursorHook(previous); }
};

// The first five cases fail ConvertIsPCDFile. The last two pass it, since both hold the whole
// signature (2055 = 2048 + 7 bytes), yet ReadPCD still refuses them with the reading message.
TEST(ReadPCD, RefusesWhatIsNoCompleteImagePackWithTheMatchingMessage) {
  pcd_test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  struct Case {
    const char* what;
    std::string path;
    BOOL is_pcd;
    Texts messages;
  };
  const Texts not_pcd{"Keine gültige PCD-Datei!"};
  const Texts unreadable{"Fehler beim Lesen der PCD-Datei!"};
  const Case cases[] = {
      {"missing file", (dir.path() / "none.pcd").string(), 0, not_pcd},
      {"directory", (dir.path() / "folder").string(), 0, not_pcd},
      {"empty file", dir.write("empty.pcd", {}), 0, not_pcd},
      {"signature cut short", dir.write("cut.pcd", WithSignature(2054)), 0, not_pcd},
      {"other signature", dir.write("other.pcd", WithSignature(pcd_test::kShortestPack, "PCD_OPA")), 0, not_pcd},
      {"signature only", dir.write("sig.pcd", WithSignature(2055)), 1, unreadable},
      {"no orientation byte", dir.write("short.pcd", WithSignature(pcd_test::kShortestPack - 1)), 1, unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    korva::MessageBoxRecorder boxes;
    CursorLog cursor;
    EXPECT_EQ(ConvertIsPCDFile(c.path.c_str()), c.is_pcd);
    // The file test shows no box of its own; only ReadPCD reports.
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(ReadPCD(c.path.c_str()), nullptr);
    EXPECT_EQ(boxes.texts(), c.messages);
    ExpectLibraryBoxes(boxes);
    // Each refusal comes before the wait cursor, so the cursor never changes.
    EXPECT_TRUE(cursor.shapes.empty());
  }
  korva::MessageBoxRecorder boxes;
  // A null path counts as no PCD file for both entries.
  EXPECT_EQ(ConvertIsPCDFile(nullptr), 0);
  EXPECT_EQ(ReadPCD(nullptr), nullptr);
  EXPECT_EQ(boxes.texts(), not_pcd);
  EXPECT_EQ(korva::LiveGlobalBlocks(), 0u);
}

TEST(ReadPCD, ReportsMissingMemoryAndLeavesNothingBehind) {
  pcd_test::TempDir dir;
  const auto path = dir.write("grey.pcd", pcd_test::MakeImagePack(kGrey, 0));
  korva::MessageBoxRecorder boxes;
  const std::size_t limit = korva::GlobalAllocLimit();
  // One byte short of a 40-byte header plus 256 rows of 1152 bytes (384 pixels × 3), so the block
  // for the picture cannot be had.
  korva::SetGlobalAllocLimit(40 + 1152 * 256 - 1);
  EXPECT_EQ(ReadPCD(path.c_str()), nullptr);
  // Restored straight after the call so that later allocations in the process are not refused.
  korva::SetGlobalAllocLimit(limit);
  EXPECT_EQ(boxes.texts(), Texts{"Zu wenig Speicher für DIB vorhanden!"});
  ExpectLibraryBoxes(boxes);
  EXPECT_EQ(korva::LiveGlobalBlocks(), 0u);
}

TEST(ReadPCD, ShowsTheWaitCursorWhileDecodingAndTakesAFileWithMoreBehind) {
  pcd_test::TempDir dir;
  auto bytes = pcd_test::MakeImagePack(kGrey, 0);
  bytes.resize(788480, 0x5A);  // the higher resolutions of a full image pack
  const auto path = dir.write("full.pcd", bytes);
  korva::MessageBoxRecorder boxes;
  CursorLog cursor;
  // The bytes past the orientation byte do not stop the file from counting as PCD.
  EXPECT_EQ(ConvertIsPCDFile(path.c_str()), 1);
  const auto picture = pcd_test::TakeDib(ReadPCD(path.c_str()));
  EXPECT_EQ(picture.at(5, 5), (pcd_test::Rgb{135, 135, 135}));
  EXPECT_EQ(cursor.shapes, (std::vector{korva::CursorShape::Wait, korva::CursorShape::Arrow}));
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(ReadPCD, RefusesAFileThatBreaksOffWhileDecoding) {
  pcd_test::TempDir dir;
  const auto path = dir.write("shrinking.pcd", pcd_test::MakeImagePack(kGrey, 0));
  korva::MessageBoxRecorder boxes;
  CursorLog cursor;
  // The wait cursor comes after the orientation byte is read and before the
  // picture is: the moment to cut the file off in the middle of the picture.
  cursor.then = [&](korva::CursorShape shape) {
    // 100000 lies inside the picture, which runs from kPictureAt (47104) over 128 groups of 1152
    // bytes to 194560.
    if (shape == korva::CursorShape::Wait) std::filesystem::resize_file(path, 100000);
  };
  EXPECT_EQ(ReadPCD(path.c_str()), nullptr);
  // A picture cut short gives two boxes in turn: first the reading error, then the decoding error.
  EXPECT_EQ(boxes.texts(), (Texts{"Fehler beim Lesen der PCD-Datei!", "Fehler beim Dekodieren der PCD-Datei!"}));
  ExpectLibraryBoxes(boxes);
  // The arrow comes back on this failure path too.
  EXPECT_EQ(cursor.shapes, (std::vector{korva::CursorShape::Wait, korva::CursorShape::Arrow}));
  EXPECT_EQ(korva::LiveGlobalBlocks(), 0u);
}

TEST(PcdEntries, WritingIsRefusedAndTheRecordOnlyGetsTheVersion) {
  korva::MessageBoxRecorder boxes;
  const Texts no_writing{"Schreiben einer PCD-Datei wird nicht unterstützt!"};
  // The leading member is wVersion; ConvertDIBtoPCDEx must leave the value 0x1234 untouched.
  PCDStruct record{0x1234};
  EXPECT_EQ(ConvertDIBtoPCD("/tmp/x.pcd", nullptr), 0);
  EXPECT_EQ(ConvertDIBtoPCDEx("/tmp/x.pcd", nullptr, &record), 0);
  EXPECT_EQ(record.wVersion, 0x1234);
  EXPECT_EQ(boxes.texts(), (Texts{no_writing[0], no_writing[0]}));
  boxes.clear();

  // Six marker bytes right after the record catch any write past the end of PCDStruct.
  struct {
    PCDStruct record;
    BYTE after[6];
  } caller{{0}, {1, 2, 3, 4, 5, 6}};
  EXPECT_EQ(ConvertPCDShowDialog(&caller.record), 1);
  EXPECT_EQ(caller.record.wVersion, 0x0200);
  EXPECT_EQ(std::memcmp(caller.after, "\1\2\3\4\5\6", 6), 0);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(ConvertPCDShowDialog(nullptr), 0);
  EXPECT_EQ(boxes.texts(), Texts{"Kein Zeiger auf lpPCDStruct vorhanden!"});
  ExpectLibraryBoxes(boxes);

  EXPECT_EQ(ConvertPCDGetVersion(), 0x0200);
  // The test expects this entry to hand back its argument unchanged.
  EXPECT_EQ(ConvertPCDtoDIBShowDlg(0), 0);
  EXPECT_EQ(ConvertPCDtoDIBShowDlg(7), 7);
  EXPECT_EQ(WEP(0), 1);
}

TEST(PcdEntries, LibraryExportsExactlyItsEntries) {
  // Lists the dynamic symbols defined in the built library; each output line holds an address, a
  // type letter and a name.
  const std::string command = "nm -D --defined-only " KORVA_BINARY_DIR "/lib/libkorva_pcd.so.2";
  std::FILE* nm = popen(command.c_str(), "r");
  ASSERT_NE(nm, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, nm) != nullptr) {
    char name[256];
    // Skips the address and the type letter and keeps up to 255 name characters, which fits
    // `name`.
    if (std::sscanf(line, "%*s %*c %255s", name) == 1) names.insert(name);
  }
  ASSERT_EQ(pclose(nm), 0);
  // The set must match exactly, so an extra export fails just as a missing one does.
  EXPECT_EQ(names, (std::set<std::string>{"WEP", "ReadPCD", "ConvertDIBtoPCD", "ConvertDIBtoPCDEx", "ConvertIsPCDFile",
                                          "ConvertPCDGetVersion", "ConvertPCDShowDialog", "ConvertPCDtoDIBShowDlg"}));
}

}  // namespace

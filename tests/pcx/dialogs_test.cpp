// The options dialog of ConvertDIBtoPCX and the writer's progress box,
// driven through the platform's scripted dialog provider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korva/pcx.h"
#include "pcx_test_support.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"
#include "platform/scripted_dialogs.h"

namespace {

using namespace pcx_test;
using korva::Dialog;

// Also notes the caption of every dialog shown.
class Provider : public korva::ScriptedDialogProvider {
 public:
  using ScriptedDialogProvider::ScriptedDialogProvider;
  // Records each caption before the scripted provider runs the dialog, modal here and modeless
  // below.
  INT_PTR runModal(Dialog& dialog) override {
    captions.push_back(dialog.dialogTemplate().caption);
    return ScriptedDialogProvider::runModal(dialog);
  }
  bool showModeless(Dialog& dialog) override {
    captions.push_back(dialog.dialogTemplate().caption);
    return ScriptedDialogProvider::showModeless(dialog);
  }
  std::vector<std::string> captions;
};

class PcxDialogs : public ::testing::Test {
 protected:
  // Each test must leave as many global blocks alive as it found.
  void TearDown() override { EXPECT_EQ(korva::LiveGlobalBlocks(), blocks_before_); }

  // The encoding byte of the file ConvertDIBtoPCX wrote, -1 for none.
  int Convert(HDIB dib, BOOL expected_result = 1) {
    // Removes the last output so that a failed run cannot be read as this run's file.
    std::filesystem::remove(path_);
    EXPECT_EQ(ConvertDIBtoPCX(path_.c_str(), dib), expected_result);
    const Bytes file = ReadBytes(path_);
    // Byte 2 of the 128-byte header holds the encoding, which the tests below expect as 1 after
    // choosing RLE and 0 after choosing raw.
    return file.size() >= 128 ? file[2] : -1;
  }

  TempDir dir_;
  std::filesystem::path path_ = dir_.path() / "out.pcx";
  korva::MessageBoxRecorder boxes_;
  std::size_t blocks_before_ = korva::LiveGlobalBlocks();
};

TEST_F(PcxDialogs, OptionsDialogChoosesTheCompression) {
  Dib dib(4, 2, 8, std::vector<RGBQUAD>(256));
  // Before any dialog has run the options say uncompressed; without a
  // provider the dialog cannot be shown and the writing goes on.
  EXPECT_EQ(Convert(dib.handle()), 0);

  std::vector<std::string> seen;
  Provider provider([&](Dialog& d) {
    // Controls 101 and 102 show the version and the DIB's bit count; 103 and 104 are the RLE and
    // raw choices.
    seen = {d.text(101), d.text(102), d.checked(103) ? "RLE" : "", d.checked(104) ? "raw" : ""};
    d.click(IDOK);
  });
  EXPECT_EQ(Convert(dib.handle()), 1);  // the dialog starts on RLE
  EXPECT_EQ(seen, (std::vector<std::string>{"2.0", "8", "RLE", ""}));
  // The options dialog comes first, then the progress box of the writing.
  EXPECT_EQ(provider.captions, std::vector<std::string>({"PCX-Optionen", "PCX-Konvertierung"}));
  EXPECT_EQ(provider.shown().front().template_id, 100);

  provider.setScript([](Dialog& d) {
    d.click(104);
    d.click(IDOK);
  });
  EXPECT_EQ(Convert(dib.handle()), 0);

  provider.setScript([](Dialog& d) { d.click(IDCANCEL); });
  // Cancel makes ConvertDIBtoPCX return 0 and write nothing, without a message box.
  EXPECT_EQ(Convert(dib.handle(), 0), -1);
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(PcxDialogs, WithoutAProviderTheLastDialogsChoiceStands) {
  Dib dib(4, 2, 24);
  {
    Provider provider([](Dialog& d) {
      d.click(104);
      d.click(IDOK);
    });
    EXPECT_EQ(Convert(dib.handle()), 0);
  }
  // With no provider, the raw choice made in the dialog above still holds.
  EXPECT_EQ(Convert(dib.handle()), 0);
  {
    // The dialog opens on RLE again, even though raw was chosen last.
    Provider provider([](Dialog& d) { d.click(IDOK); });
    EXPECT_EQ(Convert(dib.handle()), 1);
  }
  EXPECT_EQ(Convert(dib.handle()), 1);
}

TEST_F(PcxDialogs, BitCountShownIsTheDibsOwn) {
  std::string shown;
  Provider provider([&](Dialog& d) {
    shown = d.text(102);
    d.click(IDOK);
  });
  Dib sixteen(3, 3, 16);
  Convert(sixteen.handle());
  // The dialog shows the DIB's own depth, not the depth that gets written.
  EXPECT_EQ(shown, "16");
  EXPECT_EQ(ParseHeader(ReadBytes(path_)).planes, 3);  // written as 24 bits
}

TEST_F(PcxDialogs, ProgressBoxCountsRowsThenRleLines) {
  Dib dib(10, 4, 24);
  for (const bool rle : {false, true}) {
    // There is no script, and ConvertDIBtoPCXEx takes its options from the struct, so the only
    // dialog is the progress box.
    Provider provider;
    const PCXStruct options{PCX_LIBRARY_VERSION, PCX_FILE_VERSION, 0, 24, rle ? 1u : 0u};
    ASSERT_EQ(ConvertDIBtoPCXEx(path_.c_str(), dib.handle(), &options), 1);
    const auto shown = provider.shown();
    ASSERT_EQ(shown.size(), 1u);
    const auto& box = shown.front();
    EXPECT_EQ(box.template_id, 200);
    EXPECT_FALSE(box.modal);
    EXPECT_EQ(provider.captions, std::vector<std::string>{"PCX-Konvertierung"});
    EXPECT_EQ(box.text_history.at(101), std::vector<std::string>{"2.0"});
    // Four rows gathered, then with RLE four scan lines encoded.
    const std::vector<std::string> expected =
        rle ? std::vector<std::string>{"0", "12", "25", "37", "50", "62", "75", "87"}
            : std::vector<std::string>{"0", "25", "50", "75"};
    // Each percentage is step × 100 / steps, truncated. Four rows give 0, 25, 50, 75; with RLE
    // there are eight steps, so 37.5 becomes 37, and so on.
    EXPECT_EQ(box.text_history.at(201), expected);
    // The modeless box is closed once the writing ends.
    EXPECT_EQ(provider.openModeless(), 0);
  }
}

TEST_F(PcxDialogs, ProgressBoxGoesAfterAFailure) {
  Provider provider;
  Dib dib(4, 4, 8, std::vector<RGBQUAD>(256));
  {
    korva::GlobalLockGuard<BITMAPINFOHEADER> info(dib.handle());
    // A 12-byte header marks an OS/2 bitmap, which the writer refuses.
    info->biSize = 12;
  }
  const PCXStruct options{PCX_LIBRARY_VERSION, PCX_FILE_VERSION, 0, 8, 0};
  EXPECT_EQ(ConvertDIBtoPCXEx(path_.c_str(), dib.handle(), &options), 0);
  // The directory does not exist, so the file cannot be created.
  EXPECT_EQ(ConvertDIBtoPCXEx((dir_.path() / "no" / "x.pcx").c_str(), dib.handle(), &options), 0);
  // Both failures still opened the progress box, and both closed it again.
  EXPECT_EQ(provider.shown().size(), 2u);
  EXPECT_EQ(provider.openModeless(), 0);
  EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"Keine Unterstützung für OS/2-Bitmap!",
                                                      "PCX-Datei konnte nicht erzeugt werden!"}));
}

}  // namespace

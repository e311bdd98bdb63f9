// The options dialog, the progress box and the entries that show them,
// driven through the platform's dialog model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "korva/tif.h"
#include "platform/dialog.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"
#include "platform/scripted_dialogs.h"
#include "tif_test_support.h"

namespace {

using testing::ElementsAre;
using tif_test::Bytes;

using tif_test::kBlack;
using tif_test::kWhite;

class Dialogs : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(korva::LiveGlobalBlocks(), blocks_before_); }

  // The compression and rows per strip of the written file.
  std::pair<int, int> written() const {
    HDIB dib = ConvertTIFtoDIB(path_.c_str());
    EXPECT_NE(dib, nullptr);
    GlobalFree(dib);
    const Bytes b = tif_test::ReadBytes(path_);
    auto u16 = [&b](std::size_t at) { return b[at] | b[at + 1] << 8; };
    const std::size_t directory = u16(4) | static_cast<std::size_t>(u16(6)) << 16;
    int compression = 0, rows = 0;
    for (int i = 0; i < u16(directory); ++i) {
      const std::size_t e = directory + 2 + 12 * static_cast<std::size_t>(i);
      if (u16(e) == 259) compression = u16(e + 8);
      if (u16(e) == 278) rows = u16(e + 8);
    }
    return {compression, rows};
  }

  korva::GlobalHandle grey_{tif_test::MakeDib(2000, std::vector<Bytes>(40, Bytes(2000, 7)), 8, {kBlack, kWhite})};
  std::size_t blocks_before_ = korva::LiveGlobalBlocks();
  tif_test::TempDir dir_;
  std::string path_ = dir_ / "out.tif";
  korva::MessageBoxRecorder messages_;
};

TEST_F(Dialogs, WithoutAProviderTheDefaultsStand) {
  TIFStruct record{};
  EXPECT_EQ(ConvertTIFShowDialog(&record), -1);
  EXPECT_EQ(record.wVersion, 0x0200);
  EXPECT_EQ(record.dwBitCount, 0u);
  EXPECT_EQ(record.dwCompression, 32773u);
  EXPECT_EQ(record.dwStripSize, 10u);

  EXPECT_EQ(ConvertDIBtoTIF(path_.c_str(), grey_.get()), TRUE);
  EXPECT_EQ(written(), std::make_pair(32773, 5));  // 10 KB of 2000-byte rows
  EXPECT_THAT(messages_.texts(), testing::IsEmpty());
}

TEST_F(Dialogs, EntriesRefuseMissingArguments) {
  EXPECT_EQ(ConvertTIFShowDialog(nullptr), 0);
  EXPECT_EQ(ConvertDIBtoTIF(path_.c_str(), nullptr), FALSE);
  EXPECT_THAT(messages_.texts(), ElementsAre("Kein Zeiger auf lpTIFStruct vorhanden!", "Keine DIB vorhanden!"));
}

TEST_F(Dialogs, OptionsShowTheRecordByBitCount) {
  struct Case {
    WORD bits;
    std::string bit_text, letter;
    bool ccitt_enabled;
  };
  const std::vector<Case> cases = {
      {1, "1", "B", true}, {4, "4", "P", false}, {8, "8", "P", false}, {24, "24", "R", false}, {16, "16", "", true},
  };
  korva::ScriptedDialogProvider provider;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    korva::GlobalHandle dib(tif_test::MakeDib(1, {Bytes(1)}, c.bits));
    EXPECT_EQ(ConvertDIBtoTIF(path_.c_str(), dib.get()), FALSE);  // the script cancels
    const auto shown = provider.shown().back();
    EXPECT_EQ(shown.template_id, 100);
    EXPECT_TRUE(shown.modal);
    EXPECT_EQ(shown.result, 0);
    EXPECT_EQ(shown.texts.at(101), "2.0");
    EXPECT_EQ(shown.texts.at(102), c.bit_text);
    EXPECT_EQ(shown.texts.at(107), "10");
    EXPECT_EQ(shown.texts.at(108), c.letter);
    EXPECT_TRUE(shown.checked.at(105));
    EXPECT_FALSE(shown.checked.at(103) || shown.checked.at(104) || shown.checked.at(106));
    EXPECT_EQ(shown.enabled.at(104), c.ccitt_enabled);
  }
  EXPECT_FALSE(std::filesystem::exists(path_));

  TIFStruct record{};
  record.dwStripSize = 77;
  EXPECT_EQ(ConvertTIFShowDialog(&record), 0);
  EXPECT_EQ(record.dwStripSize, 77u);  // a cancelled dialog leaves the record alone
  EXPECT_EQ(provider.shown().back().texts.at(102), "");
}

TEST_F(Dialogs, ChoicesGoIntoTheRecordOnOk) {
  struct Case {
    int button;
    std::string strip_text;
    DWORD compression, strip_size;
  };
  const std::vector<Case> cases = {
      {106, "3", 5, 3}, {103, " 12 ", 1, 12}, {105, "zehn", 32773, 10}, {104, "-4", 2, 10},
  };
  for (const Case& c : cases) {
    korva::ScriptedDialogProvider provider([&c](korva::Dialog& d) {
      d.click(c.button);
      d.setText(107, c.strip_text);
      d.click(IDOK);
    });
    TIFStruct record{};
    EXPECT_EQ(ConvertTIFShowDialog(&record), 1);
    EXPECT_EQ(record.wVersion, 0x0200);
    EXPECT_EQ(record.dwCompression, c.compression) << c.button;
    EXPECT_EQ(record.dwStripSize, c.strip_size) << c.strip_text;
    EXPECT_TRUE(provider.shown().back().checked.at(c.button));
  }
}

TEST_F(Dialogs, ConversionRunsWithTheChosenOptionsUnderAProgressBox) {
  korva::ScriptedDialogProvider provider([](korva::Dialog& d) {
    d.click(106);
    d.setText(107, "4");
    d.click(IDOK);
  });
  EXPECT_EQ(ConvertDIBtoTIF(path_.c_str(), grey_.get()), TRUE);
  EXPECT_EQ(written(), std::make_pair(5, 2));

  const auto shown = provider.shown();
  ASSERT_EQ(shown.size(), 2u);
  const auto& progress = shown[1];
  EXPECT_EQ(progress.template_id, 200);
  EXPECT_FALSE(progress.modal);
  EXPECT_EQ(progress.texts.at(101), "2.0");
  // 0 when it opens, then after each of the 40 rows: 2, 5, 7, 10 ... 100.
  const auto& percent = progress.text_history.at(201);
  ASSERT_EQ(percent.size(), 41u);
  EXPECT_EQ(percent[0], "0");
  EXPECT_EQ(percent[1], "2");
  EXPECT_EQ(percent[2], "5");
  EXPECT_EQ(percent.back(), "100");
  EXPECT_EQ(provider.openModeless(), 0);
}

TEST_F(Dialogs, ProgressBoxIsClosedWhenWritingFails) {
  korva::ScriptedDialogProvider provider([](korva::Dialog& d) { d.click(IDOK); });
  EXPECT_EQ(ConvertDIBtoTIF((dir_ / "missing/out.tif").c_str(), grey_.get()), FALSE);
  EXPECT_THAT(messages_.texts(), ElementsAre("TIFF-Datei konnte nicht erzeugt werden!"));
  EXPECT_EQ(provider.shown().size(), 2u);
  EXPECT_EQ(provider.openModeless(), 0);
}

TEST_F(Dialogs, ProgressTemplateHasTheDescribedLayout) {
  // The template is seen through the dialog the writer opens.
  struct Spy : korva::ScriptedDialogProvider {
    using ScriptedDialogProvider::ScriptedDialogProvider;
    bool showModeless(korva::Dialog& d) override {
      seen = &d.dialogTemplate();
      return ScriptedDialogProvider::showModeless(d);
    }
    const korva::DialogTemplate* seen = nullptr;
  } spy([](korva::Dialog& d) { d.click(IDOK); });
  EXPECT_EQ(ConvertDIBtoTIF(path_.c_str(), grey_.get()), TRUE);
  const korva::DialogTemplate* progress = spy.seen;
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->id, 200);
  EXPECT_EQ(progress->caption, "TIFF-Konvertierung");
  EXPECT_EQ(std::make_tuple(progress->x, progress->y, progress->cx, progress->cy), std::make_tuple(40, 40, 160, 65));
  EXPECT_EQ(progress->font, "MS Sans Serif");
  EXPECT_EQ(progress->point_size, 8);
  std::vector<std::string> texts;
  for (const auto& c : progress->controls) texts.push_back(c.text);
  EXPECT_THAT(texts, ElementsAre("Version", "x.x", "", "Konvertierung in Arbeit", "Bereits erledigt:", "", "%"));
  EXPECT_EQ(progress->controls[2].kind, korva::ControlKind::HorizontalRule);
  EXPECT_EQ(progress->controls[3].align, korva::TextAlign::Center);
  EXPECT_EQ(progress->controls[5].id, 201);
  EXPECT_EQ(progress->controls[5].align, korva::TextAlign::Right);
}

}  // namespace

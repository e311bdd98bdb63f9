#include <cstring>

#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

using HeaderAccessTest = DibTest;

TEST_F(HeaderAccessTest, AccessorsReadAndWriteTheirField) {
  GlobalHandle dib(TestDib(7, -100, 24).pixels(std::vector<BYTE>(2400)).pelsPerMeter(1000, 2000).make());
  EXPECT_EQ(GetDIBWidth(dib.get()), 7);
  EXPECT_EQ(GetDIBHeight(dib.get()), 100);
  EXPECT_EQ(GetDIBBitPerPixel(dib.get()), 24u);
  EXPECT_EQ(GetDIBXPelsPerMeter(dib.get()), 1000);
  EXPECT_EQ(GetDIBYPelsPerMeter(dib.get()), 2000);
  EXPECT_EQ(SetDIBXPelsPerMeter(dib.get(), 3000), 1);
  EXPECT_EQ(SetDIBYPelsPerMeter(dib.get(), -4), 1);
  EXPECT_EQ(GetDIBXPelsPerMeter(dib.get()), 3000);
  EXPECT_EQ(GetDIBYPelsPerMeter(dib.get()), -4);
  EXPECT_TRUE(messages().empty());
}

TEST_F(HeaderAccessTest, NullHandlesAnswerZeroAfterTheirMessage) {
  EXPECT_EQ(GetDIBWidth(nullptr), 0);
  EXPECT_EQ(GetDIBHeight(nullptr), 0);
  EXPECT_EQ(GetDIBBitPerPixel(nullptr), 0u);
  EXPECT_EQ(GetDIBXPelsPerMeter(nullptr), 0);
  EXPECT_EQ(GetDIBYPelsPerMeter(nullptr), 0);
  EXPECT_EQ(SetDIBXPelsPerMeter(nullptr, 1), 0);
  EXPECT_EQ(SetDIBYPelsPerMeter(nullptr, 1), 0);
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "GetDIBWidth: Keine DIB vorhanden!", "GetDIBHeight: Keine DIB vorhanden!",
                            "GetDIBBitPerPixel: Keine DIB vorhanden!", "GetDIBXPelsPerMeter: Keine DIB vorhanden!",
                            "GetDIBYPelsPerMeter: Keine DIB vorhanden!", "SetDIBXPelsPerMeter: Keine DIB vorhanden!",
                            "SetDIBYPelsPerMeter: Keine DIB vorhanden!"}));
  for (const auto& entry : recorder_.entries()) {
    EXPECT_EQ(entry.caption, "KORVA_DIB.DLL");
    EXPECT_EQ(entry.type, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  }
}

}  // namespace
}  // namespace korva::test

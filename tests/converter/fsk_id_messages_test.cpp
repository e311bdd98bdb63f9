// The status channel's FSK ID kinds: through a line and back, and a heard
// call sign that no FSK ID could have carried taken as none.
#include <gtest/gtest.h>

#include <string>

#include "converter/fsk_id_messages.h"

namespace korva::status {
namespace {

Message Relayed(const Message& m) {
  const std::string line = Format(m);
  return *Parse(std::string_view(line).substr(0, line.size() - 1));
}

TEST(FskIdMessagesTest, HeardCallSignsAndTheSettingComeBack) {
  EXPECT_EQ(HeardCallSignFrom(Relayed(ToMessage(HeardCallSign{"DL1ABC/P"}))).sign, "DL1ABC/P");
  EXPECT_EQ(HeardCallSignFrom(Relayed(ToMessage(HeardCallSign{"AB CD=%"}))).sign, "AB CD=%");
  EXPECT_EQ(FskIdSettingFrom(Relayed(ToMessage(FskIdSetting{"VK4/DL1ABC"}))).call, "VK4/DL1ABC");
  EXPECT_EQ(FskIdSettingFrom(Relayed(ToMessage(FskIdSetting{}))).call, "");
  for (const std::string& sign : {std::string(), std::string("   "), std::string(17, 'A'), std::string("dl1abc"),
                                 std::string("DL1\n"), std::string("DL\xc3\x84")}) {
    EXPECT_EQ(HeardCallSignFrom(Relayed(ToMessage(HeardCallSign{sign}))).sign, "") << sign;
  }
}

}  // namespace
}  // namespace korva::status

// The title stamps of the transfer threads and who sets the window flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "converter/process_values.h"
#include "sstv/mode_timing.h"
#include "transfer/picture_facts.h"
#include "transfer/title_stamps.h"
#include "transfer/window_flags.h"

namespace korva::test {
namespace {

std::time_t LocalTime(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST(TitleStamps, ReceiveAndTransmitStamps) {
  const std::time_t stamp = LocalTime(2026, 12, 6, 14, 5);
  EXPECT_EQ(ReceiveTitle("Receive_3", stamp), "Receive_3    ( 06-Dec-2026 14:05 )");
  EXPECT_EQ(ReceiveTitle("Receive_3", stamp, "DL1ABC/P"), "Receive_3    ( 06-Dec-2026 14:05  de DL1ABC/P )");
  const PictureFacts told{stamp, sstv::kPd120, true};
  EXPECT_EQ(ReceivedTitle("Receive_3", told), "Receive_3    ( 06-Dec-2026 14:05, PD 120 )");
  EXPECT_EQ(ReceivedTitle("Receive_3", told, "DL1ABC/P"), "Receive_3    ( 06-Dec-2026 14:05, PD 120  de DL1ABC/P )");
  EXPECT_EQ(TransmitTitle("KORVA_1", stamp), "KORVA_1  TX  14:05");
  EXPECT_EQ(ReceiveTitle("", LocalTime(2027, 3, 1, 0, 0)), "    ( 01-Mar-2027 00:00 )");
}

TEST(WindowFlags, EachViewSetsItsFlags) {
  struct Case {
    const char* what;
    std::function<void()> notice;
    int restartAllowed;     // -1: left as it was
    int raiseReceiveWindow;
  };
  const Case cases[] = {
      {"receive view activation", ReceiveViewActivated, 1, 1},
      {"picture view activation", PictureViewActivated, 1, 0},
      {"picture view losing the focus", PictureViewLostFocus, -1, 1},
      {"station view activation", StationViewActivated, 0, 0},
      {"station view left", StationViewLeft, 1, 1},
  };
  for (const Case& c : cases) {
    for (int before : {0, 1}) {
      RestartAllowed = before;
      RaiseReceiveWindow = 1 - before;
      c.notice();
      EXPECT_EQ(RestartAllowed, c.restartAllowed < 0 ? before : c.restartAllowed) << c.what;
      EXPECT_EQ(RaiseReceiveWindow, c.raiseReceiveWindow) << c.what;
    }
  }
}

}  // namespace
}  // namespace korva::test

// What the program knows of a received picture, and the one place where its
// window title and the mode in its archive name are made of it. A picture
// from a converter box is named as the box's pictures always were; where
// the program's own converter tells the mode a picture came in, the title
// names it too.
#pragma once

#include <ctime>
#include <string>

namespace korva {

struct PictureFacts {
  std::time_t stamp = 0;   // when it had its minimum lines
  int mode = -1;           // the mode it came in (the modem's numbering, the box's eleven first); -1: unknown
  bool mode_told = false;  // the converter told the mode, rather than the program taking its own
};

// "<base>    ( 06-Dec-2026 14:05 )", with a told mode "<base>    ( 06-Dec-2026
// 14:05, PD 120 )", with the sender an FSK ID named "<base>    ( 06-Dec-2026
// 14:05, PD 120  de DL1ABC )".
std::string ReceivedTitle(const std::string& baseTitle, const PictureFacts& facts, const std::string& sender = "");
// While a picture whose mode was told arrives: "<base>    ( PD 120 )".
std::string ArrivingTitle(const std::string& baseTitle, const PictureFacts& facts);
// The mode as archive file names carry it ("M1", "PD120"); empty when unknown.
std::string ArchiveModeName(const PictureFacts& facts);

}  // namespace korva

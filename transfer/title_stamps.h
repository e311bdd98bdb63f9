// The time stamps the transfer threads append to a window's title. Month
// names are the C locale's, whatever locale the program runs in.
#pragma once

#include <ctime>
#include <string>

namespace korva {

// "<base>    ( 06-Dec-2026 14:05 )": when a received picture had its
// minimum lines; with its sender's call sign where an FSK ID named it:
// "<base>    ( 06-Dec-2026 14:05  de DL1ABC )".
std::string ReceiveTitle(const std::string& baseTitle, std::time_t stamp, const std::string& sender = "");
// The time in it: "06-Dec-2026 14:05".
std::string ReceiveStamp(std::time_t stamp);

// "<base>  TX  14:05": when a transmission ended.
std::string TransmitTitle(const std::string& baseTitle, std::time_t stamp);

}  // namespace korva

#include "transfer/title_stamps.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace korva {

namespace {

std::string LocalTime(std::time_t stamp, const char* format) {
  std::tm local{};
  localtime_r(&stamp, &local);
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::put_time(&local, format);
  return out.str();
}

}  // namespace

std::string ReceiveStamp(std::time_t stamp) { return LocalTime(stamp, "%d-%b-%Y %H:%M"); }

std::string ReceiveTitle(const std::string& baseTitle, std::time_t stamp, const std::string& sender) {
  return baseTitle + "    ( " + ReceiveStamp(stamp) + (sender.empty() ? "" : "  de " + sender) + " )";
}

std::string TransmitTitle(const std::string& baseTitle, std::time_t stamp) {
  return baseTitle + "  TX " + LocalTime(stamp, " %H:%M");
}

}  // namespace korva

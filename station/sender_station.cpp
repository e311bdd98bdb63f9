#include "station/sender_station.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "picture/save.h"
#include "platform/drives.h"
#include "station/daten.h"
#include "station/station_form.h"

namespace korva {

namespace {

std::string LongestPart(const std::string& call) {
  std::string longest;
  std::size_t from = 0;
  for (;;) {
    const std::size_t slash = call.find('/', from);
    const std::string part = call.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    if (part.size() > longest.size()) longest = part;
    if (slash == std::string::npos) return longest;
    from = slash + 1;
  }
}

bool IsBmpPath(std::string path) {
  std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::toupper(c); });
  return path.ends_with(".BMP");
}

}  // namespace

std::optional<StationRecord> FindSenderStation(CDaten& set, const std::string& call) {
  for (const std::string& key : {call, LongestPart(call)}) {
    if (key.empty()) continue;
    switch (set.FindCallSign(key)) {
      case CDaten::Find::Found:
        return set.fields;
      case CDaten::Find::Failed:
        return std::nullopt;
      case CDaten::Find::NotFound:
        break;
    }
    if (key == call && call.find('/') == std::string::npos) break;
  }
  return std::nullopt;
}

std::string SenderText(const std::string& call, const std::optional<StationRecord>& station) {
  std::string text = "de " + call;
  if (!station) return text;
  std::string about = station->name;
  if (!station->qth.empty()) about += (about.empty() ? "" : ", ") + station->qth;
  return about.empty() ? text : text + ": " + about;
}

bool StoreStationPicture(StationForm& form, const std::string& callSign, const CPicture& picture) {
  form.fields = {};
  form.fields.callSign = callSign;
  form.Lookup();
  if (!form.Recordset().IsOpen()) return false;
  if (!IsBmpPath(form.fields.picture1)) {
    std::string file = callSign;
    std::replace(file.begin(), file.end(), '/', '-');
    form.fields.picture1 = StationForm::DefaultPicturePath(form.driveLetter, file, 0);
  }
  const std::string path = NativePath(form.fields.picture1);
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (!SavePicture(picture, path)) return false;
  form.Save();
  return form.recordFound == 1;
}

}  // namespace korva

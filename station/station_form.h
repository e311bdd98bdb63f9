// The station form without its window: the eight form strings, looking a
// station up when the call sign has been typed, saving it, and the two
// picture previews. The window moves its controls' values into the form
// strings before each operation and back afterwards.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "station/data_source.h"
#include "station/read_bmp.h"

class CDaten;

namespace korva {

// The form strings, in the order of the form's fields.
struct StationFields {
  std::string callSign, name, remark, date, dok, qth, picture1, picture2;
};

class StationForm {
 public:
  StationForm();
  ~StationForm();
  StationForm(const StationForm&) = delete;
  StationForm& operator=(const StationForm&) = delete;

  StationFields fields;
  // 1 when the shown call sign is a stored record (found, or saved).
  int recordFound = 0;
  // The start drive of the default picture paths.
  std::string driveLetter = "C";
  // The data source asked for; the embedded default when it is not configured.
  std::string connect = kStationConnect;
  // Today, for the date of a new station.
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };

  // The recordset, made and opened on first use (a failure to open is shown
  // and tried again by the next operation).
  CDaten& Recordset();
  // "<database>:<table>" while the recordset is open, else empty.
  std::string Title();

  // Finds the typed call sign, or prepares a new station with today's date
  // and the default picture paths; then reads both previews. A failure of
  // the data source is shown and leaves the typed values as they are.
  void Lookup();
  // Stores the form: edits the record found (or saved before), else adds a
  // new one, which then counts as found. A failure is shown; nothing typed
  // is lost.
  void Save();
  // Reads the preview of picture 0 or 1 from its path ("Bild", "Bild2").
  void Preview(int index);
  const BmpPicture& PreviewPicture(int index) const { return previews_[index]; }
  // The native path of picture 0 or 1 when it is a file that can be read,
  // else empty.
  std::string ReadablePicture(int index) const;

  // "C:\TQBILDER\<call>.BMP" and "C:\TQBILDER\<call>_2.BMP" on the start drive.
  static std::string DefaultPicturePath(const std::string& driveLetter, const std::string& callSign, int index);
  // "%d %B %Y" with the C locale's month names: "06 December 2026".
  static std::string FormatDate(std::time_t when);

 private:
  std::string& PicturePath(int index) { return index == 0 ? fields.picture1 : fields.picture2; }
  const std::string& PicturePath(int index) const { return index == 0 ? fields.picture1 : fields.picture2; }

  std::unique_ptr<CDaten> recordset_;
  BmpPicture previews_[2];
};

}  // namespace korva

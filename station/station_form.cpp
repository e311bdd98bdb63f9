#include "station/station_form.h"

#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>

#include "picture/program_message.h"
#include "platform/drives.h"
#include "station/daten.h"

namespace korva {

namespace {

void ShowMessage(const std::string& text) { ShowProgramMessage(text.c_str()); }

StationRecord RecordOf(const StationFields& f) {
  return {f.callSign, f.name, f.qth, f.dok, f.date, f.remark, f.picture1, f.picture2};
}

}  // namespace

StationForm::StationForm() = default;
StationForm::~StationForm() = default;

CDaten& StationForm::Recordset() {
  if (!recordset_) {
    recordset_ = std::make_unique<CDaten>();
    if (!recordset_->Open(StationDataSource(connect))) ShowMessage(recordset_->LastError());
  }
  return *recordset_;
}

std::string StationForm::Title() {
  CDaten& set = Recordset();
  if (!set.IsOpen()) return {};
  std::string title = set.GetDatabaseName();
  if (!set.GetTableName().empty()) title += ":" + set.GetTableName();
  return title;
}

void StationForm::Lookup() {
  CDaten& set = Recordset();
  switch (set.FindCallSign(fields.callSign)) {
    case CDaten::Find::Found: {
      const StationRecord& r = set.fields;
      fields = {r.callSign, r.name, r.remark, r.date, r.dok, r.qth, r.picture1, r.picture2};
      recordFound = 1;
      break;
    }
    case CDaten::Find::NotFound:
      fields.name.clear();
      fields.qth.clear();
      fields.dok.clear();
      fields.remark.clear();
      fields.date = FormatDate(clock());
      fields.picture1 = DefaultPicturePath(driveLetter, fields.callSign, 0);
      fields.picture2 = DefaultPicturePath(driveLetter, fields.callSign, 1);
      recordFound = 0;
      break;
    case CDaten::Find::Failed:
      // Whether the station is stored is not known: a SAVE adds it.
      recordFound = 0;
      ShowMessage(set.LastError());
      break;
  }
  Preview(0);
  Preview(1);
}

void StationForm::Save() {
  CDaten& set = Recordset();
  if (recordFound == 1) {
    if (!set.Edit()) {
      ShowMessage(set.LastError());
      return;
    }
  } else {
    set.AddNew();
  }
  set.fields = RecordOf(fields);
  if (!set.Update()) {
    ShowMessage(set.LastError());
    return;
  }
  // The new record is the current one now, so that saving again edits it.
  recordFound = 1;
  if (!set.Requery()) ShowMessage(set.LastError());
}

void StationForm::Preview(int index) {
  BmpPicture& preview = previews_[index];
  preview.Clear();
  const std::string path = ReadablePicture(index);
  std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;  // a path that cannot be read just clears the preview
  const char* message = ReadBmp(file, preview);
  std::fclose(file);
  if (message != nullptr) ShowProgramMessage(message);
}

std::string StationForm::ReadablePicture(int index) const {
  const std::string path = NativePath(PicturePath(index));
  std::error_code ec;
  if (path.empty() || std::filesystem::is_directory(path, ec)) return {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  std::fclose(file);
  return path;
}

std::string StationForm::DefaultPicturePath(const std::string& driveLetter, const std::string& callSign,
                                            int index) {
  return driveLetter + ":\\TQBILDER\\" + callSign + (index == 0 ? "" : "_2") + ".BMP";
}

std::string StationForm::FormatDate(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::put_time(&local, "%d %B %Y");
  return out.str();
}

}  // namespace korva

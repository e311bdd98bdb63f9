// One station of the station list: the eight text columns of the table
// "Rufzeichen", in the order the recordset binds them.
#pragma once

#include <string>

namespace korva {

struct StationRecord {
  std::string callSign;  // "Rufzeichen", the lookup key
  std::string name;      // "Name"
  std::string qth;       // "QTH", the location
  std::string dok;       // "DOK", the district code
  std::string date;      // "DATUM"
  std::string remark;    // "Bemerkung"
  std::string picture1;  // "Bild", path of the first picture
  std::string picture2;  // "Bild2"

  bool operator==(const StationRecord&) const = default;
};

}  // namespace korva

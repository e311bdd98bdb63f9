// The station of a picture's sender: the call sign of an FSK ID looked up
// in the station list as the form looks it up, and what the status bar
// says of it.
#pragma once

#include <optional>
#include <string>

#include "station/station_record.h"

class CDaten;
class CPicture;

namespace korva {

// The stored station of `call`; one with a prefix or suffix ("DL1ABC/P",
// "EA8/DL1ABC") is found under its longest part too. Nothing when it is not
// stored or the data source fails (the status bar does without it).
std::optional<StationRecord> FindSenderStation(CDaten& set, const std::string& call);

// "de DL1ABC: Hans, Berlin"; "de DL1ABC" for a station not stored.
std::string SenderText(const std::string& call, const std::optional<StationRecord>& station);

class StationForm;

// Stores `picture` as the "Bild" of the station `callSign` through the
// form: into the BMP file its "Bild" names, or, where it names none (a new
// station is added with today's date), as "<call>.BMP" beside the list's
// other pictures, "/" written as "-". False when it fails (the reason is
// shown).
bool StoreStationPicture(StationForm& form, const std::string& callSign, const CPicture& picture);

}  // namespace korva

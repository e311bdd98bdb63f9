// How the program starts its own korva-converter: the command line made
// from the profile's [Converter] section, the files the converter keeps
// for the program (the port's link, the status socket, the pictures it
// rebuilds from a transmission), and the operator's own options.
#pragma once

#include <string>
#include <vector>

#include "converter/station_audio.h"

namespace korva {

struct ConverterFiles {
  std::string link;    // symbolic link to the pseudo-terminal the COM port opens
  std::string status;  // the status socket
  std::string sent;    // folder for the pictures transmitted, as the converter rebuilt them
};

// The options that key the station's transmitter.
std::vector<std::string> PttOptions(const StationAudio& station);
// The options that put the converter on the station's sound card and PTT.
std::vector<std::string> StationOptions(const StationAudio& station);

// The converter's arguments (without the program). `fsk_id`: the call sign
// sent as an FSK ID after every picture (as FskIdCallSign gives it), empty
// for none. `extra` comes last, so
// that its options win (KORVA_CONVERTER_OPTIONS, for instance --fast or
// --wav-in FILE; a recording to receive takes the place of the capture
// device).
std::vector<std::string> ConverterArguments(const StationAudio& station, const ConverterFiles& files,
                                            const std::string& fsk_id, const std::vector<std::string>& extra);

// The options in `text`, split at blanks.
std::vector<std::string> SplitOptions(const std::string& text);

}  // namespace korva

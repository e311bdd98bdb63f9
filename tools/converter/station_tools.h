// What korva32's sound-card dialog asks the converter, each answered on
// standard output: Hamlib's rigs (--list-rigs), whether the station's
// settings work (--check: the sound devices found, the PTT opened without
// keying it), and a PTT test (--test-ptt: keyed for a second).
#pragma once

#include <string>

#include "tools/converter/ptt.h"

namespace korva::radio {

// "MODEL<TAB>MAKER<TAB>NAME" for every rig Hamlib knows. Returns the exit status.
int ListRigs();

// One line for each of the settings that does not work; exit status 0
// when all do. Empty names and a PTT of "none" are not checked.
int CheckStation(const std::string& input, const std::string& output, const PttOptions& ptt);

// Keys the transmitter for `seconds` and releases it; says what happened.
int TestPtt(const PttOptions& ptt, double seconds = 1.0);

}  // namespace korva::radio

// The status channel's kinds about FSK IDs (the channel and its other
// kinds: status_message.h, converter_state.h).
//
// Converter to readers:
//   call     an FSK ID was heard, its checksum right:
//              sign     the sender's call sign ("DL1ABC/P")
// Readers to the converter:
//   fsk-id   the ID the converter sends after every picture:
//              call     the call sign; empty: none
#pragma once

#include <string>

#include "converter/status_message.h"

namespace korva::status {

inline constexpr const char* kCallKind = "call";
inline constexpr const char* kFskIdKind = "fsk-id";

struct HeardCallSign {
  std::string sign;

  bool operator==(const HeardCallSign&) const = default;
};

Message ToMessage(const HeardCallSign& call);
// Empty unless the call sign is one an FSK ID can carry: 1 to 16
// characters from space to "_" in ASCII, not all spaces.
HeardCallSign HeardCallSignFrom(const Message& message);

struct FskIdSetting {
  std::string call;

  bool operator==(const FskIdSetting&) const = default;
};

Message ToMessage(const FskIdSetting& setting);
FskIdSetting FskIdSettingFrom(const Message& message);

}  // namespace korva::status

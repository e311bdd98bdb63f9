// The settings kept in the profile's section "Start": their keys, defaults
// and in-memory form, read at start-up and written at exit.
#pragma once

#include <string>

#include "converter/slant.h"
#include "platform/types.h"

namespace korva {

inline constexpr const char* kStartSection = "Start";

// The fields of a logical-font record; the ones not named in the settings stay 0.
struct LogicalFont {
  LONG height = 0;
  LONG width = 0;
  LONG escapement = 0;
  LONG orientation = 0;
  LONG weight = 0;
  BYTE italic = 0;
  BYTE underline = 0;
  BYTE strike_out = 0;
  BYTE char_set = 0;
  BYTE out_precision = 0;
  BYTE clip_precision = 0;
  BYTE quality = 0;
  BYTE pitch_and_family = 0;
  std::string face_name;  // at most 31 characters are kept
};

inline constexpr BYTE kProofQuality = 2;
inline constexpr int kInitialWindowWidth = 430;  // both widths until the port is first opened

struct Settings {
  int convert = 1;                 // "Convert": load mode 1, 2 or 3
  int window_width = kInitialWindowWidth;     // "Fenster": receive window client width
  int window_width_tx = kInitialWindowWidth;  // "FensterTx": picture window client width
  COLORREF font_color = 0;         // "FontColor"
  LogicalFont text_font;           // "Font", "FontHeight", "FontForm"
  LogicalFont call_font;           // fixed: 30, 700, "Arial"
  int call_height = 36;            // "CallHeight"
  COLORREF call_shadow = 65535;    // "CallSchatten"
  COLORREF call_colour = 255;      // "CallFarbe"
  int call_pos_x = 10;             // "CallPosX"
  int call_pos_y = 250;            // "CallPosY"
  bool send_fsk_id = true;         // "FSK-ID": the call sign as an FSK ID after every picture sent
};

// Start-up steps 4 and 5: "Convert" and "EProm", the text and call-sign
// fonts and settings, "Min. Bild", "Rufzeichen" and "SC3" (the last three
// and "EProm" go to MinLines, CallSign, ConverterType and EPromSet), and
// "FSK-ID".
void ReadStartSettings(Settings& settings);

// What every port opening reloads: both window widths and the slant values.
void ReadPortSettings(Settings& settings, SlantValues& slant);

// The keys written at exit, in their order.
void WriteExitSettings(const Settings& settings, const SlantValues& slant);

// "Min. Bild" as the port dialog and start-up read it.
int ReadMinPictureLines();
// "FSK-ID" as start-up reads it.
bool ReadSendFskId();

}  // namespace korva

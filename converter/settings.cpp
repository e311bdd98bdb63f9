#include "converter/settings.h"

#include "converter/process_values.h"
#include "platform/profile.h"

namespace korva {

namespace {

int Get(const char* key, int def) { return GetProfileInt(kStartSection, key, def); }
void Put(const char* key, int value) { WriteProfileInt(kStartSection, key, value); }
void Put(const char* key, const std::string& value) { WriteProfileString(kStartSection, key, value.c_str()); }

constexpr std::size_t kFaceNameMax = 31;

LogicalFont MakeFont(int height, int weight, const std::string& face) {
  LogicalFont f;
  f.height = height;
  f.weight = weight;
  f.out_precision = 0;
  f.quality = kProofQuality;
  f.face_name = face.substr(0, kFaceNameMax);
  return f;
}

}  // namespace

int ReadMinPictureLines() { return Get("Min. Bild", 180); }
bool ReadSendFskId() { return Get("FSK-ID", 1) != 0; }

void ReadStartSettings(Settings& s) {
  s.convert = Get("Convert", 1);
  EPromSet = Get("EProm", 1);
  s.font_color = static_cast<COLORREF>(Get("FontColor", 0));
  s.text_font = MakeFont(Get("FontHeight", -27), Get("FontForm", 700),
                         GetProfileString(kStartSection, "Font", "Times New Roman"));
  MinLines = ReadMinPictureLines();
  CallSign = GetProfileString(kStartSection, "Rufzeichen", "*****");
  s.call_font = MakeFont(30, 700, "Arial");
  s.call_height = Get("CallHeight", 36);
  s.call_shadow = static_cast<COLORREF>(Get("CallSchatten", 65535));
  s.call_colour = static_cast<COLORREF>(Get("CallFarbe", 255));
  s.call_pos_x = Get("CallPosX", 10);
  s.call_pos_y = Get("CallPosY", 250);
  ConverterType = Get("SC3", 0);
  s.send_fsk_id = ReadSendFskId();
}

void ReadPortSettings(Settings& s, SlantValues& slant) {
  s.window_width = Get("Fenster", 400);
  s.window_width_tx = Get("FensterTx", 400);
  for (int i = 0; i < kSlantCount; ++i) {
    slant[i] = static_cast<std::uint16_t>(Get(kSlantSettings[i].key, kSlantSettings[i].default_value));
  }
}

void WriteExitSettings(const Settings& s, const SlantValues& slant) {
  Put("Convert", s.convert);
  Put("Fenster", s.window_width);
  Put("FensterTx", s.window_width_tx);
  for (int i = 0; i < kSlantCount; ++i) Put(kSlantSettings[i].key, slant[i]);
  Put("EProm", EPromSet.load());
  Put("FontColor", static_cast<int>(s.font_color));
  Put("Font", s.text_font.face_name);
  Put("FontHeight", s.text_font.height);
  Put("FontForm", s.text_font.weight);
  Put("Rufzeichen", CallSign);
  Put("CallHeight", s.call_height);
  Put("CallSchatten", static_cast<int>(s.call_shadow));
  Put("CallFarbe", static_cast<int>(s.call_colour));
  Put("CallPosX", s.call_pos_x);
  Put("CallPosY", s.call_pos_y);
  Put("SC3", ConverterType.load());
  Put("FSK-ID", s.send_fsk_id ? 1 : 0);
}

}  // namespace korva

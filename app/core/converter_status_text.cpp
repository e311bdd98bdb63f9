#include "app/core/converter_status_text.h"

#include "platform/translation.h"
#include "sstv/mode_timing.h"

namespace korva {

namespace {

std::string Device(const std::string& side, const std::string& name, int rate, bool lost) {
  std::string text = side + " " + name;
  if (lost) return text + " " + Translated("ConverterStatus", "fehlt");
  if (rate > 0) text += " (" + std::to_string(rate) + " Hz)";
  return text;
}

}  // namespace

std::string StatusText(const status::ConverterState& s) {
  std::string text = Translated("ConverterStatus", "Konverter") + ": ";
  if (s.transmitting) text += Translated("ConverterStatus", "sendet");
  else if (s.receiving) text += Translated("ConverterStatus", "empfängt");
  else text += Translated("ConverterStatus", "bereit");
  // The mode of the picture coming in, by its full name where it is known.
  if (!s.transmitting && s.receiving && !s.picture.empty()) {
    const int mode = sstv::ModeOfShortName(s.picture);
    text += " " + (mode >= 0 ? std::string(sstv::TimingOf(mode).name) : s.picture);
  }
  if (s.input.empty() && s.output.empty()) return text + ", " + Translated("ConverterStatus", "Testbilder");
  if (!s.input.empty()) {
    text += ", " + Device(Translated("ConverterStatus", "Empfang von"), s.input, s.input_rate, s.input_lost);
  }
  if (!s.output.empty()) {
    text += ", " + Device(Translated("ConverterStatus", "Senden auf"), s.output, s.output_rate, s.output_lost);
    text += ", PTT " + (s.keyed ? Translated("ConverterStatus", "an") : Translated("ConverterStatus", "aus"));
  }
  return text;
}

std::string ErrorText(const status::ConverterError& error) {
  std::string side = Translated("ConverterStatus", "Konverter");
  if (error.what == "ptt") side = "PTT";
  else if (error.what == "input") side = Translated("ConverterStatus", "Empfang");
  else if (error.what == "output") side = Translated("ConverterStatus", "Senden");
  return side + ": " + error.text;
}

}  // namespace korva

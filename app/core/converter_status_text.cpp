#include "app/core/converter_status_text.h"

namespace korva {

namespace {

std::string Device(const char* side, const std::string& name, int rate, bool lost) {
  std::string text = std::string(side) + " " + name;
  if (lost) return text + " fehlt";
  if (rate > 0) text += " (" + std::to_string(rate) + " Hz)";
  return text;
}

}  // namespace

std::string StatusText(const status::ConverterState& s) {
  std::string text = "Konverter: ";
  if (s.transmitting) text += "sendet";
  else if (s.receiving) text += "empfängt";
  else text += "bereit";
  if (s.input.empty() && s.output.empty()) return text + ", Testbilder";
  if (!s.input.empty()) text += ", " + Device("Empfang von", s.input, s.input_rate, s.input_lost);
  if (!s.output.empty()) {
    text += ", " + Device("Senden auf", s.output, s.output_rate, s.output_lost);
    text += std::string(", PTT ") + (s.keyed ? "an" : "aus");
  }
  return text;
}

std::string ErrorText(const status::ConverterError& error) {
  std::string side = "Konverter";
  if (error.what == "ptt") side = "PTT";
  else if (error.what == "input") side = "Empfang";
  else if (error.what == "output") side = "Senden";
  return side + ": " + error.text;
}

}  // namespace korva

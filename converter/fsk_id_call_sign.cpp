#include "converter/fsk_id_call_sign.h"

#include <cctype>

namespace korva::sstv {

namespace {

// "!" is the end mark's code.
bool Sendable(char c) { return c >= 0x20 && c <= 0x5F && c != 0x21; }

}  // namespace

std::string FskIdCallSign(std::string_view call) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!call.empty() && blank(call.front())) call.remove_prefix(1);
  while (!call.empty() && blank(call.back())) call.remove_suffix(1);
  if (!call.empty() && call.front() == '#') call.remove_prefix(1);
  if (call.empty() || call == "*****" || call.size() > kFskIdMaxSent) return {};
  std::string upper;
  for (char c : call) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!Sendable(c)) return {};
    upper += c;
  }
  return upper;
}

}  // namespace korva::sstv

#include "converter/fsk_id_messages.h"

#include <algorithm>

#include "converter/fsk_id_call_sign.h"

namespace korva::status {

Message ToMessage(const HeardCallSign& call) {
  Message m(kCallKind);
  m.Set("sign", call.sign);
  return m;
}

HeardCallSign HeardCallSignFrom(const Message& message) {
  std::string sign = message.Text("sign");
  const bool carried = !sign.empty() && sign.size() <= sstv::kFskIdMaxTaken &&
                       std::all_of(sign.begin(), sign.end(), [](char c) { return c >= 0x20 && c <= 0x5F; }) &&
                       sign.find_first_not_of(' ') != std::string::npos;
  return {carried ? std::move(sign) : std::string()};
}

Message ToMessage(const FskIdSetting& setting) {
  Message m(kFskIdKind);
  m.Set("call", setting.call);
  return m;
}

FskIdSetting FskIdSettingFrom(const Message& message) { return {message.Text("call")}; }

}  // namespace korva::status

#include "converter/converter_state.h"

#include <climits>

namespace korva::status {

namespace {

int Rate(const Message& message, std::string_view key) {
  const long long rate = message.Number(key);
  return rate > 0 && rate <= INT_MAX ? static_cast<int>(rate) : 0;
}

}  // namespace

Message ToMessage(const ConverterState& state) {
  Message m(kStateKind);
  m.Set("in", state.input).Set("in-rate", state.input_rate).Set("in-lost", state.input_lost);
  m.Set("out", state.output).Set("out-rate", state.output_rate).Set("out-lost", state.output_lost);
  m.Set("ptt", state.ptt).Set("rx", state.receiving).Set("tx", state.transmitting).Set("keyed", state.keyed);
  m.Set("picture", state.picture);
  return m;
}

ConverterState StateFrom(const Message& m) {
  ConverterState state;
  state.input = m.Text("in");
  state.output = m.Text("out");
  state.input_rate = Rate(m, "in-rate");
  state.output_rate = Rate(m, "out-rate");
  state.input_lost = m.Flag("in-lost");
  state.output_lost = m.Flag("out-lost");
  state.ptt = m.Text("ptt");
  state.receiving = m.Flag("rx");
  state.transmitting = m.Flag("tx");
  state.keyed = m.Flag("keyed");
  state.picture = m.Text("picture");
  return state;
}

Message ToMessage(const ConverterError& error) {
  Message m(kErrorKind);
  m.Set("what", error.what).Set("text", error.text);
  return m;
}

ConverterError ErrorFrom(const Message& m) { return {m.Text("what"), m.Text("text")}; }

}  // namespace korva::status

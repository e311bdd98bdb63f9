// What the station program (or line noise) sends to the software converter:
// command blocks and transmitted lines, in any order and any state. Also the
// line rebuilder with arbitrary line layouts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "tools/converter/converter_session.h"
#include "tools/converter/transmit_reassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korva::sim;
  SessionOptions options;
  options.fast = true;
  options.kind = (size & 1) ? ConverterKind::SC3 : ConverterKind::TQ;
  options.pictures.push_back(Frame{});
  int lines = 0;
  options.picture_received = [&](const Frame&, int n) { lines += n; };
  TimePoint now{};
  ConverterSession session(options);
  for (std::size_t at = 0; at < size; at += 97) {
    const std::size_t n = std::min<std::size_t>(97, size - at);
    session.Feed({data + at, n}, now);
    now += std::chrono::milliseconds(700);
    auto out = session.Output(now);
    session.Consume(out.size() / 2 + 1);
  }

  if (size >= 16) {
    korva::ModeParameters mode;
    int v[8];
    for (int i = 0; i < 8; ++i) v[i] = static_cast<std::int8_t>(data[i]) * 16 + data[8 + i];
    mode = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    TransmitReassembler rebuild(mode);
    rebuild.AddLine({data + 16, size - 16});
    rebuild.AddLine({data, size});
  }
  return 0;
}

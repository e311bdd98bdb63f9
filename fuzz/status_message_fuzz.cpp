// What a converter, or anything else on its status socket, may send: the
// bytes are cut into lines as they come in pieces, each line is read, and
// what reads is written again and must read back the same; rows of a
// picture likewise.
//
// Input: byte 0 sets the size of the pieces, the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "converter/converter_state.h"
#include "converter/picture_messages.h"
#include "converter/status_message.h"
#include "converter/tuning_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korva::status;
  if (size < 1) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  LineReader reader;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    reader.Feed(stream.substr(at, piece), [](std::string_view line) {
      const auto message = Parse(line);
      if (!message) return;
      const std::string again = Format(*message);
      const auto back = Parse(std::string_view(again).substr(0, again.size() - 1));
      if (!back || !(*back == *message)) std::abort();
      (void)GreetingVersion(*message);
      (void)StateFrom(*message);
      (void)ErrorFrom(*message);
      (void)PictureInfoFrom(*message);
      (void)PictureEndFrom(*message);
      (void)ModeSelectionFrom(*message);
      (void)ReceiveModesFrom(*message);
      // Rows that read must write and read back the same.
      if (const auto rows = RowsFrom(*message); rows && RowsFrom(ToMessage(*rows)) != rows) std::abort();
      (void)TuningFrom(*message);
    });
  }
  return 0;
}

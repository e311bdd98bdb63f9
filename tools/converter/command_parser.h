// Reads what the station program sends to the converter: command blocks
// (four zero bytes, then commands FF xx, registers FF 21..25 with a 16-bit
// value each) and, after a transmit start, the picture lines. Anything that
// does not fit is skipped without touching the state reached so far; a mode
// block counts only when it is complete.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace korva::sim {

struct Command {
  enum class Kind {
    ReceiveStart,   // FF 01
    Stop,           // FF 0F
    TransmitStart,  // FF 0D
    Mode,           // a whole mode block ending in FF 08
    LineData,       // one byte of a transmitted line
  };
  Kind kind;
  std::uint8_t byte = 0;                  // LineData
  std::array<std::uint16_t, 5> registers{};  // Mode: "!" to "%"
  std::uint8_t close = 0;                 // Mode: FF 05 (black and white) or FF 06 (colour)
};

class CommandParser {
 public:
  std::optional<Command> Feed(std::uint8_t byte);
  bool InTransmit() const { return state_ == State::Data; }

 private:
  enum class State {
    Idle,        // waiting for a preamble
    Preamble,    // counting zeros
    Block,       // inside a block: FF or 00 expected
    Command,     // after FF
    Register,    // reading a register's two bytes
    Data,        // transmitted lines
  };
  void DropBlock();

  State state_ = State::Idle;
  int zeros_ = 0;
  int register_index_ = 0;
  int register_bytes_ = 0;
  std::array<std::uint16_t, 5> registers_{};
  unsigned registers_seen_ = 0;  // bit per register
  std::uint8_t close_ = 0;
};

}  // namespace korva::sim

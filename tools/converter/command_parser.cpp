#include "tools/converter/command_parser.h"

#include "converter/modes.h"

namespace korva::sim {

namespace {
constexpr int kPreambleZeros = 4;
constexpr unsigned kAllRegisters = 0x1F;
}  // namespace

void CommandParser::DropBlock() {
  registers_seen_ = 0;
  close_ = 0;
  zeros_ = 0;
  state_ = State::Idle;
}

std::optional<Command> CommandParser::Feed(std::uint8_t byte) {
  switch (state_) {
    case State::Data:
      // Line data never holds 00 or FF: either one opens a command block.
      if (byte == 0x00) {
        state_ = State::Preamble;
        zeros_ = 1;
        return std::nullopt;
      }
      if (byte == kCommand) {
        state_ = State::Idle;
        return std::nullopt;
      }
      return Command{Command::Kind::LineData, byte};

    case State::Idle:
    case State::Preamble:
      if (byte == 0x00) {
        if (++zeros_ >= kPreambleZeros) {
          registers_seen_ = 0;
          close_ = 0;
          state_ = State::Block;
        } else {
          state_ = State::Preamble;
        }
      } else {
        zeros_ = 0;
        state_ = State::Idle;
      }
      return std::nullopt;

    case State::Block:
      if (byte == kCommand) {
        zeros_ = 0;
        state_ = State::Command;
      } else if (byte != 0x00) {
        DropBlock();
      } else if (++zeros_ >= kPreambleZeros) {
        registers_seen_ = 0;  // a new block: nothing carries over from a broken one
        close_ = 0;
      }
      return std::nullopt;

    case State::Register:
      registers_[register_index_] = static_cast<std::uint16_t>((registers_[register_index_] << 8) | byte);
      if (++register_bytes_ == 2) {
        registers_seen_ |= 1u << register_index_;
        state_ = State::Block;
      }
      return std::nullopt;

    case State::Command:
      state_ = State::Block;
      switch (byte) {
        case kCmdReceive:
          return Command{Command::Kind::ReceiveStart};
        case kCmdStop:
          return Command{Command::Kind::Stop};
        case kCmdTransmit:
          DropBlock();
          state_ = State::Data;
          return Command{Command::Kind::TransmitStart};
        case kCmdBlackWhite:
        case kCmdColour:
          close_ = byte;
          return std::nullopt;
        case kCmdModeEnd: {
          const bool complete = registers_seen_ == kAllRegisters && close_ != 0;
          Command mode{Command::Kind::Mode};
          mode.registers = registers_;
          mode.close = close_;
          registers_seen_ = 0;
          close_ = 0;
          if (complete) return mode;
          return std::nullopt;
        }
        default:
          if (byte >= kRegisterFirst && byte <= kRegisterLast) {
            register_index_ = byte - kRegisterFirst;
            register_bytes_ = 0;
            registers_[register_index_] = 0;
            state_ = State::Register;
          } else {
            DropBlock();
          }
          return std::nullopt;
      }
  }
  return std::nullopt;
}

}  // namespace korva::sim

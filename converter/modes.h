// The converter's command blocks and the eleven SSTV modes: the bytes each
// mode command sends and the line layout that the receive and transmit
// streams take from the selected mode.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace korva {

inline constexpr std::uint8_t kCommand = 0xFF;          // introduces a command byte
inline constexpr std::uint8_t kCmdReceive = 0x01;       // start receiving
inline constexpr std::uint8_t kCmdStop = 0x0F;          // stop receiving or transmitting
inline constexpr std::uint8_t kCmdTransmit = 0x0D;      // start transmitting
inline constexpr std::uint8_t kCmdBlackWhite = 0x05;    // closes a black-and-white mode's registers
inline constexpr std::uint8_t kCmdColour = 0x06;        // closes a colour mode's registers
inline constexpr std::uint8_t kCmdModeEnd = 0x08;       // last command of a mode block
inline constexpr std::uint8_t kRegisterFirst = 0x21;    // "!"
inline constexpr std::uint8_t kRegisterLast = 0x25;     // "%"
inline constexpr std::uint8_t kPictureStart = 0xFF;     // receive stream
inline constexpr std::uint8_t kLineMark = 0x01;         // receive and transmit streams
inline constexpr std::uint8_t kFillerByte = 0x40;       // pads a transmitted line
inline constexpr std::uint8_t kSampleMin = 3;           // transmitted samples lie in 3..254
inline constexpr std::uint8_t kSampleMax = 254;

// Fixed blocks, each starting with the four-byte preamble of zeros.
inline constexpr std::array<std::uint8_t, 6> kReceiveStartBlock = {0, 0, 0, 0, 0xFF, 0x01};
inline constexpr std::array<std::uint8_t, 6> kReceiveStopBlock = {0, 0, 0, 0, 0xFF, 0x0F};
inline constexpr std::array<std::uint8_t, 10> kTransmitStartBlockA = {0, 0, 0, 0, 0xFF, 0x0F, 0, 0xFF, 0x0D, 0x01};
inline constexpr std::array<std::uint8_t, 9> kTransmitStartBlockB = {0, 0, 0, 0, 0xFF, 0x0F, 0, 0xFF, 0x0D};
inline constexpr std::array<std::uint8_t, 9> kTransmitEndResumeBlock = {0, 0, 0, 0, 0xFF, 0x0F, 0, 0xFF, 0x01};
inline constexpr std::array<std::uint8_t, 6> kTransmitEndStopBlock = {0, 0, 0, 0, 0xFF, 0x0F};
// The closing bytes, sent out of band one after the other.
inline constexpr std::array<std::uint8_t, 2> kClosingBytes = {0xFF, 0x0F};
inline constexpr int kClosingGapMs = 100;

// The transmit-start block for an EPROM set (0 = A, any other value = B).
std::span<const std::uint8_t> TransmitStartBlock(int eprom_set);

// ModeFlags bits.
inline constexpr int kSampleTwoPixels = 1;     // each sample stands for two pixels
inline constexpr int kLineTwoLines = 2;        // each line stands for two picture lines
inline constexpr int kOuterSegmentsHalf = 4;   // segments 1 and 3 at half resolution
inline constexpr int kBlackWhite = 8;

// The line layout of a mode. Components: 0 blue, 1 green, 2 red, the byte
// order of a pixel in the frame.
struct ModeParameters {
  int LineBytes = 0;
  int SegmentEnd1 = 0;
  int SegmentEnd2 = 0;
  int FirstComponent = 0;
  int SecondComponent = 0;
  int ThirdComponent = 0;
  int ModeFlags = 0;
  int MinLineSamples = 0;
};

inline constexpr int kModeCount = 11;
inline constexpr int kFirstColourMode = 4;
inline constexpr int kModeM1 = 4;
inline constexpr int kSlantCount = 7;

struct ModeDefinition {
  int command;             // command id of the menu entry
  const char* menu_text;
  std::uint8_t reg21[2];   // "!"
  std::uint8_t reg23[2];   // "#"
  std::uint8_t reg24[2];   // "$" of a black-and-white mode; colour modes send their slant value
  std::uint8_t vis;        // first byte of "%": the VIS code, bits reversed
  std::uint8_t close;      // kCmdBlackWhite or kCmdColour
  ModeParameters params;
};

// Indexed by the application's current mode.
extern const std::array<ModeDefinition, kModeCount> kModes;

inline constexpr bool IsColourMode(int index) { return index >= kFirstColourMode && index < kModeCount; }

// Short names by mode index, as the command line and file names use them.
inline constexpr std::array<const char*, kModeCount> kModeShortNames = {"BW8", "BW16", "BW32", "BW64", "M1",  "M2",
                                                                       "S1",  "S2",   "DX",   "W120", "W180"};

// The index of a mode command id, or -1.
int ModeIndexOfCommand(int command);

inline constexpr std::size_t kModeBlockSize = 28;
using ModeBlock = std::array<std::uint8_t, kModeBlockSize>;

// The mode block of a mode; `slant` is the value for register "$" of a colour
// mode (ignored for the black-and-white modes).
ModeBlock BuildModeBlock(int index, std::uint16_t slant);

// The seven-bit VIS code from the bit-reversed form (parity bit included)
// carried in register "%".
int VisCodeFromRegister(std::uint8_t reversed);

}  // namespace korva

#include "converter/modes.h"

namespace korva {

// Segment ends of 10000 lie beyond any line: a black-and-white line is one segment.
const std::array<ModeDefinition, kModeCount> kModes = {{
    {32794, "  &8 sec S/W", {0xFE, 0xC6}, {0x00, 0xAA}, {0xFD, 0xFD}, 0x48, kCmdBlackWhite,
     {173, 10000, 10000, 0, 0, 0, 11, 100}},
    {32795, "1&6 sec S/W", {0xFE, 0xC9}, {0x01, 0x55}, {0xFD, 0xA8}, 0x69, kCmdBlackWhite,
     {342, 10000, 10000, 0, 0, 0, 10, 100}},
    {32796, "&32 sec S/W", {0xFE, 0xC9}, {0x01, 0x55}, {0xFD, 0xA8}, 0x78, kCmdBlackWhite,
     {342, 10000, 10000, 0, 0, 0, 8, 100}},
    {32797, "6&4 sec S/W", {0xFD, 0x8C}, {0x01, 0x55}, {0xFD, 0x9E}, 0x00, kCmdBlackWhite,
     {342, 10000, 10000, 0, 0, 0, 8, 100}},
    {32782, "M&1", {0xFE, 0x7C}, {0x04, 0x01}, {0, 0}, 0x35, kCmdColour, {1025, 341, 682, 1, 0, 2, 0, 900}},
    {32791, "M&2", {0xFE, 0x7A}, {0x02, 0x00}, {0, 0}, 0x14, kCmdColour, {513, 340, 680, 1, 0, 2, 1, 900}},
    {32792, "S1", {0xFE, 0x90}, {0x04, 0x01}, {0, 0}, 0x3C, kCmdColour, {1025, 341, 682, 2, 1, 0, 0, 900}},
    {32793, "S2", {0xFE, 0x24}, {0x02, 0x00}, {0, 0}, 0x1D, kCmdColour, {513, 340, 680, 2, 1, 0, 1, 900}},
    {32798, "DX", {0xFC, 0x60}, {0x04, 0x01}, {0, 0}, 0x33, kCmdColour, {1025, 340, 680, 2, 1, 0, 0, 900}},
    {32800, "Wraase 120", {0xFD, 0x8F}, {0x02, 0xAA}, {0, 0}, 0xFC, kCmdColour, {770, 340, 680, 2, 1, 0, 4, 550}},
    {32799, "Wraase 180", {0xFD, 0x90}, {0x04, 0x01}, {0, 0}, 0xED, kCmdColour, {1025, 341, 682, 2, 1, 0, 0, 900}},
}};

std::span<const std::uint8_t> TransmitStartBlock(int eprom_set) {
  if (eprom_set == 0) return kTransmitStartBlockA;
  return kTransmitStartBlockB;
}

int ModeIndexOfCommand(int command) {
  for (int i = 0; i < kModeCount; ++i) {
    if (kModes[i].command == command) return i;
  }
  return -1;
}

ModeBlock BuildModeBlock(int index, std::uint16_t slant) {
  const ModeDefinition& m = kModes.at(static_cast<std::size_t>(index));
  std::uint8_t d1 = m.reg24[0];
  std::uint8_t d2 = m.reg24[1];
  if (IsColourMode(index)) {
    d1 = static_cast<std::uint8_t>(slant >> 8);
    d2 = static_cast<std::uint8_t>(slant & 0xFF);
  }
  return {0x00, 0x00, 0x00, 0x00,
          kCommand, 0x21, m.reg21[0], m.reg21[1],
          kCommand, 0x22, 0xF1, 0x80,
          kCommand, 0x23, m.reg23[0], m.reg23[1],
          kCommand, 0x24, d1, d2,
          kCommand, 0x25, m.vis, 0x00,
          kCommand, m.close,
          kCommand, kCmdModeEnd};
}

int VisCodeFromRegister(std::uint8_t reversed) {
  int code = 0;
  for (int bit = 0; bit < 7; ++bit) {
    if (reversed & (0x80 >> bit)) code |= 1 << bit;
  }
  return code;
}

}  // namespace korva

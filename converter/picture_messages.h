// The status channel's kinds about pictures and modes (the channel and its
// other kinds: status_message.h, converter_state.h). Modes go by their short
// names ("M1", "PD120"), so that this side needs no table of modes.
//
// Converter to readers:
//   picture      a received picture begins:
//                  mode           the mode it came in
//                  vis            the VIS code heard, -1 when it began without one
//                  width, height  its size as sent
//                  rows           1: its rows follow on this channel, since the
//                                 byte stream cannot carry it (a mode other than
//                                 the one whose layout the program reads);
//                                 0: it comes in the byte stream as the box sends
//   rows         rows of that picture as they come:
//                  first          the first of them, 0 the top row
//                  count, width   how many, and their width in pixels
//                  data           blue-green-red, base64
//   picture-end  the picture has ended:
//                  mode, lines    its mode and the SSTV lines it had
// Readers to the converter:
//   select       the mode the program selected:
//                  mode           any mode, the box's and the others
//                  block          the box mode whose mode block it sent for
//                                 it; that layout carries the lines both ways
//   receive      what reception takes:
//                  any-mode       1: a picture in every mode whose VIS is
//                                 known; 0: only the selected mode, as the box
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "converter/status_message.h"

namespace korva::status {

inline constexpr const char* kPictureKind = "picture";
inline constexpr const char* kRowsKind = "rows";
inline constexpr const char* kPictureEndKind = "picture-end";
inline constexpr const char* kSelectKind = "select";
inline constexpr const char* kReceiveKind = "receive";

struct PictureInfo {
  std::string mode;
  int vis = -1;
  int width = 0;
  int height = 0;
  bool rows = false;

  bool operator==(const PictureInfo&) const = default;
};

Message ToMessage(const PictureInfo& info);
PictureInfo PictureInfoFrom(const Message& message);

struct PictureRows {
  int first = 0;
  int count = 0;
  int width = 0;
  std::vector<std::uint8_t> bgr;  // count x width x 3

  bool operator==(const PictureRows&) const = default;
};

Message ToMessage(const PictureRows& rows);
// nullopt unless the numbers are sane and the data is exactly the rows.
std::optional<PictureRows> RowsFrom(const Message& message);
// Rows `first` .. `first + count - 1` of a picture `width` pixels wide as
// messages that each fit a line.
std::vector<Message> RowMessages(int first, int count, int width, std::span<const std::uint8_t> bgr);

struct PictureEnd {
  std::string mode;
  int lines = 0;

  bool operator==(const PictureEnd&) const = default;
};

Message ToMessage(const PictureEnd& end);
PictureEnd PictureEndFrom(const Message& message);

struct ModeSelection {
  std::string mode;
  std::string block;

  bool operator==(const ModeSelection&) const = default;
};

Message ToMessage(const ModeSelection& selection);
ModeSelection ModeSelectionFrom(const Message& message);

struct ReceiveModes {
  bool any_mode = true;

  bool operator==(const ReceiveModes&) const = default;
};

Message ToMessage(const ReceiveModes& modes);
ReceiveModes ReceiveModesFrom(const Message& message);

}  // namespace korva::status

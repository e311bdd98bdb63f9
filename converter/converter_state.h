// The kinds of message on the status channel (status_message.h), each a
// plain struct with its conversion from and to a Message. Converter to
// readers:
//
//   state   the converter's state, sent whole whenever a part of it changes
//           and to every reader as it connects:
//             in, out          the sound devices opened (empty: none)
//             in-rate, out-rate  their sample rates in Hz
//             in-lost, out-lost  1 while the device has gone away
//             ptt              how it keys: none, rts:PATH, dtr:PATH, cat, rigctld:HOST:PORT
//             rx, tx, keyed    receiving, transmitting, PTT on (1/0)
//             picture          the mode of the picture being received ("PD120"),
//                              empty between pictures
//   error   something went wrong that the operator should hear about:
//             what             input, output or ptt
//             text             what happened, in the converter's words
//   picture, rows, picture-end, and from readers select and receive: see
//           picture_messages.h
//
// A new kind: a struct and its two conversions here (or in a header of
// its own beside this one), sent by the converter's status server and
// turned into a signal by the program's status reader; readers that do
// not know it skip it.
#pragma once

#include <string>

#include "converter/status_message.h"

namespace korva::status {

inline constexpr const char* kStateKind = "state";
inline constexpr const char* kErrorKind = "error";

struct ConverterState {
  std::string input;
  std::string output;
  int input_rate = 0;
  int output_rate = 0;
  bool input_lost = false;
  bool output_lost = false;
  std::string ptt;
  bool receiving = false;
  bool transmitting = false;
  bool keyed = false;
  std::string picture;

  bool operator==(const ConverterState&) const = default;
};

Message ToMessage(const ConverterState& state);
ConverterState StateFrom(const Message& message);

struct ConverterError {
  std::string what;  // input, output, ptt
  std::string text;

  bool operator==(const ConverterError&) const = default;
};

Message ToMessage(const ConverterError& error);
ConverterError ErrorFrom(const Message& message);

}  // namespace korva::status

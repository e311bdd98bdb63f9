// Where the demodulator's pictures go. A picture in the mode whose layout
// the program reads (the mode of its last mode block) goes into the byte
// stream, as the box sends it. Any other, a mode beyond the box's or another
// of the box's modes taken by its VIS, cannot go there: its rows go to the
// status channel at the picture's own size. Every picture is announced on
// the channel with its mode, and its end too.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "converter/status_message.h"
#include "sstv/demodulator.h"
#include "sstv/receive_stream_builder.h"

namespace korva::sim {

struct TimedMessage {
  status::Message message;
  double at = 0;  // seconds into the audio when it is due
};

class PictureRouter final : public sstv::Demodulator::Listener {
 public:
  using StreamSink = std::function<void(sstv::TimedBytes)>;
  using MessageSink = std::function<void(TimedMessage)>;

  PictureRouter(StreamSink stream, MessageSink messages);

  // The box mode whose layout the program reads; taken at each picture's
  // start.
  void SetStreamMode(int mode) { stream_mode_ = mode; }

  void PictureStart(int mode, int vis, double at) override;
  void Line(int line, std::span<const std::uint8_t> samples, double at) override;
  void Rows(int first_row, int count, std::span<const std::uint8_t> bgr, double at) override;
  void PictureEnd(int lines) override;

 private:
  void Send(status::Message message, double at) { messages_({std::move(message), at}); }

  sstv::ReceiveStreamBuilder stream_;
  MessageSink messages_;
  int stream_mode_ = 0;
  int mode_ = -1;          // of the picture in progress
  bool on_stream_ = false;
  double last_at_ = 0;
  std::vector<std::uint8_t> rows_;
};

}  // namespace korva::sim

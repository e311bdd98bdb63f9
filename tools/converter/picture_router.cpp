#include "tools/converter/picture_router.h"

#include <algorithm>

#include "converter/modes.h"
#include "converter/picture_messages.h"
#include "sstv/mode_timing.h"
#include "sstv/receive_layout.h"

namespace korva::sim {

namespace {

// A line of one of the box's modes, from its receive-layout samples into a
// frame row as the program's receive side would assemble it.
void RowOfLine(const ModeParameters& mode, std::span<const std::uint8_t> samples, std::uint8_t* row) {
  const sstv::ReceiveLayout layout = sstv::ReceiveLayoutOf(mode);
  std::size_t at = 0;
  for (int s = 0; s < layout.segment_count; ++s) {
    const sstv::StreamSegment& segment = layout.segments[static_cast<std::size_t>(s)];
    for (int k = 0; k < segment.samples && at < samples.size(); ++k, ++at) {
      for (int p = 0; p < segment.pixels_per_sample; ++p) {
        const int x = k * segment.pixels_per_sample + p;
        if (x >= sstv::kFrameWidth) break;
        std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 3;
        if (segment.content == sstv::kGrey) {
          pixel[0] = pixel[1] = pixel[2] = samples[at];
        } else {
          pixel[segment.content] = samples[at];
        }
      }
    }
  }
}

}  // namespace

PictureRouter::PictureRouter(StreamSink stream, MessageSink messages)
    : stream_(std::move(stream)), messages_(std::move(messages)) {}

void PictureRouter::PictureStart(int mode, int vis, double at) {
  const sstv::ModeTiming& timing = sstv::TimingOf(mode);
  mode_ = mode;
  on_stream_ = mode == stream_mode_;
  last_at_ = at;
  const int vis_code = vis >= 0 ? sstv::TimingOf(vis).vis.value_or(-1) : -1;
  Send(status::ToMessage(
           status::PictureInfo{sstv::ShortNameOf(mode), vis_code, timing.width, timing.height, !on_stream_}),
       at);
  if (on_stream_) stream_.PictureStart(mode, vis, at);
  rows_.assign(static_cast<std::size_t>(timing.width) * 3 * static_cast<std::size_t>(timing.rows_per_line), 0x80);
}

void PictureRouter::Line(int line, std::span<const std::uint8_t> samples, double at) {
  last_at_ = at;
  if (on_stream_) {
    stream_.Line(line, samples, at);
    return;
  }
  // Lines that stand for two picture rows give both.
  const int rows = sstv::TimingOf(mode_).rows_per_line;
  RowOfLine(kModes[static_cast<std::size_t>(mode_)].params, samples, rows_.data());
  const std::size_t row_bytes = rows_.size() / static_cast<std::size_t>(rows);
  for (int r = 1; r < rows; ++r) std::copy_n(rows_.begin(), row_bytes, rows_.begin() + static_cast<std::ptrdiff_t>(r * row_bytes));
  Rows(line * rows, rows, rows_, at);
}

void PictureRouter::Rows(int first_row, int count, std::span<const std::uint8_t> bgr, double at) {
  last_at_ = at;
  for (status::Message& message : status::RowMessages(first_row, count, sstv::TimingOf(mode_).width, bgr)) {
    Send(std::move(message), at);
  }
}

void PictureRouter::PictureEnd(int lines) {
  if (on_stream_) stream_.PictureEnd(lines);
  Send(status::ToMessage(status::PictureEnd{sstv::ShortNameOf(mode_), lines}), last_at_);
  mode_ = -1;
}

}  // namespace korva::sim

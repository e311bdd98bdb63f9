#include "converter/picture_messages.h"

#include <algorithm>
#include <climits>

namespace korva::status {

namespace {

// Far above any picture an SSTV mode sends; what the numbers are checked
// against before anything is made of them.
constexpr long long kMaxSide = 4096;

int Bounded(const Message& m, std::string_view key, long long low, long long high, int fallback) {
  const long long n = m.Number(key, LLONG_MIN);
  return n >= low && n <= high ? static_cast<int>(n) : fallback;
}

// What a rows message takes besides its data, generously.
constexpr std::size_t kRowsOverhead = 96;

}  // namespace

Message ToMessage(const PictureInfo& info) {
  Message m(kPictureKind);
  m.Set("mode", info.mode).Set("vis", info.vis).Set("width", info.width).Set("height", info.height);
  return m.Set("rows", info.rows);
}

PictureInfo PictureInfoFrom(const Message& m) {
  return {m.Text("mode"), Bounded(m, "vis", -1, 127, -1), Bounded(m, "width", 0, kMaxSide, 0),
          Bounded(m, "height", 0, kMaxSide, 0), m.Flag("rows")};
}

Message ToMessage(const PictureRows& rows) {
  Message m(kRowsKind);
  m.Set("first", rows.first).Set("count", rows.count).Set("width", rows.width);
  return m.SetBytes("data", rows.bgr);
}

std::optional<PictureRows> RowsFrom(const Message& m) {
  PictureRows rows;
  rows.first = Bounded(m, "first", 0, kMaxSide - 1, -1);
  rows.count = Bounded(m, "count", 1, kMaxSide, -1);
  rows.width = Bounded(m, "width", 1, kMaxSide, -1);
  if (rows.first < 0 || rows.count < 0 || rows.width < 0) return std::nullopt;
  auto data = m.Bytes("data");
  if (!data || data->size() != static_cast<std::size_t>(rows.count) * static_cast<std::size_t>(rows.width) * 3) {
    return std::nullopt;
  }
  rows.bgr = std::move(*data);
  return rows;
}

std::vector<Message> RowMessages(int first, int count, int width, std::span<const std::uint8_t> bgr) {
  std::vector<Message> messages;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
  // Base64 makes four characters of three bytes (a row of whole pixels
  // needs no padding).
  const std::size_t per_message = std::max<std::size_t>(1, (kMaxLineBytes - kRowsOverhead) / 4 * 3 / row_bytes);
  for (int at = 0; at < count;) {
    const int n = static_cast<int>(std::min<std::size_t>(per_message, static_cast<std::size_t>(count - at)));
    const auto part = bgr.subspan(static_cast<std::size_t>(at) * row_bytes, static_cast<std::size_t>(n) * row_bytes);
    messages.push_back(ToMessage(PictureRows{first + at, n, width, {part.begin(), part.end()}}));
    at += n;
  }
  return messages;
}

Message ToMessage(const PictureEnd& end) {
  Message m(kPictureEndKind);
  return m.Set("mode", end.mode).Set("lines", end.lines);
}

PictureEnd PictureEndFrom(const Message& m) { return {m.Text("mode"), Bounded(m, "lines", 0, INT_MAX, 0)}; }

Message ToMessage(const ModeSelection& selection) {
  Message m(kSelectKind);
  return m.Set("mode", selection.mode).Set("block", selection.block);
}

ModeSelection ModeSelectionFrom(const Message& m) { return {m.Text("mode"), m.Text("block")}; }

Message ToMessage(const ReceiveModes& modes) {
  Message m(kReceiveKind);
  return m.Set("any-mode", modes.any_mode);
}

ReceiveModes ReceiveModesFrom(const Message& m) { return {m.Number("any-mode", 1) != 0}; }

}  // namespace korva::status

#include "tools/converter/converter_session.h"

#include <algorithm>

#include "converter/fsk_id_messages.h"
#include "converter/modes.h"
#include "converter/tuning_messages.h"
#include "sstv/mode_timing.h"

namespace korva::sim {

namespace {

constexpr std::size_t kChunk = 4096;
constexpr std::size_t kPacingGrain = 64;  // wake up for this many bytes at a time
// On the air: a line is asked for while this much audio beyond a line is
// still queued (room for a program or machine that is slow for a moment),
// and the queue is looked at this often.
constexpr double kRequestAheadSeconds = 1.5;
constexpr auto kAudioPoll = std::chrono::milliseconds(20);
// The transmitter stays keyed this much past the device's reported latency.
constexpr auto kPttTail = std::chrono::milliseconds(150);

const char* const kModeNames[kModeCount] = {"8 s B/W", "16 s B/W", "32 s B/W", "64 s B/W", "M1", "M2",
                                            "S1",      "S2",       "DX",       "Wraase 120", "Wraase 180"};

int ModeOfBlock(const Command& c) {
  const std::uint8_t vis = static_cast<std::uint8_t>(c.registers[4] >> 8);
  for (int i = 0; i < kModeCount; ++i) {
    if (kModes[i].vis == vis && kModes[i].close == c.close) return i;
  }
  return -1;
}

}  // namespace

std::chrono::seconds DefaultPttMax() {
  double longest_ms = 0;
  for (int mode = 0; mode < sstv::kAllModeCount; ++mode) {
    longest_ms = std::max(longest_ms, sstv::TimingOf(mode).picture_ms());
  }
  return std::chrono::seconds(static_cast<long long>(longest_ms / 1000) + 30);
}

ConverterSession::ConverterSession(SessionOptions options)
    : options_(std::move(options)), keyer_(options_.ptt, options_.ptt_max, options_.log) {
  if (options_.pictures.empty()) options_.pictures.push_back(TestCard());
}

ConverterSession::~ConverterSession() = default;

void ConverterSession::Log(const std::string& line) const {
  if (options_.log) options_.log(line);
}

std::chrono::nanoseconds ConverterSession::LinkTime(std::size_t bytes) const {
  if (options_.fast) return std::chrono::nanoseconds(0);
  return std::chrono::nanoseconds(static_cast<long long>(bytes) * 1'000'000'000LL / kLinkBytesPerSecond);
}

void ConverterSession::Schedule(std::uint8_t byte, TimePoint when) {
  // Replies leave in order, never before one scheduled earlier.
  if (!replies_.empty()) when = std::max(when, replies_.back().when);
  replies_.push_back({when, byte});
}

void ConverterSession::Feed(std::span<const std::uint8_t> bytes, TimePoint now) {
  for (std::uint8_t b : bytes) {
    if (auto command = parser_.Feed(b)) Handle(*command, now);
  }
}

void ConverterSession::Handle(const Command& command, TimePoint now) {
  switch (command.kind) {
    case Command::Kind::ReceiveStart:
      Log("receive start");
      if (rx_phase_ == RxPhase::Off && options_.capture_rate > 0) {
        StartLiveReception();
      } else if (rx_phase_ == RxPhase::Off) {
        rx_phase_ = RxPhase::Waiting;
        rx_until_ = now + options_.first_delay;
      }
      break;
    case Command::Kind::Stop:
      Log("stop");
      EndTransmission("stopped", now);
      StopReception();
      break;
    case Command::Kind::TransmitStart:
      Log("transmit start");
      StopReception();
      EndTransmission("interrupted", now);
      tx_ = std::make_unique<TransmitReassembler>(kModes[mode_].params);
      tx_line_bytes_ = kModes[mode_].params.LineBytes;
      in_line_ = false;
      first_line_empty_ = false;
      line_.clear();
      last_line_at_ = now;
      Schedule(kFirstReply, now);
      if (options_.audio_out) StartAudio(now);
      break;
    case Command::Kind::Mode:
      OnMode(command);
      break;
    case Command::Kind::LineData:
      OnLineByte(command.byte, now);
      break;
  }
}

void ConverterSession::OnMode(const Command& c) {
  const int index = ModeOfBlock(c);
  const int vis = VisCodeFromRegister(static_cast<std::uint8_t>(c.registers[4] >> 8));
  if (index < 0) {
    Log("mode block with unknown VIS code " + std::to_string(vis) + " ignored");
    return;
  }
  mode_ = index;
  slant_ = c.registers[3];
  std::string line = std::string("mode ") + kModeNames[index] + " (VIS " + std::to_string(vis) + ", " +
                     (IsColourMode(index) ? "colour" : "B/W");
  if (IsColourMode(index)) line += ", slant " + std::to_string(c.registers[3]);
  Log(line + ")");
}

void ConverterSession::Take(const status::Message& message) {
  if (message.kind == status::kSelectKind) {
    selection_ = status::ModeSelectionFrom(message);
    Log("the program selects " + selection_.mode + " on the mode block of " + selection_.block);
  } else if (message.kind == status::kReceiveKind) {
    options_.any_mode = status::ReceiveModesFrom(message).any_mode;
    Log(options_.any_mode ? "receiving pictures in every mode" : "receiving pictures in the selected mode only");
  } else if (message.kind == status::kFskIdKind) {
    const std::string asked = status::FskIdSettingFrom(message).call;
    options_.fsk_id = sstv::FskIdCallSign(asked);
    if (!options_.fsk_id.empty()) {
      Log("FSK ID " + options_.fsk_id + " after every picture");
    } else {
      Log(asked.empty() ? "no FSK ID after the pictures" : "no FSK ID: \"" + asked + "\" cannot be sent as one");
    }
  } else if (message.kind == status::kStartPictureKind) {
    const std::string name = status::PictureStartRequestFrom(message).mode;
    const int mode = sstv::ModeOfShortName(name);
    if (mode < 0 || !live_demodulator_) {
      Log("no picture started in \"" + name + (mode < 0 ? "\": no such mode" : "\": not receiving from a sound card"));
      return;
    }
    Log("the program starts a picture in " + name);
    live_demodulator_->StartPicture(mode);
  }
}

int ConverterSession::selected_mode() const {
  const int mode = sstv::ModeOfShortName(selection_.mode);
  return mode >= 0 && sstv::ModeOfShortName(selection_.block) == mode_ ? mode : mode_;
}

void ConverterSession::OnLineByte(std::uint8_t byte, TimePoint now) {
  if (!tx_) return;
  if (byte == kLineMark) {
    if (in_line_ && line_.empty() && tx_->lines() == 0) first_line_empty_ = true;  // EPROM A form
    if (in_line_ && !line_.empty()) tx_->AddLine(line_);  // cut short: keep what came
    in_line_ = true;
    line_.clear();
    return;
  }
  if (!in_line_) return;
  line_.push_back(byte);
  if (static_cast<int>(line_.size()) + 1 < tx_line_bytes_) return;
  tx_->AddLine(line_);
  in_line_ = false;
  line_.clear();
  last_line_at_ = now;
  if (modulator_) {
    // On the air: the next line is asked for when the audio needs it, and
    // the picture ends when its audio has been heard.
    QueueAudioLines();
    if (tx_->lines() >= 2 && !tx_->complete()) ++requests_due_;
    if (tx_->complete()) {
      draining_ = true;
      options_.audio_out->ExpectAudio(false);
    }
    return;
  }
  const TimePoint sent = now + LinkTime(static_cast<std::size_t>(tx_line_bytes_));
  if (tx_->lines() >= 2) Schedule(kLineMark, sent);
  if (tx_->complete()) {
    if (options_.kind == ConverterKind::SC3) Schedule(kPictureStart, sent);
    EndTransmission("complete", now);
  }
}

// PTT on, then the lead time in silence, then the header: the transmitter
// is keyed before the first tone, and nothing is played unless it is.
void ConverterSession::StartAudio(TimePoint now) {
  AudioOutput& out = *options_.audio_out;
  out.Flush();
  if (out.lost()) {
    EndTransmission("failed: the sound card is lost", now, true);
    return;
  }
  if (!keyer_.KeyUp(now)) {
    EndTransmission("failed: PTT on refused", now, true);
    return;
  }
  modulator_ = std::make_unique<sstv::Modulator>(selected_mode(), out.rate());
  audio_.assign(static_cast<std::size_t>(out.rate() * options_.ptt_lead.count() / 1000), 0.0f);
  out.Play(audio_);
  audio_.clear();
  modulator_->Header(audio_);
  out.Play(audio_);
  out.ExpectAudio(true);
  next_audio_line_ = 0;
  fsk_id_sent_ = false;
  requests_due_ = 0;
  draining_ = false;
  drained_at_.reset();
}

// The audio lines whose picture lines have all come.
void ConverterSession::QueueAudioLines() {
  const sstv::ModeTiming& timing = modulator_->timing();
  while (next_audio_line_ < timing.lines &&
         (tx_->complete() || tx_->last_line() >= modulator_->LastRowRead(next_audio_line_, kFrameHeight))) {
    audio_.clear();
    modulator_->Line(next_audio_line_++, tx_->frame().bytes, audio_);
    options_.audio_out->Play(audio_);
  }
  // The ID goes out before the picture counts as heard: PTT stays on for it.
  if (next_audio_line_ == timing.lines && !fsk_id_sent_ && !options_.fsk_id.empty()) {
    audio_.clear();
    modulator_->FskId(options_.fsk_id, audio_);
    options_.audio_out->Play(audio_);
    fsk_id_sent_ = true;
  }
}

void ConverterSession::LiveTransmit(TimePoint now) {
  AudioOutput& out = *options_.audio_out;
  if (out.lost()) {
    EndTransmission("failed: the sound card is lost", now, true);
    return;
  }
  if (keyer_.Overdue(now)) {
    EndTransmission("failed: keyed for " + std::to_string(options_.ptt_max.count()) + " s (PTT Max)", now, true);
    return;
  }
  const double line_s = modulator_->timing().line_ms / 1000;
  if (requests_due_ > 0 && out.Queued() < line_s + kRequestAheadSeconds) {
    out_.push_back(kLineMark);
    --requests_due_;
  }
  if (draining_ && out.Queued() == 0) {
    if (!drained_at_) {
      drained_at_ = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(out.latency())) +
                    kPttTail;
    }
    if (now >= *drained_at_) {
      // The last line's request and, for an SC3, the end: the program stops
      // the converter only after them.
      out_.push_back(kLineMark);
      if (options_.kind == ConverterKind::SC3) out_.push_back(kPictureStart);
      EndTransmission("complete", now);
    }
    return;
  }
  if (!draining_ && requests_due_ == 0 && out.Queued() == 0 && now - last_line_at_ > options_.program_silent) {
    EndTransmission("failed: the program sends no more lines", now, true);
  }
}

void ConverterSession::EndTransmission(const std::string& why, TimePoint now, bool failed) {
  if (!tx_) return;
  if (modulator_) {
    options_.audio_out->Flush();
    options_.audio_out->ExpectAudio(false);
    modulator_.reset();
  }
  if (keyer_.keyed()) keyer_.Release(now);
  if (failed) Schedule(kPictureStart, now);
  const int lines = tx_->lines();
  if (lines > 0 || failed) {
    const bool a_form = first_line_empty_;
    if (lines > 0 && a_form != (options_.eprom_set == 0)) {
      Log(std::string("transmit start came in the EPROM ") + (a_form ? "A" : "B") + " form");
    }
    Log("transmission " + why + " after " + std::to_string(lines) + " lines");
  }
  if (lines > 0 && options_.picture_received) options_.picture_received(tx_->frame(), lines);
  tx_.reset();
}

void ConverterSession::ProgramGone(TimePoint now) {
  Log("the program has closed the port");
  EndTransmission("ended: the program has gone", now);
  out_.clear();
  replies_.clear();
}

void ConverterSession::Close(TimePoint now) { EndTransmission("closed", now); }

void ConverterSession::StartLiveReception() {
  rx_phase_ = RxPhase::Live;
  live_router_ = std::make_unique<PictureRouter>(
      [this](sstv::TimedBytes b) { out_.insert(out_.end(), b.bytes.begin(), b.bytes.end()); },
      [this](TimedMessage m) { Announce(m.message); });
  live_demodulator_ = std::make_unique<sstv::Demodulator>(options_.capture_rate, *live_router_);
  live_fsk_id_ = std::make_unique<sstv::FskIdDetector>(options_.capture_rate);
  if (options_.announce) {
    live_monitor_ = std::make_unique<sstv::SignalMonitor>(
        options_.capture_rate, [this](const sstv::SignalFigures& figures) { AnnounceTuning(figures); });
  }
  Log("receiving from the sound card");
}

void ConverterSession::StopReception() {
  rx_phase_ = RxPhase::Off;
  live_demodulator_.reset();
  live_router_.reset();
  live_fsk_id_.reset();
  live_monitor_.reset();
  picture_mode_.clear();
  out_.clear();
}

void ConverterSession::AnnounceTuning(const sstv::SignalFigures& figures) {
  status::Tuning tuning;
  tuning.level_db = figures.rms_db;
  tuning.peak_db = figures.peak_db;
  tuning.clipped = figures.clipped;
  tuning.snr_db = figures.snr_db;
  const sstv::Demodulator::Figures heard = live_demodulator_->figures();
  live_monitor_->SetTuningOffset(heard.offset_hz);
  tuning.offset_hz = heard.offset_hz;
  // The syncs only count while a picture takes them; the tuning error
  // stays as last measured, to tune by between pictures.
  if (heard.mode >= 0) {
    tuning.sync = heard.sync_quality;
    tuning.mode = sstv::ShortNameOf(heard.mode);
    tuning.line = heard.line;
    tuning.lines = heard.lines;
  }
  tuning.bin_hz = sstv::SignalFigures::kBinHz;
  tuning.spectrum_db.assign(figures.spectrum_db.begin(), figures.spectrum_db.end());
  Announce(status::ToMessage(tuning));
}

// Pictures are taken in the mode the program selected, as the box does, or
// in any mode whose VIS comes; with the box's manual slant value. A mode
// block or a selection changes it for the next picture.
void ConverterSession::ReceivingMode(sstv::Demodulator& demodulator, PictureRouter& router) const {
  demodulator.ForceMode(selected_mode());
  demodulator.FollowVis(options_.any_mode);
  demodulator.SetClockCorrection(sstv::ClockCorrectionOfSlant(mode_, slant_));
  router.SetStreamMode(mode_);
}

void ConverterSession::AudioIn(std::span<const float> samples) {
  if (rx_phase_ != RxPhase::Live || !live_demodulator_) return;
  ReceivingMode(*live_demodulator_, *live_router_);
  // The ID first: a picture that starts in the same audio comes after it.
  for (const sstv::ReceivedFskId& id : live_fsk_id_->Feed(samples)) Announce(status::ToMessage(status::HeardCallSign{id.call}));
  live_demodulator_->Feed(samples);
  if (live_monitor_) live_monitor_->Feed(samples);
}

void ConverterSession::Announce(const status::Message& message) {
  if (message.kind == status::kPictureKind) {
    const status::PictureInfo picture = status::PictureInfoFrom(message);
    picture_mode_ = picture.mode;
    Log("picture in " + picture.mode + (picture.vis >= 0 ? " (VIS " + std::to_string(picture.vis) + ")" : "") +
        (picture.rows ? ", its rows on the status channel" : ""));
  } else if (message.kind == status::kPictureEndKind) {
    picture_mode_.clear();
  } else if (message.kind == status::kCallKind) {
    Log("FSK ID " + status::HeardCallSignFrom(message).sign + " heard");
  }
  if (options_.announce) options_.announce(message);
}

std::span<const std::uint8_t> ConverterSession::Output(TimePoint now) {
  keyer_.Retry(now);
  if (modulator_) LiveTransmit(now);
  std::size_t due = 0;
  while (due < replies_.size() && replies_[due].when <= now) out_.push_back(replies_[due++].byte);
  replies_.erase(replies_.begin(), replies_.begin() + static_cast<std::ptrdiff_t>(due));
  if (!out_.empty() || rx_phase_ == RxPhase::Off) return out_;

  if (rx_phase_ == RxPhase::Waiting && now >= rx_until_) {
    StartPicture(now);
  } else if (rx_phase_ == RxPhase::Gap && now >= rx_until_) {
    rx_phase_ = RxPhase::Lines;
    stream_t0_ = now;
  }
  if (rx_phase_ == RxPhase::Lines) {
    const double seconds = std::chrono::duration<double>(now - stream_t0_).count();
    SendRecordingMessages(seconds);
    std::size_t allowed = std::min(stream_.bytes.size(), StreamLimit());
    if (!options_.fast) allowed = std::min(allowed, stream_.Allowed(seconds));
    const std::size_t n = std::min(kChunk, allowed - std::min(allowed, stream_at_));
    out_.insert(out_.end(), stream_.bytes.begin() + static_cast<std::ptrdiff_t>(stream_at_),
                stream_.bytes.begin() + static_cast<std::ptrdiff_t>(stream_at_ + n));
    stream_at_ += n;
    SendRecordingMessages(seconds);
    if (stream_at_ == stream_.bytes.size() && message_at_ == recording_.messages.size()) {
      if (!options_.recording) {
        Announce(status::ToMessage(status::PictureEnd{sstv::ShortNameOf(mode_),
                                                      static_cast<int>(ReceivedLines(kModes[mode_].params).size())}));
      }
      rx_phase_ = RxPhase::Waiting;
      rx_until_ = now + options_.interval;
    }
  }
  return out_;
}

// The next picture: one of the pictures given (or the test card) after its
// picture start and a gap, or the recording as its lines come in the audio.
void ConverterSession::StartPicture(TimePoint now) {
  stream_ = {};
  stream_at_ = 0;
  message_at_ = 0;
  if (options_.recording) {
    PrepareRecording();
    for (const sstv::TimedBytes& part : recording_.stream) stream_.Add(part.bytes.data(), part.bytes.size(), part.at);
    if (recording_.messages.empty()) {
      Log(std::string("no picture in the recording in ") + sstv::TimingOf(selected_mode()).name);
      rx_until_ = now + options_.interval;
      return;
    }
    Log("sending the recording");
    rx_phase_ = RxPhase::Lines;
    stream_t0_ = now;
    return;
  }
  const Frame& picture = options_.pictures[picture_index_++ % options_.pictures.size()];
  const Bytes lines = PictureLines(picture, kModes[mode_].params, options_.faults);
  stream_.Add(lines.data(), lines.size(), 0);
  const Bytes start = PictureStart(options_.faults, random_);
  out_.insert(out_.end(), start.begin(), start.end());
  Log(std::string("sending picture ") + std::to_string(picture_index_) + " in " + kModeNames[mode_]);
  Announce(status::ToMessage(status::PictureInfo{sstv::ShortNameOf(mode_), sstv::TimingOf(mode_).vis.value_or(-1),
                                                 kFrameWidth, kFrameHeight, false}));
  rx_phase_ = RxPhase::Gap;
  rx_until_ = now + options_.start_gap;
}

// The recording as the converter would hear it from the sound card with
// the program's choices; demodulated again when they change.
void ConverterSession::PrepareRecording() {
  const int selected = selected_mode();
  if (recording_.mode == mode_ && recording_.selected == selected && recording_.slant == slant_ &&
      recording_.any_mode == options_.any_mode) {
    return;
  }
  recording_ = {mode_, selected, slant_, options_.any_mode, {}, {}};
  std::size_t bytes = 0;
  PictureRouter router(
      [&](sstv::TimedBytes b) {
        bytes += b.bytes.size();
        recording_.stream.push_back(std::move(b));
      },
      [&](TimedMessage m) { recording_.messages.emplace_back(std::move(m), bytes); });
  sstv::Demodulator demodulator(options_.recording->rate, router);
  ReceivingMode(demodulator, router);
  demodulator.Feed(options_.recording->samples);
  demodulator.Finish();
  // The FSK IDs among the pictures' messages, where they came in the audio.
  auto& messages = recording_.messages;
  for (sstv::ReceivedFskId& id : sstv::FskIdDetector(options_.recording->rate).Feed(options_.recording->samples)) {
    const auto before = std::find_if(messages.begin(), messages.end(), [&](const auto& m) { return m.first.at > id.at; });
    std::size_t offset = 0;
    for (const sstv::TimedBytes& part : recording_.stream) {
      if (part.at <= id.at) offset += part.bytes.size();
    }
    if (before != messages.begin()) offset = std::max(offset, std::prev(before)->second);
    if (before != messages.end()) offset = std::min(offset, before->second);
    messages.insert(before, {TimedMessage{status::ToMessage(status::HeardCallSign{std::move(id.call)}), id.at}, offset});
  }
}

// The recording's messages that are due, each after the stream bytes that
// came before it in the audio.
void ConverterSession::SendRecordingMessages(double seconds) {
  while (message_at_ < recording_.messages.size()) {
    const auto& [message, offset] = recording_.messages[message_at_];
    if (offset > stream_at_ || (!options_.fast && message.at > seconds)) return;
    if (options_.announce_ready && !options_.announce_ready()) return;
    Announce(message.message);
    ++message_at_;
  }
}

// The stream bytes may run up to the next message waiting.
std::size_t ConverterSession::StreamLimit() const {
  return message_at_ < recording_.messages.size() ? recording_.messages[message_at_].second : stream_.bytes.size();
}

void ConverterSession::PacedStream::Add(const std::uint8_t* data, std::size_t n, double due) {
  const double link_free = starts.empty() ? 0
                                          : starts.back() + static_cast<double>(ends.back() - (ends.size() > 1 ? ends[ends.size() - 2] : 0)) /
                                                                kLinkBytesPerSecond;
  bytes.insert(bytes.end(), data, data + n);
  ends.push_back(bytes.size());
  starts.push_back(std::max(due, link_free));
}

std::size_t ConverterSession::PacedStream::Allowed(double seconds) const {
  std::size_t allowed = 0;
  for (std::size_t i = 0; i < ends.size() && starts[i] <= seconds; ++i) {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    const double flowed = (seconds - starts[i]) * kLinkBytesPerSecond;
    allowed = begin + std::min(ends[i] - begin, static_cast<std::size_t>(flowed));
  }
  return allowed;
}

double ConverterSession::PacedStream::DueTime(std::size_t byte) const {
  const auto part = static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), byte) - ends.begin());
  const std::size_t begin = part == 0 ? 0 : ends[part - 1];
  return starts[part] + static_cast<double>(byte + 1 - begin) / kLinkBytesPerSecond;
}

void ConverterSession::Consume(std::size_t n) {
  out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(std::min(n, out_.size())));
}

std::optional<TimePoint> ConverterSession::NextDue(TimePoint now) const {
  std::optional<TimePoint> next;
  auto consider = [&](TimePoint t) {
    if (!next || t < *next) next = t;
  };
  if (!out_.empty()) consider(now);
  if (!replies_.empty()) consider(replies_.front().when);
  if (modulator_) consider(now + kAudioPoll);
  if (const auto due = keyer_.NextDue()) consider(*due);
  switch (rx_phase_) {
    case RxPhase::Off:
    case RxPhase::Live:
      break;
    case RxPhase::Waiting:
    case RxPhase::Gap:
      consider(rx_until_);
      break;
    case RxPhase::Lines: {
      const auto at = [&](double seconds) {
        return stream_t0_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
      };
      if (message_at_ < recording_.messages.size()) {
        const auto& [message, offset] = recording_.messages[message_at_];
        if (offset <= stream_at_) {
          if (options_.announce_ready && !options_.announce_ready()) consider(now + kAudioPoll);
          else consider(options_.fast ? now : at(message.at));
        }
      } else if (stream_at_ >= stream_.bytes.size()) {
        consider(now);  // the picture is over
      }
      const std::size_t limit = std::min(stream_.bytes.size(), StreamLimit());
      if (stream_at_ >= limit) break;
      if (options_.fast) {
        consider(now);
        break;
      }
      // A few bytes at a time, but never past the end of a part: its last
      // bytes (a line mark) go as soon as they may.
      const auto part = std::upper_bound(stream_.ends.begin(), stream_.ends.end(), stream_at_);
      const std::size_t last = std::min({stream_at_ + kPacingGrain, *part, limit}) - 1;
      consider(at(stream_.DueTime(last)));
      break;
    }
  }
  return next;
}

}  // namespace korva::sim

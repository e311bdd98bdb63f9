// The converter's side of the link, without the plumbing: what the station
// program sends goes in, what the converter answers comes out when it is due.
//  - receive: after a receive start, pictures one after another with a pause,
//    in the selected mode, paced like the real link (57600 baud, ten bits a
//    byte) or as fast as they are taken; from audio, pictures in every mode
//    whose VIS is known, those the byte stream cannot carry through the
//    status channel (picture_router.h);
//  - transmit: after a transmit start, a first reply byte, then 01 after each
//    line from the second on, and for an SC3 converter FF when the picture
//    is complete; the picture rebuilt from the lines goes to a callback. On
//    the air the station's FSK ID follows every picture, keyed with it;
//  - FSK IDs heard in the audio go to the status channel.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "converter/picture_messages.h"
#include "converter/slant.h"
#include "converter/status_message.h"
#include "sstv/audio_file.h"
#include "sstv/fsk_id.h"
#include "sstv/modulator.h"
#include "sstv/receive_stream_builder.h"
#include "sstv/signal_monitor.h"
#include "tools/converter/command_parser.h"
#include "tools/converter/frame.h"
#include "tools/converter/keyer.h"
#include "tools/converter/picture_router.h"
#include "tools/converter/receive_stream.h"
#include "tools/converter/transmit_reassembler.h"

namespace korva::radio {
class Ptt;
}

namespace korva::sim {

// Where a converter on a sound card plays what it transmits.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual int rate() const = 0;
  virtual void Play(std::span<const float> samples) = 0;
  virtual double Queued() const = 0;   // seconds not yet handed to the device
  virtual double latency() const = 0;  // seconds the device holds beyond that
  virtual void Flush() = 0;
  virtual void ExpectAudio(bool expect) = 0;
  // The device has gone (or takes no audio): what is queued will not be heard.
  virtual bool lost() const = 0;
};

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

inline constexpr int kLinkBytesPerSecond = 57600 / 10;
inline constexpr std::uint8_t kFirstReply = 0x06;  // any value; never read as a line request or the end

enum class ConverterKind { TQ, SC3 };

// The longest the transmitter may stay keyed unless told otherwise: a
// little above the longest picture of any mode.
std::chrono::seconds DefaultPttMax();

struct SessionOptions {
  bool fast = false;
  ConverterKind kind = ConverterKind::TQ;
  int eprom_set = 1;  // 0 = A, 1 = B: the transmit-start form this box expects
  std::chrono::milliseconds interval{5000};        // pause between pictures
  std::chrono::milliseconds first_delay{1000};     // from a receive start to the first picture
  std::chrono::milliseconds start_gap{1000};       // between the picture start and the first line
  std::vector<Frame> pictures;                     // sent in turn; none: the test card
  // A recording to receive instead: demodulated as reception from the
  // sound card would be, and sent as its lines come in the audio.
  std::shared_ptr<const sstv::Audio> recording;
  // Reception from audio takes a picture in every mode whose VIS it knows;
  // false: only in the selected mode, as the box did.
  bool any_mode = true;
  // The call sign sent as an FSK ID after every picture on the air, as
  // sstv::FskIdCallSign gives it; empty: none.
  std::string fsk_id;
  // The status channel: a message for its readers (the pictures' modes
  // and rows; while reception from the sound card is on, what the
  // converter hears, ten times a second), and whether it takes more now (a
  // reader that falls far behind is dropped, so pictures from a recording
  // wait rather than flood it).
  std::function<void(const status::Message&)> announce;
  std::function<bool()> announce_ready;
  ReceiveFaults faults;
  std::function<void(const std::string&)> log;
  std::function<void(const Frame&, int lines)> picture_received;  // a transmitted picture, rebuilt

  // On a sound card: reception from the audio given to AudioIn at
  // `capture_rate`, transmission through `audio_out`, keyed by `ptt`.
  int capture_rate = 0;
  AudioOutput* audio_out = nullptr;
  radio::Ptt* ptt = nullptr;
  std::chrono::milliseconds ptt_lead{200};          // from PTT on to the first tone
  std::chrono::milliseconds program_silent{5000};   // no line for this long ends a transmission
  std::chrono::seconds ptt_max = DefaultPttMax();   // PTT is released after this, whatever happens
};

class ConverterSession {
 public:
  explicit ConverterSession(SessionOptions options);
  ~ConverterSession();

  void Feed(std::span<const std::uint8_t> bytes, TimePoint now);
  // Captured audio (live reception): decoded while reception is on.
  void AudioIn(std::span<const float> samples);
  // The program has closed its end of the port: a transmission ends.
  void ProgramGone(TimePoint now);
  // Ends a transmission in progress as the converter is closed: PTT off.
  // A release the rig refuses is tried again by RetryRelease while
  // releasing() holds.
  void Close(TimePoint now);
  bool releasing() const { return keyer_.releasing(); }
  // The transmitter is keyed, or may be: a release is still being tried.
  bool keyed() const { return keyer_.keyed() || keyer_.releasing(); }
  void RetryRelease(TimePoint now) { keyer_.Retry(now); }
  // The bytes due for the program; write what the link takes, then Consume.
  std::span<const std::uint8_t> Output(TimePoint now);
  void Consume(std::size_t n);
  // When more output falls due without new input; nullopt: only input brings more.
  std::optional<TimePoint> NextDue(TimePoint now) const;

  // A message from a reader of the status channel (select, receive,
  // fsk-id).
  void Take(const status::Message& message);

  // The box mode of the last mode block: its layout carries the lines.
  int mode() const { return mode_; }
  // The mode pictures are sent in, and received in unless any mode is
  // taken: the mode block's, or one beyond the box's that the program
  // selected through the status channel for it.
  int selected_mode() const;
  // The short name of the mode of the picture being received; empty
  // between pictures.
  const std::string& picture_mode() const { return picture_mode_; }
  bool receiving() const { return rx_phase_ != RxPhase::Off; }
  bool transmitting() const { return tx_ != nullptr; }
  const std::string& fsk_id() const { return options_.fsk_id; }

 private:
  enum class RxPhase { Off, Waiting, Gap, Lines, Live };
  void Handle(const Command& command, TimePoint now);
  void OnMode(const Command& command);
  void OnLineByte(std::uint8_t byte, TimePoint now);
  // A failed transmission also tells the program, with the end mark (FF)
  // before its last line: the program's transmission then ends in error.
  void EndTransmission(const std::string& why, TimePoint now, bool failed = false);
  void Schedule(std::uint8_t byte, TimePoint when);
  void Log(const std::string& line) const;
  std::chrono::nanoseconds LinkTime(std::size_t bytes) const;
  void StartPicture(TimePoint now);
  void StartLiveReception();
  void StopReception();
  void AnnounceTuning(const sstv::SignalFigures& figures);
  void StartAudio(TimePoint now);
  void QueueAudioLines();
  void LiveTransmit(TimePoint now);
  void Announce(const status::Message& message);
  void ReceivingMode(sstv::Demodulator& demodulator, PictureRouter& router) const;
  void PrepareRecording();
  void SendRecordingMessages(double seconds);
  std::size_t StreamLimit() const;

  // Bytes for the program, in parts that fall due at given times (seconds
  // from the start), each flowing at the link's pace once due.
  struct PacedStream {
    Bytes bytes;
    std::vector<std::size_t> ends;  // end of each part in `bytes`
    std::vector<double> starts;     // when each part starts to flow
    void Add(const std::uint8_t* data, std::size_t n, double due);
    std::size_t Allowed(double seconds) const;
    double DueTime(std::size_t byte) const;  // when byte number `byte` may go
  };

  SessionOptions options_;
  Keyer keyer_;
  CommandParser parser_;
  std::mt19937 random_{12345};
  int mode_ = kModeM1;
  status::ModeSelection selection_;
  std::string picture_mode_;

  // Receive.
  RxPhase rx_phase_ = RxPhase::Off;
  TimePoint rx_until_{};
  PacedStream stream_;      // the lines of the picture being sent
  std::size_t stream_at_ = 0;
  TimePoint stream_t0_{};
  std::size_t picture_index_ = 0;
  // Register "$" of the last colour mode block; until one comes, M1's
  // default, which corrects nothing.
  std::uint16_t slant_ = kSlantSettings[static_cast<std::size_t>(SlantIndexOfMode(kModeM1))].default_value;
  // The recording as it was demodulated last, and for which settings.
  struct Recording {
    int mode = -1, selected = -1;
    std::uint16_t slant = 0;
    bool any_mode = false;
    std::vector<sstv::TimedBytes> stream;
    // The status messages, each with the length the stream had when it fell
    // due: it goes only after those bytes, and they only after it.
    std::vector<std::pair<TimedMessage, std::size_t>> messages;
  } recording_;
  std::size_t message_at_ = 0;  // the next recording message to go

  // Live reception.
  std::unique_ptr<PictureRouter> live_router_;
  std::unique_ptr<sstv::Demodulator> live_demodulator_;
  std::unique_ptr<sstv::FskIdDetector> live_fsk_id_;
  std::unique_ptr<sstv::SignalMonitor> live_monitor_;

  // Transmit.
  std::unique_ptr<TransmitReassembler> tx_;
  std::unique_ptr<sstv::Modulator> modulator_;  // live transmission
  std::vector<float> audio_;
  int next_audio_line_ = 0;
  bool fsk_id_sent_ = false;   // queued after the picture's last line
  int requests_due_ = 0;       // line requests waiting for the audio to need the next line
  bool draining_ = false;      // the last line is queued; waiting for it to be heard
  std::optional<TimePoint> drained_at_;
  TimePoint last_line_at_{};
  Bytes line_;
  bool in_line_ = false;
  bool first_line_empty_ = false;
  int tx_line_bytes_ = 0;

  struct Reply {
    TimePoint when;
    std::uint8_t byte;
  };
  std::vector<Reply> replies_;
  Bytes out_;
};

}  // namespace korva::sim

// korva-converter: a software converter on a pseudo-terminal. The first line
// on standard output is the path of the port to open; the log goes to
// standard error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "converter/converter_state.h"
#include "converter/settings.h"
#include "converter/station_audio.h"
#include "platform/profile.h"
#include "platform/pseudo_terminal.h"
#include "sstv/audio_file.h"
#include "sstv/fsk_id.h"
#include "sstv/modulator.h"
#include "tools/converter/converter_session.h"
#include "tools/converter/picture_files.h"
#include "tools/converter/port_users.h"
#include "tools/converter/ptt.h"
#include "tools/converter/sound_card.h"
#include "tools/converter/station_tools.h"
#include "tools/converter/status_server.h"

namespace {

using namespace korva::sim;

int g_stop_fd = -1;

void OnSignal(int) {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(g_stop_fd, &one, sizeof one);
}

void LogLine(const std::string& line) { std::fprintf(stderr, "korva-converter: %s\n", line.c_str()); }

int Usage(std::FILE* out = stderr) {
  std::fprintf(out,
               "Usage: korva-converter [--fast] [--type tq|sc3] [--eprom a|b] [--out DIR] [--link PATH]\n"
               "                       [--interval SECONDS] [--pause SECONDS] [--noise BYTES] [--lose-start]\n"
               "                       [--short-lines N] [--wav-in FILE] [--wav-out DIR]\n"
               "                       [--audio-in NAME] [--audio-out NAME] [--ptt KIND] [--ptt-lead MS]\n"
               "                       [--ptt-max SECONDS] [--rig MODEL] [--rig-port PATH] [--rig-speed N]\n"
               "                       [--status PATH] [--selected-mode-only] [--fsk-id CALL] [PICTURE...]\n"
               "       korva-converter --list-devices | --list-rigs\n"
               "       korva-converter --check|--test-ptt [--audio-in NAME] [--audio-out NAME] [--ptt KIND ...]\n"
               "--station: sound card and PTT from the profile's [Converter] section, where the\n"
               "  options above leave them open, and the FSK ID from its call sign.\n"
               "PICTURE: any picture file korva32 opens; without any, a test card is sent.\n"
               "--wav-in: receive the SSTV recording FILE instead, as from a sound card.\n"
               "--wav-out: also write every picture transmitted as SSTV audio into DIR.\n"
               "--audio-in, --audio-out: receive from and transmit on a sound card (a device name,\n"
               "  a unique part of one, or default). --ptt none (VOX), rts:PATH, dtr:PATH,\n"
               "  cat (with --rig MODEL --rig-port PATH [--rig-speed N]) or rigctld:HOST:PORT.\n"
               "--ptt-max: the longest the transmitter stays keyed (default: a little above the\n"
               "  longest mode); a transmission still going then fails.\n"
               "--status: a Unix socket at PATH on which readers learn the converter's state\n"
               "  (devices, rates, receiving, transmitting, PTT, errors), the mode of every\n"
               "  picture and, while it receives from a sound card, what it hears (spectrum,\n"
               "  level, tuning), one line a message; pictures in modes the port's stream\n"
               "  cannot carry come there row by row, and a reader may select such a mode for\n"
               "  sending, or start a picture at once.\n"
               "--selected-mode-only: receive only pictures in the mode selected, as the box\n"
               "  does; by default a picture in every mode whose VIS is known.\n"
               "--fsk-id: the call sign sent as an FSK ID after every picture transmitted (up to\n"
               "  10 characters; none: no ID, the default). FSK IDs heard while receiving go to\n"
               "  the status channel; a reader may change the call sign there.\n"
               "--list-rigs: Hamlib's rigs, MODEL MAKER NAME separated by tabs.\n"
               "--check: says which of the sound devices and the PTT given cannot be used.\n"
               "--test-ptt: keys the PTT given for a second.\n");
  return out == stdout ? 0 : 2;
}

struct Arguments {
  SessionOptions session;
  std::string out_dir = ".";
  std::string link;
  std::string wav_in;
  std::string wav_out;
  std::string audio_in;
  std::string audio_out;
  std::string status;
  bool list_devices = false;
  bool list_rigs = false;
  bool check = false;
  bool test_ptt = false;
  bool station = false;
  bool ptt_max_given = false;
  bool fsk_id_given = false;
  korva::radio::PttOptions ptt;
  std::vector<std::string> pictures;
};

bool Number(const std::string& text, int& out) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || n < 0 || n > 10'000'000) return false;
  out = static_cast<int>(n);
  return true;
}

bool Parse(int argc, char** argv, Arguments& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--fast") {
      a.session.fast = true;
    } else if (arg == "--lose-start") {
      a.session.faults.lose_start = true;
    } else if (arg == "--type" && value(v) && (v == "tq" || v == "sc3")) {
      a.session.kind = v == "sc3" ? ConverterKind::SC3 : ConverterKind::TQ;
    } else if (arg == "--eprom" && value(v) && (v == "a" || v == "b")) {
      a.session.eprom_set = v == "a" ? 0 : 1;
    } else if (arg == "--out" && value(a.out_dir)) {
    } else if (arg == "--link" && value(a.link)) {
    } else if (arg == "--wav-in" && value(a.wav_in)) {
    } else if (arg == "--wav-out" && value(a.wav_out)) {
    } else if (arg == "--audio-in" && value(a.audio_in)) {
    } else if (arg == "--audio-out" && value(a.audio_out)) {
    } else if (arg == "--status" && value(a.status)) {
    } else if (arg == "--list-devices") {
      a.list_devices = true;
    } else if (arg == "--list-rigs") {
      a.list_rigs = true;
    } else if (arg == "--check") {
      a.check = true;
    } else if (arg == "--test-ptt") {
      a.test_ptt = true;
    } else if (arg == "--selected-mode-only") {
      a.session.any_mode = false;
    } else if (arg == "--fsk-id" && value(v)) {
      a.session.fsk_id = v == "none" ? "" : korva::sstv::FskIdCallSign(v);
      if (v != "none" && a.session.fsk_id.empty()) return false;
      a.fsk_id_given = true;
    } else if (arg == "--station") {
      a.station = true;
    } else if (arg == "--ptt" && value(a.ptt.kind)) {
    } else if (arg == "--rig" && value(v) && Number(v, a.ptt.rig_model)) {
    } else if (arg == "--rig-port" && value(a.ptt.rig_port)) {
    } else if (arg == "--rig-speed" && value(v) && Number(v, a.ptt.rig_speed)) {
    } else if (arg == "--ptt-lead" && value(v)) {
      int ms = 0;
      if (!Number(v, ms) || ms > 5000) return false;
      a.session.ptt_lead = std::chrono::milliseconds(ms);
    } else if (arg == "--ptt-max" && value(v)) {
      int seconds = 0;
      if (!Number(v, seconds) || seconds < 1 || seconds > 3600) return false;
      a.session.ptt_max = std::chrono::seconds(seconds);
      a.ptt_max_given = true;
    } else if ((arg == "--interval" || arg == "--pause") && value(v)) {
      char* end = nullptr;
      const double seconds = std::strtod(v.c_str(), &end);
      if (*end || !(seconds >= 0 && seconds < 1e6)) return false;
      const std::chrono::milliseconds ms(static_cast<long long>(seconds * 1000));
      if (arg == "--interval") {
        a.session.interval = ms;
      } else {
        a.session.first_delay = a.session.start_gap = ms;
      }
    } else if (arg == "--noise" && value(v)) {
      a.session.faults.noise_bytes = std::atoi(v.c_str());
    } else if (arg == "--short-lines" && value(v)) {
      a.session.faults.short_line_every = std::atoi(v.c_str());
    } else if (!arg.empty() && arg[0] != '-') {
      a.pictures.push_back(arg);
    } else {
      return false;
    }
  }
  return true;
}

std::string OutputName(const std::string& dir, int number, const char* extension) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return dir + "/tx-" + stamp + "-" + std::to_string(number) + extension;
}

constexpr int kWavOutRate = 48000;

int ListDevices() {
  for (const auto& d : korva::radio::ListDevices()) {
    std::printf("%3d  %-40s %-6s in %d  out %d  %.0f Hz\n", d.index, d.name.c_str(), d.host_api.c_str(), d.inputs,
                d.outputs, d.default_rate);
  }
  return 0;
}

// The station's [Converter] section fills in what the command line left
// open, and its call sign the FSK ID.
void TakeStation(Arguments& a) {
  if (!a.fsk_id_given && korva::ReadSendFskId()) {
    a.session.fsk_id = korva::sstv::FskIdCallSign(GetProfileString(korva::kStartSection, "Rufzeichen", ""));
  }
  const korva::StationAudio station = korva::ReadStationAudio();
  if (!station.on_the_air()) return;
  if (a.audio_in.empty() && a.wav_in.empty()) a.audio_in = station.input;
  if (a.audio_out.empty()) a.audio_out = station.output;
  if (a.ptt.kind == "none") {
    a.ptt.kind = station.ptt;
    a.ptt.rig_model = station.rig;
    a.ptt.rig_port = station.rig_port;
    a.ptt.rig_speed = station.rig_speed;
  }
  a.session.ptt_lead = std::chrono::milliseconds(std::clamp(station.ptt_lead_ms, 0, 5000));
  if (!a.ptt_max_given && station.ptt_max_s > 0) a.session.ptt_max = std::chrono::seconds(std::min(station.ptt_max_s, 3600));
  LogLine("station from " + korva::ProfilePath() + " [Converter]");
}

// Keys through another PTT and tells the status channel when keying fails.
class ReportingPtt final : public korva::radio::Ptt {
 public:
  ReportingPtt(std::unique_ptr<korva::radio::Ptt> inner, std::function<void(bool on)> refused)
      : inner_(std::move(inner)), refused_(std::move(refused)) {}
  bool Set(bool on) override {
    const bool ok = inner_->Set(on);
    if (!ok) refused_(on);
    return ok;
  }
  void GiveUp() override { inner_->GiveUp(); }

 private:
  std::unique_ptr<korva::radio::Ptt> inner_;
  std::function<void(bool)> refused_;
};

// The sound card's playback as the session's audio output.
class CardOutput final : public AudioOutput {
 public:
  explicit CardOutput(korva::radio::SoundPlayback& card) : card_(card) {}
  int rate() const override { return card_.rate(); }
  void Play(std::span<const float> samples) override { card_.Play(samples); }
  double Queued() const override { return card_.Queued(); }
  double latency() const override { return card_.latency(); }
  void Flush() override { card_.Flush(); }
  void ExpectAudio(bool expect) override { card_.ExpectAudio(expect); }
  bool lost() const override { return card_.lost(); }

 private:
  korva::radio::SoundPlayback& card_;
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return Usage(stdout);
    if (arg == "--version") {
      std::puts("korva-converter (KORVA32) " KORVA_VERSION);
      return 0;
    }
  }
  Arguments args;
  if (!Parse(argc, argv, args)) return Usage();
  if (args.station) TakeStation(args);
  // PortAudio only for a sound card: its start-up loads every sound
  // library of the system, which a converter without one has no need of.
  std::optional<korva::radio::PortAudioSession> portaudio;
  if (args.list_devices || ((!args.audio_in.empty() || !args.audio_out.empty()) && !args.check)) portaudio.emplace();
  if (args.list_devices) return ListDevices();
  if (args.list_rigs) return korva::radio::ListRigs();
  if (args.check) return korva::radio::CheckStation(args.audio_in, args.audio_out, args.ptt);
  if (args.test_ptt) return korva::radio::TestPtt(args.ptt);
  if (!args.wav_in.empty() && !args.audio_in.empty()) {
    LogLine("--wav-in and --audio-in exclude each other");
    return 2;
  }
  for (const std::string& path : args.pictures) {
    Frame frame;
    std::string error;
    if (!ReadPicture(path, frame, error)) {
      LogLine(error);
      return 1;
    }
    args.session.pictures.push_back(std::move(frame));
  }
  if (!args.wav_in.empty()) {
    auto recording = std::make_shared<korva::sstv::Audio>();
    std::string error;
    if (!korva::sstv::ReadAudio(args.wav_in, *recording, error)) {
      LogLine(error);
      return 1;
    }
    args.session.recording = std::move(recording);
  }
  // The radio side: sound card and PTT, opened before the port is offered.
  std::unique_ptr<korva::radio::SoundCapture> capture;
  std::unique_ptr<korva::radio::SoundPlayback> playback;
  std::unique_ptr<CardOutput> card_output;
  std::unique_ptr<korva::radio::Ptt> ptt;
  if (!args.audio_in.empty() || !args.audio_out.empty()) {
    if (!portaudio->ok()) {
      LogLine("PortAudio cannot start");
      return 1;
    }
  }
  if (!args.audio_in.empty()) {
    capture = std::make_unique<korva::radio::SoundCapture>(args.audio_in, LogLine);
    std::string error;
    if (!capture->Start(error)) {
      LogLine(error);
      return 1;
    }
    args.session.capture_rate = capture->rate();
    LogLine("receiving from " + args.audio_in + " at " + std::to_string(capture->rate()) + " Hz");
  }
  // What the status channel tells its readers; set up before the devices
  // open, so that a refused PTT or a lost device is told from the start.
  korva::status::ConverterState state;
  state.ptt = args.audio_out.empty() ? "" : args.ptt.kind;
  std::unique_ptr<StatusServer> status;
  ConverterSession* live = nullptr;
  if (!args.status.empty()) {
    status = std::make_unique<StatusServer>(
        korva::status::Greeting("korva-converter", KORVA_VERSION),
        [&state] { return std::vector{korva::status::ToMessage(state)}; },
        [&live](const korva::status::Message& message) {
          if (live) live->Take(message);
        });
    std::string error;
    if (!status->Listen(args.status, error)) {
      // The channel is an extra: the converter works without it.
      LogLine(error + "; no status channel");
      status.reset();
    }
  }
  const auto report = [&status](const char* what, const std::string& text) {
    if (status) status->Broadcast(korva::status::ToMessage(korva::status::ConverterError{what, text}));
  };
  if (!args.audio_out.empty()) {
    std::string error;
    auto keying = korva::radio::MakePtt(args.ptt, LogLine, error);
    if (!keying) {
      LogLine(error);
      return 1;
    }
    ptt = std::make_unique<ReportingPtt>(std::move(keying), [&report](bool on) {
      report("ptt", on ? "PTT not keyed" : "PTT not released");
    });
    playback = std::make_unique<korva::radio::SoundPlayback>(args.audio_out, LogLine);
    if (!playback->Start(error)) {
      LogLine(error);
      return 1;
    }
    card_output = std::make_unique<CardOutput>(*playback);
    args.session.audio_out = card_output.get();
    args.session.ptt = ptt.get();
    LogLine("transmitting on " + args.audio_out + " at " + std::to_string(playback->rate()) + " Hz, PTT " +
            args.ptt.kind + ", keyed " + std::to_string(args.session.ptt_max.count()) + " s at most");
  }
  std::error_code ec;
  std::filesystem::create_directories(args.out_dir, ec);
  if (!args.wav_out.empty()) std::filesystem::create_directories(args.wav_out, ec);

  korva::PseudoTerminal pty;
  if (!pty.Open()) {
    LogLine("cannot make a pseudo-terminal");
    return 1;
  }
  const int master = pty.master();
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  if (!args.link.empty()) {
    std::filesystem::remove(args.link, ec);
    std::filesystem::create_symlink(pty.slave_path(), args.link, ec);
    if (ec) LogLine("cannot link " + args.link + ": " + ec.message());
  }
  // Printed once the link is there, so a reader of this line may use either.
  std::printf("%s\n", pty.slave_path().c_str());
  std::fflush(stdout);

  g_stop_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  // A closed terminal or a logout ends the converter as Ctrl+C does: with
  // the transmitter released.
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(signal, &sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  PortUsers users(pty.slave_path());

  int written_pictures = 0;
  args.session.log = LogLine;
  if (status) {
    args.session.announce = [&status](const korva::status::Message& message) { status->Broadcast(message); };
    // Well below the backlog at which a reader is dropped.
    args.session.announce_ready = [&status] { return status->Backlog() < StatusServer::kMaxQueued / 4; };
  }
  args.session.picture_received = [&](const Frame& frame, int lines) {
    const std::string name = OutputName(args.out_dir, ++written_pictures, ".bmp");
    if (WritePicture(name, frame)) LogLine("wrote " + name + " (" + std::to_string(lines) + " lines)");
    else LogLine("cannot write " + name);
    if (args.wav_out.empty()) return;
    // The picture as the converter puts it on the air, in the mode selected.
    const std::string wav = OutputName(args.wav_out, written_pictures, ".wav");
    korva::sstv::Modulator modulator(live->selected_mode(), kWavOutRate);
    korva::sstv::Audio audio{modulator.Picture(frame.bytes), kWavOutRate};
    if (!live->fsk_id().empty()) modulator.FskId(live->fsk_id(), audio.samples);
    std::string error;
    if (korva::sstv::WriteAudio(wav, audio, error)) LogLine("wrote " + wav);
    else LogLine(error);
  };
  ConverterSession session(args.session);
  live = &session;

  // The state as the status channel tells it, sent whenever it changes.
  state.input = capture ? args.audio_in : "";
  state.output = playback ? args.audio_out : "";
  state.input_rate = capture ? capture->rate() : 0;
  state.output_rate = playback ? playback->rate() : 0;
  const auto update_state = [&] {
    korva::status::ConverterState now = state;
    now.input_lost = capture && capture->lost();
    now.output_lost = playback && playback->lost();
    now.receiving = session.receiving();
    now.transmitting = session.transmitting();
    now.keyed = session.keyed();
    now.picture = session.picture_mode();
    if (now == state) return;
    if (now.input_lost && !state.input_lost) report("input", args.audio_in + ": device lost");
    if (now.output_lost && !state.output_lost) report("output", args.audio_out + ": device lost");
    state = now;
    if (status) status->Broadcast(korva::status::ToMessage(state));
  };
  // A lost device is noticed on its own thread: the loop looks now and then.
  constexpr int kStatusLookMs = 250;

  std::vector<pollfd> fds;
  // One read, or all there is.
  const auto take_input = [&](bool all) {
    std::uint8_t buf[4096];
    ssize_t n;
    while ((n = ::read(master, buf, sizeof buf)) > 0) {
      session.Feed({buf, static_cast<std::size_t>(n)}, Clock::now());
      if (!all) break;
    }
  };
  for (;;) {
    const TimePoint now = Clock::now();
    auto out = session.Output(now);
    if (!out.empty()) {
      const ssize_t n = ::write(master, out.data(), out.size());
      if (n > 0) session.Consume(static_cast<std::size_t>(n));
    }
    update_state();
    const bool blocked = !session.Output(now).empty();
    int timeout = -1;
    if (!blocked) {
      if (const auto next = session.NextDue(Clock::now())) {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
        timeout = static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
      }
    }
    if (status && (timeout < 0 || timeout > kStatusLookMs)) timeout = kStatusLookMs;
    fds = {{master, static_cast<short>(POLLIN | (blocked ? POLLOUT : 0)), 0},
           {g_stop_fd, POLLIN, 0},
           {capture ? capture->wake_fd() : -1, POLLIN, 0},
           {users.fd(), POLLIN, 0}};
    if (status) status->AddPollFds(fds);
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) break;
    if (fds[2].revents & POLLIN) session.AudioIn(capture->Take());
    if (fds[0].revents & POLLIN) take_input(false);
    // What the program wrote before it closed the port (a stop) comes first.
    if ((fds[3].revents & POLLIN) && users.AllGone()) {
      take_input(true);
      session.ProgramGone(Clock::now());
    }
    if (status) status->HandlePoll(fds);
  }
  // Every way out of the loop comes here: the transmitter is released first,
  // and a refused release is tried again before the converter goes.
  session.Close(Clock::now());
  while (session.releasing()) {
    std::this_thread::sleep_for(korva::sim::Keyer::kReleaseRetry);
    session.RetryRelease(Clock::now());
  }
  ptt.reset();
  LogLine("stopped");
  if (!args.link.empty()) std::filesystem::remove(args.link, ec);
  return 0;
}

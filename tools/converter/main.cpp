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
#include <memory>
#include <string>
#include <vector>

#include "platform/pseudo_terminal.h"
#include "tools/converter/converter_session.h"
#include "sstv/audio_file.h"
#include "sstv/modulator.h"
#include "tools/converter/picture_files.h"

namespace {

using namespace korva::sim;

int g_stop_fd = -1;

void OnSignal(int) {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(g_stop_fd, &one, sizeof one);
}

void LogLine(const std::string& line) { std::fprintf(stderr, "korva-converter: %s\n", line.c_str()); }

int Usage() {
  std::fprintf(stderr,
               "usage: korva-converter [--fast] [--type tq|sc3] [--eprom a|b] [--out DIR] [--link PATH]\n"
               "                       [--interval SECONDS] [--pause SECONDS] [--noise BYTES] [--lose-start]\n"
               "                       [--short-lines N] [--wav-in FILE] [--wav-out DIR]\n"
               "                       [PICTURE...]\n"
               "PICTURE: any picture file korva32 opens; without any, a test card is sent.\n"
               "--wav-in: receive the SSTV recording FILE instead, in the mode selected.\n"
               "--wav-out: also write every picture transmitted as SSTV audio into DIR.\n");
  return 2;
}

struct Arguments {
  SessionOptions session;
  std::string out_dir = ".";
  std::string link;
  std::string wav_in;
  std::string wav_out;
  std::vector<std::string> pictures;
};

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

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) return Usage();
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
    if (recording->rate < korva::sstv::FrequencyTracker::kMinInputRate) {
      LogLine(args.wav_in + ": sample rate below 8000 Hz");
      return 1;
    }
    args.session.recording = std::move(recording);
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
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  int written_pictures = 0;
  const ConverterSession* live = nullptr;
  args.session.log = LogLine;
  args.session.picture_received = [&](const Frame& frame, int lines) {
    const std::string name = OutputName(args.out_dir, ++written_pictures, ".bmp");
    if (WritePicture(name, frame)) LogLine("wrote " + name + " (" + std::to_string(lines) + " lines)");
    else LogLine("cannot write " + name);
    if (args.wav_out.empty()) return;
    // The picture as the converter puts it on the air, in the mode selected.
    const std::string wav = OutputName(args.wav_out, written_pictures, ".wav");
    korva::sstv::Audio audio{korva::sstv::Modulator(live->mode(), kWavOutRate).Picture(frame.bytes), kWavOutRate};
    std::string error;
    if (korva::sstv::WriteAudio(wav, audio, error)) LogLine("wrote " + wav);
    else LogLine(error);
  };
  ConverterSession session(args.session);
  live = &session;

  for (;;) {
    const TimePoint now = Clock::now();
    auto out = session.Output(now);
    if (!out.empty()) {
      const ssize_t n = ::write(master, out.data(), out.size());
      if (n > 0) session.Consume(static_cast<std::size_t>(n));
    }
    const bool blocked = !session.Output(now).empty();
    int timeout = -1;
    if (!blocked) {
      if (const auto next = session.NextDue(Clock::now())) {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
        timeout = static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
      }
    }
    pollfd fds[2] = {{master, static_cast<short>(POLLIN | (blocked ? POLLOUT : 0)), 0}, {g_stop_fd, POLLIN, 0}};
    if (::poll(fds, 2, timeout) < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) break;
    if (fds[0].revents & POLLIN) {
      std::uint8_t buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) session.Feed({buf, static_cast<std::size_t>(n)}, Clock::now());
    }
  }
  LogLine("stopped");
  if (!args.link.empty()) std::filesystem::remove(args.link, ec);
  return 0;
}

#include "tools/converter/sound_card.h"

#include <portaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

namespace korva::radio {

namespace {

constexpr int kRates[] = {48000, 44100, 22050, 16000, 11025, 8000};
constexpr unsigned long kBlockFrames = 1024;
constexpr auto kRetry = std::chrono::seconds(2);
constexpr int kFillWaits = 10;
constexpr double kMinLatency = 0.25;  // seconds
constexpr auto kStalledWrite = std::chrono::seconds(2);

std::int64_t Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

PaStreamParameters Parameters(int device, bool input) {
  const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
  PaStreamParameters p{};
  p.device = device;
  p.channelCount = 1;
  p.sampleFormat = paFloat32;
  // Large buffers: glitch-free on a loaded machine matters more than a few
  // hundred milliseconds (ALSA's "high" latency is some 35 ms, which a busy
  // machine overruns). Blocks still come and go every kBlockFrames.
  p.suggestedLatency = std::max(kMinLatency, input ? info->defaultHighInputLatency : info->defaultHighOutputLatency);
  return p;
}

// Opens a stream on the device of that name, at its negotiated rate.
PaStream* OpenStream(const std::string& name, bool input, int& rate, std::string& error) {
  const std::optional<int> device = FindDevice(name, input, error);
  if (!device) return nullptr;
  const std::optional<int> negotiated = NegotiateRate(*device, input);
  if (!negotiated) {
    error = name + ": no usable sample rate";
    return nullptr;
  }
  const PaStreamParameters p = Parameters(*device, input);
  PaStream* stream = nullptr;
  PaError e = Pa_OpenStream(&stream, input ? &p : nullptr, input ? nullptr : &p, *negotiated, kBlockFrames,
                            paClipOff, nullptr, nullptr);
  if (e == paNoError) e = Pa_StartStream(stream);
  if (e != paNoError) {
    if (stream) Pa_CloseStream(stream);
    error = name + ": " + Pa_GetErrorText(e);
    return nullptr;
  }
  rate = *negotiated;
  return stream;
}

void Wake(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

}  // namespace

PortAudioSession::PortAudioSession() { ok_ = Pa_Initialize() == paNoError; }
PortAudioSession::~PortAudioSession() {
  if (ok_) Pa_Terminate();
}

std::vector<DeviceInfo> ListDevices() {
  std::vector<DeviceInfo> list;
  for (int i = 0; i < Pa_GetDeviceCount(); ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    if (!info) continue;
    const PaHostApiInfo* api = Pa_GetHostApiInfo(info->hostApi);
    list.push_back({i, info->name, api ? api->name : "", info->maxInputChannels, info->maxOutputChannels,
                    info->defaultSampleRate});
  }
  return list;
}

std::optional<int> FindDevice(const std::string& name, bool input, std::string& error) {
  const auto usable = [&](const DeviceInfo& d) { return (input ? d.inputs : d.outputs) > 0; };
  const std::vector<DeviceInfo> devices = ListDevices();
  if (name.empty() || name == "default") {
    const int device = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) error = std::string("no default ") + (input ? "input" : "output") + " device";
    if (device == paNoDevice) return std::nullopt;
    return device;
  }
  std::vector<int> matches;
  for (const DeviceInfo& d : devices) {
    if (!usable(d)) continue;
    if (Lower(d.name) == Lower(name)) return d.index;
    if (Lower(d.name).find(Lower(name)) != std::string::npos) matches.push_back(d.index);
  }
  if (matches.size() == 1) return matches[0];
  error = "\"" + name + "\" " + (matches.empty() ? "names no " : "names more than one ") +
          (input ? "input" : "output") + " device (--list-devices shows them)";
  return std::nullopt;
}

std::optional<int> NegotiateRate(int device, bool input) {
  PaStreamParameters p = Parameters(device, input);
  for (int rate : kRates) {
    if (Pa_IsFormatSupported(input ? &p : nullptr, input ? nullptr : &p, rate) == paFormatIsSupported) return rate;
  }
  return std::nullopt;
}

// Both directions.

SoundStream::SoundStream(std::string device, Log log, bool input)
    : log_(std::move(log)), device_(std::move(device)), input_(input) {}

SoundStream::~SoundStream() { Close(); }

bool SoundStream::Open() {
  std::string error;
  int rate = 0;
  stream_ = OpenStream(device_, input_, rate, error);
  // Back only at the rate the rest was made for.
  if (stream_ && rate != rate_) Close();
  return stream_ != nullptr;
}

void SoundStream::Close() {
  if (!stream_) return;
  Pa_CloseStream(static_cast<PaStream*>(stream_));
  stream_ = nullptr;
}

bool SoundStream::Start(std::string& error) {
  stream_ = OpenStream(device_, input_, rate_, error);
  if (!stream_) return false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void SoundStream::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool SoundStream::Ready() {
  if (stream_) return true;
  std::this_thread::sleep_for(kRetry);
  if (Open()) {
    log_(Direction() + device_ + " is back");
    lost_ = false;
  }
  return stream_ != nullptr;
}

void SoundStream::Lost(const char* why) {
  log_(Direction() + device_ + " lost (" + why + "); waiting for it");
  lost_ = true;
  Close();
}

// Capture.

SoundCapture::SoundCapture(std::string device, Log log)
    : SoundStream(std::move(device), std::move(log), true), wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SoundCapture::~SoundCapture() {
  Stop();
  ::close(wake_fd_);
}

void SoundCapture::Run() {
  std::vector<float> block(kBlockFrames);
  while (!stop_) {
    if (!Ready()) continue;
    const PaError e = Pa_ReadStream(static_cast<PaStream*>(stream_), block.data(), kBlockFrames);
    if (e == paInputOverflowed) {
      log_("capture: overrun " + std::to_string(++overruns_));
    } else if (e != paNoError) {
      Lost(Pa_GetErrorText(e));
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      captured_.insert(captured_.end(), block.begin(), block.end());
    }
    Wake(wake_fd_);
  }
}

std::vector<float> SoundCapture::Take() {
  std::uint64_t n;
  [[maybe_unused]] ssize_t r = ::read(wake_fd_, &n, sizeof n);
  std::lock_guard lock(mutex_);
  return std::exchange(captured_, {});
}

// Playback.

SoundPlayback::SoundPlayback(std::string device, Log log) : SoundStream(std::move(device), std::move(log), false) {}

SoundPlayback::~SoundPlayback() { Stop(); }

void SoundPlayback::Run() {
  std::vector<float> block(kBlockFrames);
  while (!stop_) {
    if (!Ready()) continue;
    const PaStreamInfo* info = Pa_GetStreamInfo(static_cast<PaStream*>(stream_));
    latency_ = info ? info->outputLatency : 0;
    // While a picture plays, a short queue waits a little for its next line
    // (the device's buffer still plays) before silence fills the block.
    for (int wait = 0; wait < kFillWaits && expect_ && Queued() * rate() < kBlockFrames; ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::size_t n = 0;
    {
      std::lock_guard lock(mutex_);
      n = std::min<std::size_t>(queue_.size(), kBlockFrames);
      std::copy_n(queue_.begin(), n, block.begin());
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
      in_device_ = n;
    }
    // The device keeps running on silence between transmissions.
    std::fill(block.begin() + static_cast<std::ptrdiff_t>(n), block.end(), 0.0f);
    if (n < kBlockFrames && expect_) log_("playback: underrun " + std::to_string(++underruns_));
    write_since_ = Now();
    const PaError e = Pa_WriteStream(static_cast<PaStream*>(stream_), block.data(), kBlockFrames);
    write_since_ = 0;
    in_device_ = 0;
    if (e == paOutputUnderflowed) {
      log_("playback: underrun " + std::to_string(++underruns_));
    } else if (e != paNoError) {
      Lost(Pa_GetErrorText(e));
    }
  }
}

void SoundPlayback::Play(std::span<const float> samples) {
  std::lock_guard lock(mutex_);
  queue_.insert(queue_.end(), samples.begin(), samples.end());
}

double SoundPlayback::Queued() const {
  std::lock_guard lock(mutex_);
  return static_cast<double>(queue_.size() + in_device_) / rate();
}

bool SoundPlayback::lost() const {
  const std::int64_t since = write_since_;
  return lost_ || (since != 0 && std::chrono::nanoseconds(Now() - since) > kStalledWrite);
}

void SoundPlayback::Flush() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace korva::radio

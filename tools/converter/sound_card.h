// The software converter's sound card, through PortAudio (ALSA, PulseAudio
// or PipeWire, JACK): capture and playback each run in a thread of their
// own with blocking reads and writes, so that a loaded machine costs at
// most a longer queue. A device that goes away (a USB sound card pulled)
// is logged and opened again when it comes back; overruns and underruns
// are counted and logged.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace korva::radio {

using Log = std::function<void(const std::string&)>;

// PortAudio for the life of the object (one per process).
class PortAudioSession {
 public:
  PortAudioSession();
  ~PortAudioSession();
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

struct DeviceInfo {
  int index;
  std::string name;
  std::string host_api;
  int inputs;
  int outputs;
  double default_rate;
};

std::vector<DeviceInfo> ListDevices();

// The device for `name`: "default", or a part of one device's name (case
// ignored; an exact name wins over parts). nullopt with `error` otherwise.
std::optional<int> FindDevice(const std::string& name, bool input, std::string& error);

// The first of the usual rates the device takes (48000 down to 8000).
std::optional<int> NegotiateRate(int device, bool input);

class SoundCapture {
 public:
  SoundCapture(std::string device, Log log);
  ~SoundCapture();

  // Opens the device (waiting for it no longer than once) and starts reading.
  bool Start(std::string& error);
  int rate() const { return rate_; }
  // Signalled (eventfd) when captured audio waits.
  int wake_fd() const { return wake_fd_; }
  std::vector<float> Take();
  long overruns() const { return overruns_; }

 private:
  void Run();
  bool Open(bool quiet);
  void Close();

  std::string device_;
  Log log_;
  int rate_ = 0;
  int wake_fd_ = -1;
  void* stream_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<long> overruns_{0};
  std::mutex mutex_;
  std::vector<float> captured_;
};

class SoundPlayback {
 public:
  SoundPlayback(std::string device, Log log);
  ~SoundPlayback();

  bool Start(std::string& error);
  int rate() const { return rate_; }
  void Play(std::span<const float> samples);
  // Seconds of audio not yet handed to the device; the device's own buffer
  // holds `latency()` more.
  double Queued() const;
  double latency() const { return latency_; }
  void Flush();
  // While set, a queue that runs dry counts as an underrun.
  void ExpectAudio(bool expect) { expect_ = expect; }
  long underruns() const { return underruns_; }

 private:
  void Run();
  bool Open(bool quiet);
  void Close();

  std::string device_;
  Log log_;
  int rate_ = 0;
  double latency_ = 0;
  void* stream_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> expect_{false};
  std::atomic<long> underruns_{0};
  mutable std::mutex mutex_;
  std::deque<float> queue_;
  std::atomic<std::size_t> in_device_{0};  // samples of the block being written
};

}  // namespace korva::radio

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

// What capture and playback share: the device opened by name at its
// negotiated rate, a thread, and re-opening a device that went away.
class SoundStream {
 public:
  int rate() const { return rate_; }
  // The device has gone away and is waited for.
  bool lost() const { return lost_; }

 protected:
  SoundStream(std::string device, Log log, bool input);
  ~SoundStream();
  // Opens the device and starts Run in a thread.
  bool Start(std::string& error);
  // Ends the thread; the derived class calls it before its members go.
  void Stop();
  // In the thread: true while the device is open; otherwise waits and
  // tries again, and says so when the device is back.
  bool Ready();
  // A read or write failed: the device is closed until it answers again.
  void Lost(const char* why);
  std::string Direction() const { return input_ ? "capture: " : "playback: "; }
  virtual void Run() = 0;

  void* stream_ = nullptr;
  Log log_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> lost_{false};

 private:
  bool Open();
  void Close();

  std::string device_;
  bool input_;
  int rate_ = 0;
  std::thread thread_;
};

class SoundCapture final : public SoundStream {
 public:
  SoundCapture(std::string device, Log log);
  ~SoundCapture();
  using SoundStream::Start;

  // Signalled (eventfd) when captured audio waits.
  int wake_fd() const { return wake_fd_; }
  std::vector<float> Take();
  long overruns() const { return overruns_; }

 private:
  void Run() override;

  int wake_fd_ = -1;
  std::atomic<long> overruns_{0};
  std::mutex mutex_;
  std::vector<float> captured_;
};

class SoundPlayback final : public SoundStream {
 public:
  SoundPlayback(std::string device, Log log);
  ~SoundPlayback();
  using SoundStream::Start;

  void Play(std::span<const float> samples);
  // Seconds of audio not yet handed to the device; the device's own buffer
  // holds `latency()` more.
  double Queued() const;
  double latency() const { return latency_; }
  void Flush();
  // While set, a queue that runs dry counts as an underrun.
  void ExpectAudio(bool expect) { expect_ = expect; }
  long underruns() const { return underruns_; }
  // Gone, or a write that has not come back for seconds: a sound server
  // that died may leave the write waiting instead of failing it.
  bool lost() const;

 private:
  void Run() override;

  std::atomic<std::int64_t> write_since_{0};  // steady-clock nanoseconds; 0: no write pending
  std::atomic<double> latency_{0};
  std::atomic<bool> expect_{false};
  std::atomic<long> underruns_{0};
  mutable std::mutex mutex_;
  std::deque<float> queue_;
  std::atomic<std::size_t> in_device_{0};  // samples of the block being written
};

}  // namespace korva::radio

// The program's port on a pseudo-terminal, with the far end played on a
// thread of its own: the software converter's session, or plain bytes from
// the test. Everything the program sends is kept.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "picture/picture.h"
#include "platform/pseudo_terminal.h"
#include "tools/converter/converter_session.h"
#include "transfer/receive_view.h"
#include "transfer/transfer_view.h"

namespace korva::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes operator+(Bytes a, std::span<const std::uint8_t> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class PeerConverter {
 public:
  PeerConverter(int master, std::optional<sim::SessionOptions> options);
  ~PeerConverter();
  PeerConverter(const PeerConverter&) = delete;
  PeerConverter& operator=(const PeerConverter&) = delete;

  void Send(const Bytes& bytes);
  Bytes Received() const;
  std::vector<std::string> Log() const;
  // Pictures the session rebuilt from transmissions, with their line counts.
  std::vector<std::pair<sim::Frame, int>> Rebuilt() const;

 private:
  void Run();

  int master_;
  std::optional<sim::ConverterSession> session_;
  mutable std::mutex mutex_;
  Bytes received_;
  Bytes pending_;
  std::vector<std::string> log_;
  std::vector<std::pair<sim::Frame, int>> rebuilt_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Switches both transfers off and purges until `idle` holds (at most a few
// seconds).
void StopTransfers(const std::function<bool()>& idle);

// A fake child frame: only its address matters.
CChildFrame* FakeFrame(int n);

// What a window would show, recorded.
struct ViewRecord {
  mutable std::mutex mutex;
  std::vector<std::string> titles;
  std::vector<int> marks;
  std::vector<int> markTops;  // where the view drew each mark
  std::vector<std::pair<CChildFrame*, ShowCommand>> activations;
  std::atomic<int> linesStored{0};
  std::atomic<int> lastLine{-1};
  int stamps = 0;  // user-interface thread only

  std::vector<std::string> Titles() const {
    std::lock_guard lock(mutex);
    return titles;
  }
  std::vector<int> Marks() const {
    std::lock_guard lock(mutex);
    return marks;
  }
  std::vector<int> MarkTops() const {
    std::lock_guard lock(mutex);
    return markTops;
  }
  std::vector<std::pair<CChildFrame*, ShowCommand>> Activations() const {
    std::lock_guard lock(mutex);
    return activations;
  }
};

template <class Base>
class RecordingView : public Base {
 public:
  explicit RecordingView(CChildFrame* frame = nullptr) : frame_(frame) {}
  // A test that failed half-way must not hang on a thread still running.
  ~RecordingView() override {
    StopTransfers([this] { return picture_.busy == 0; });
    this->JoinThread();
  }

  CPicture& Picture() override { return picture_; }
  CChildFrame* Frame() override { return frame_; }
  void SetDocumentTitle(const std::string& title) override {
    std::lock_guard lock(record.mutex);
    record.titles.push_back(title);
  }
  void LineStored(int line) override {
    ++record.linesStored;
    record.lastLine = line;
  }
  void ProgressMark(int line) override {
    std::lock_guard lock(record.mutex);
    record.marks.push_back(line);
    record.markTops.push_back(this->ProgressMarkTop(line));
  }
  void ActivateFrame(CChildFrame* frame, ShowCommand show) override {
    std::lock_guard lock(record.mutex);
    record.activations.emplace_back(frame, show);
  }
  void StampCallSign() override { ++record.stamps; }

  ViewRecord record;

 private:
  CPicture picture_;
  CChildFrame* frame_;
};

using PictureWindow = RecordingView<TransferView>;
using ReceiveWindow = RecordingView<CReceiveView>;

class LinkTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void StartPeer(std::optional<sim::SessionOptions> options);
  // The mode command: the mode block to the converter, the mode parameters set.
  static void SelectMode(int mode);
  // Plays the main frame's timer until `done` holds or `seconds` pass.
  bool RunTimerUntil(const std::function<bool()>& done, double seconds = 10);
  // Waits, without the timer, until `done` holds or `seconds` pass.
  static bool WaitFor(const std::function<bool()>& done, double seconds = 10);
  // The open-a-receive-window step of the timer: a new window, first painted.
  ReceiveWindow& OpenWindow();
  // Reception on in `mode` from a converter the test speaks for (peer_->Send),
  // the receive windows left in the background; true once the first
  // window's thread runs.
  bool ReceiveFromTheTest(int mode);

  PseudoTerminal pty_;
  std::unique_ptr<PeerConverter> peer_;
  std::vector<std::unique_ptr<ReceiveWindow>> windows_;
};

}  // namespace korva::test

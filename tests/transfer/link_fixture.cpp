#include "link_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "converter/converter_control.h"
#include "converter/converter_link.h"
#include "converter/process_values.h"
#include "transfer/reception.h"

namespace korva::test {

namespace {

// Writes what the master takes; returns how much.
std::size_t WriteSome(int fd, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ssize_t n = ::write(fd, data, size);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace

PeerConverter::PeerConverter(int master, std::optional<sim::SessionOptions> options) : master_(master) {
  if (options) {
    options->log = [this](const std::string& line) {
      std::lock_guard lock(mutex_);
      log_.push_back(line);
    };
    options->picture_received = [this](const sim::Frame& frame, int lines) {
      std::lock_guard lock(mutex_);
      rebuilt_.emplace_back(frame, lines);
    };
    session_.emplace(std::move(*options));
  }
  thread_ = std::thread([this] { Run(); });
}

PeerConverter::~PeerConverter() {
  stop_ = true;
  thread_.join();
}

void PeerConverter::Send(const Bytes& bytes) {
  std::lock_guard lock(mutex_);
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

Bytes PeerConverter::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::vector<std::string> PeerConverter::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<std::pair<sim::Frame, int>> PeerConverter::Rebuilt() const {
  std::lock_guard lock(mutex_);
  return rebuilt_;
}

void PeerConverter::Run() {
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    ::poll(&p, 1, 2);
    if (p.revents & POLLIN) {
      std::uint8_t buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) {
        {
          std::lock_guard lock(mutex_);
          received_.insert(received_.end(), buffer, buffer + n);
        }
        if (session_) session_->Feed({buffer, static_cast<std::size_t>(n)}, sim::Clock::now());
      }
    }
    {
      std::lock_guard lock(mutex_);
      pending_.erase(pending_.begin(),
                     pending_.begin() + static_cast<std::ptrdiff_t>(WriteSome(master_, pending_.data(), pending_.size())));
    }
    if (session_) {
      const auto out = session_->Output(sim::Clock::now());
      session_->Consume(WriteSome(master_, out.data(), out.size()));
    }
  }
}

CChildFrame* FakeFrame(int n) {
  static char frames[16];
  return reinterpret_cast<CChildFrame*>(&frames[n % 16]);
}

void LinkTest::SetUp() {
  ResetProcessValues();
  MinLines = 180;
  ASSERT_TRUE(pty_.Open());
  ::fcntl(pty_.master(), F_SETFL, ::fcntl(pty_.master(), F_GETFL) | O_NONBLOCK);
  ASSERT_TRUE(ComPort.Open(pty_.slave_path()));
  ASSERT_TRUE(ConfigureComPort());
}

void StopTransfers(const std::function<bool()>& idle) {
  SendOn = 0;
  ReceiveOn = 0;
  for (int i = 0; i < 500 && !idle(); ++i) {
    ComPort.PurgeComm(kPurgeAll);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void LinkTest::TearDown() {
  StopTransfers([&] {
    if (SendRunning == 1) return false;
    for (const auto& w : windows_) {
      if (w->Picture().busy) return false;
    }
    return true;
  });
  windows_.clear();
  ComPort.Close();
  peer_.reset();
  pty_.Close();
  ResetProcessValues();
}

void LinkTest::StartPeer(std::optional<sim::SessionOptions> options) {
  peer_ = std::make_unique<PeerConverter>(pty_.master(), std::move(options));
}

bool LinkTest::ReceiveFromTheTest(int mode) {
  StartPeer(std::nullopt);
  SelectMode(mode);
  RaiseReceiveWindow = 0;
  ReceiveOn = 1;
  return RunTimerUntil([&] { return ReceiveRunning == 1 && !windows_.empty(); });
}

void LinkTest::SelectMode(int mode) {
  ConverterControl control;
  control.OnMode(mode);
}

bool LinkTest::WaitFor(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool LinkTest::RunTimerUntil(const std::function<bool()>& done, double seconds) {
  return WaitFor(
      [&] {
        RestartReception([this] { OpenWindow(); });
        return done();
      },
      seconds);
}

ReceiveWindow& LinkTest::OpenWindow() {
  const int number = static_cast<int>(windows_.size()) + 1;
  windows_.push_back(std::make_unique<ReceiveWindow>(FakeFrame(number)));
  ReceiveWindow& window = *windows_.back();
  window.job.baseTitle = "Receive_" + std::to_string(number);
  window.OnFirstPaint();
  return window;
}

}  // namespace korva::test

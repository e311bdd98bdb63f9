// The converter on the air without a radio: a picture transmitted by the
// program (korva send) through one converter's sound card comes back
// through the sound server, another converter's sound card and the
// demodulator as a picture received by the program (korva receive); the
// transmitter is keyed around the audio and released on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "converter/modes.h"
#include "platform/pseudo_terminal.h"
#include "tests/radio/radio_fixture.h"
#include "tests/sstv/sstv_test_support.h"
#include "tools/converter/picture_files.h"

namespace korva::test {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The rig's PTT changes as seen by polling rigctld, in seconds from t0.
class PttWatch {
 public:
  PttWatch(std::function<int()> poll, Clock::time_point t0)
      : thread_([this, poll, t0] {
          int last = 0;
          while (!stop_) {
            const int now = poll();
            if (now >= 0 && now != last) {
              changes_.push_back({Since(t0), now});
              last = now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
        }) {}
  ~PttWatch() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  struct Change {
    double at;
    int on;
  };
  const std::vector<Change>& changes() const { return changes_; }

 private:
  std::atomic<bool> stop_{false};
  std::vector<Change> changes_;
  std::thread thread_;
};

// First and last sample louder than silence in raw 16-bit audio at `rate`.
std::pair<double, double> Audible(const std::string& path, int rate) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::int16_t> s;
  std::int16_t v;
  while (in.read(reinterpret_cast<char*>(&v), 2)) s.push_back(v);
  std::size_t first = s.size(), last = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) > 1000) {
      first = std::min(first, i);
      last = i;
    }
  }
  return {static_cast<double>(first) / rate, static_cast<double>(last) / rate};
}

TEST_F(RadioTest, APictureSentComesBackThroughTheSoundServerWithThePttAroundIt) {
  const std::string rig = StartRigctld();
  ASSERT_EQ(RigPtt(), 0) << Log("rigctld");
  const std::string tx = StartConverter("tx", {"--audio-out", "pulse", "--ptt", "rigctld:" + rig});
  const std::string rx = StartConverter("rx", {"--audio-in", "pulse"});
  ASSERT_FALSE(tx.empty()) << Log("tx");
  ASSERT_FALSE(rx.empty()) << Log("rx");
  const sim::Frame picture = SmoothPicture();
  ASSERT_TRUE(sim::WritePicture(dir_ / "frame.bmp", picture));

  // One picture, kept (file and archive) once its last line is in: no
  // picture follows it here.
  auto receive = Korva({"receive", "--mode", "BW8", "--device", rx, "--out", dir_ / "received", "--pictures", "1",
                        "--archive", dir_ / "archive"},
                       "receive");
  ASSERT_TRUE(WaitUntil([&] { return Log("rx").find("receiving from the sound card") != std::string::npos; }, 10))
      << Log("receive") << Log("rx");
  // What the sound server plays, heard from its monitor once it writes, and the rig's PTT.
  const auto t0 = Clock::now();
  ChildProcess monitor({"/usr/bin/parec", "--raw", "--format=s16le", "--rate=8000", "--channels=1",
                        "--device=radio.monitor"},
                       dir_ / "monitor.raw", dir_ / "monitor.err");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir_ / "monitor.raw") &&
                                     std::filesystem::file_size(dir_ / "monitor.raw") > 0; }, 10));
  PttWatch ptt([this] { return RigPtt(); }, t0);
  auto send = Korva({"send", dir_ / "frame.bmp", "--mode", "BW8", "--device", tx}, "send");
  ASSERT_EQ(ExitCode(send->Wait(60)), 0) << Log("send") << Log("tx");
  EXPECT_EQ(ExitCode(receive->Wait(30)), 0) << Log("receive") << Log("rx");
  ptt.Stop();
  monitor.Signal(SIGTERM);
  monitor.Wait(5);

  // PTT on before the first tone, off after the last. The monitor's times
  // are early by its start-up, if anything, which makes "before" stricter.
  const auto [first, last] = Audible(dir_ / "monitor.raw", 8000);
  ASSERT_EQ(ptt.changes().size(), 2u) << Log("tx");
  EXPECT_EQ(ptt.changes()[0].on, 1);
  EXPECT_LT(ptt.changes()[0].at, first);
  EXPECT_EQ(ptt.changes()[1].on, 0);
  EXPECT_GT(ptt.changes()[1].at, last);
  EXPECT_NEAR(last - first, 8.94, 0.3);

  // The whole picture, its bottom line too, in the file and in the archive.
  sim::Frame received;
  std::string error;
  ASSERT_TRUE(sim::ReadPicture(dir_ / "received/Receive_1.bmp", received, error)) << error << Log("receive") << Log("rx");
  const double psnr = Psnr(received, Assemble(SyntheticStream(picture, 0), 0));
  EXPECT_GE(psnr, 30) << Log("rx") << Log("tx");
  RecordProperty("psnr", std::to_string(psnr));
  // In this mode each line of the audio fills two rows of the picture: the
  // bottom row is the row above it again, not a row never received.
  int differ = 0;
  for (int x = 0; x < sim::kFrameWidth; ++x) {
    differ += received.at(x, sim::kFrameHeight - 1, 1) != received.at(x, sim::kFrameHeight - 2, 1);
  }
  EXPECT_EQ(differ, 0) << Log("rx");
  std::vector<std::filesystem::path> archived;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "archive")) archived.push_back(entry.path());
  EXPECT_EQ(archived.size(), 1u) << Log("receive");
}

TEST_F(RadioTest, EveryWayOfEndingInTheMiddleOfATransmissionReleasesThePtt) {
  const std::string rig = StartRigctld();
  ASSERT_TRUE(sim::WritePicture(dir_ / "frame.bmp", sim::TestCard()));
  // A closed terminal, a logout, Ctrl+\, a stop; and the program going away.
  const int kProgramGone = 0;
  for (const int how : {SIGTERM, SIGHUP, SIGQUIT, kProgramGone}) {
    SCOPED_TRACE(how);
    const std::string name = "tx" + std::to_string(how);
    const std::string tx = StartConverter(name, {"--audio-out", "pulse", "--ptt", "rigctld:" + rig});
    ChildProcess& converter = *processes_.back();
    ASSERT_FALSE(tx.empty()) << Log(name);
    auto send = SendInTheMiddle(tx, "send" + std::to_string(how));
    ASSERT_EQ(RigPtt(), 1) << Log(name);
    const auto ended = Clock::now();
    if (how == kProgramGone) {
      send->Signal(SIGKILL);
      EXPECT_TRUE(WaitUntil([&] { return RigPtt() == 0; }, 10)) << Log(name);
      EXPECT_NE(Log(name).find("the program has closed the port"), std::string::npos) << Log(name);
      EXPECT_EQ(converter.Wait(0), -1);  // the converter stays for the next program
    } else {
      converter.Signal(how);
      EXPECT_EQ(ExitCode(converter.Wait(10)), 0) << Log(name);
      EXPECT_EQ(RigPtt(), 0) << Log(name);
    }
    RecordProperty("released_after_s_" + std::to_string(how), std::to_string(Since(ended)));
  }
}

TEST_F(RadioTest, ATransmitterThatWillNotKeyGetsNoAudioAndTheTransmissionFails) {
  const std::string rig = StartRigctld(/*keys=*/false);
  const std::string tx = StartConverter("tx", {"--audio-out", "pulse", "--ptt", "rigctld:" + rig});
  ASSERT_FALSE(tx.empty()) << Log("tx");
  ASSERT_TRUE(sim::WritePicture(dir_ / "frame.bmp", sim::TestCard()));
  ChildProcess monitor({"/usr/bin/parec", "--raw", "--format=s16le", "--rate=8000", "--channels=1",
                        "--device=radio.monitor"},
                       dir_ / "monitor.raw", dir_ / "monitor.err");
  // The monitor hears the sink once it writes the sink's silence.
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir_ / "monitor.raw") &&
                                     std::filesystem::file_size(dir_ / "monitor.raw") > 1600; }, 10));
  auto send = Korva({"send", dir_ / "frame.bmp", "--mode", "BW8", "--device", tx}, "send");
  EXPECT_EQ(ExitCode(send->Wait(30)), 1) << Log("send") << Log("tx");
  monitor.Signal(SIGTERM);
  monitor.Wait(5);
  const auto [first, last] = Audible(dir_ / "monitor.raw", 8000);
  EXPECT_GT(first, last) << "audible from " << first << " s to " << last << " s";
  EXPECT_NE(Log("tx").find("PTT on refused: rigctld at " + rig), std::string::npos) << Log("tx");
  EXPECT_NE(Log("tx").find("transmission failed: PTT on refused"), std::string::npos) << Log("tx");
  EXPECT_NE(Log("send").find("Tx Error !!"), std::string::npos) << Log("send");
}

// A sound server that dies fails the device's writes; one that hangs leaves
// them waiting. Either way the picture cannot be heard any more.
TEST_F(RadioTest, ASoundServerThatDiesOrHangsInTheMiddleOfATransmissionReleasesThePtt) {
  const std::string rig = StartRigctld();
  ASSERT_TRUE(sim::WritePicture(dir_ / "frame.bmp", sim::TestCard()));
  for (const int signal : {SIGSTOP, SIGKILL}) {
    SCOPED_TRACE(signal);
    const std::string name = "tx" + std::to_string(signal);
    const std::string tx = StartConverter(name, {"--audio-out", "pulse", "--ptt", "rigctld:" + rig});
    ASSERT_FALSE(tx.empty()) << Log(name);
    auto send = SendInTheMiddle(tx, "send" + std::to_string(signal));
    ASSERT_EQ(RigPtt(), 1) << Log(name);
    const auto stopped = Clock::now();
    sound_->Signal(signal);
    ASSERT_TRUE(WaitUntil([&] { return RigPtt() == 0; }, 15)) << Log(name);
    RecordProperty("released_after_s_" + std::to_string(signal), std::to_string(Since(stopped)));
    EXPECT_EQ(ExitCode(send->Wait(30)), 1) << Log("send" + std::to_string(signal)) << Log(name);
    EXPECT_NE(Log(name).find("transmission failed: the sound card is lost"), std::string::npos) << Log(name);
    if (signal == SIGSTOP) sound_->Signal(SIGCONT);
  }
}

TEST_F(RadioTest, TheStationSectionOfTheProfileSetsTheSoundCardAndPtt) {
  PseudoTerminal line;
  ASSERT_TRUE(line.Open());
  std::filesystem::create_directories(dir_.path() / ".config/KORVA32");
  std::ofstream(dir_ / ".config/KORVA32/KORVA32.ini")
      << "[Converter]\nInput=pulse\nOutput=pulse\nPTT=rts:" << line.slave_path() << "\nPTT Lead=300\nPTT Max=120\n";
  const std::string port = StartConverter("station", {"--station"});
  ASSERT_FALSE(port.empty()) << Log("station");
  const std::string log = Log("station");
  EXPECT_NE(log.find("[Converter]"), std::string::npos) << log;
  EXPECT_NE(log.find("receiving from pulse"), std::string::npos) << log;
  EXPECT_NE(log.find("transmitting on pulse at"), std::string::npos) << log;
  EXPECT_NE(log.find("PTT rts:" + line.slave_path() + ", keyed 120 s at most"), std::string::npos) << log;
}

}  // namespace
}  // namespace korva::test

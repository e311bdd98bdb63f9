#include "platform/serial_port.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "platform/profile.h"
#include "platform/pseudo_terminal.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

std::vector<BYTE> ReadMaster(int fd, std::size_t want, int timeout_ms = 2000) {
  std::vector<BYTE> out;
  const auto start = Clock::now();
  while (out.size() < want && MsSince(start) < timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    BYTE buf[4096];
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, want - out.size()));
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

class SerialPortTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.Open());
    ASSERT_TRUE(port_.Open(pty_.slave_path()));
  }
  void SetTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = interval;
    t.ReadTotalTimeoutMultiplier = multiplier;
    t.ReadTotalTimeoutConstant = constant;
    ASSERT_TRUE(port_.SetCommTimeouts(t));
  }
  void MasterWrite(std::vector<BYTE> bytes) {
    ASSERT_EQ(::write(pty_.master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // A read (or a write) on another thread has come to wait for the device.
  bool WaitUntilWaiting(bool write = false) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!(write ? port_.WriteWaiting() : port_.ReadWaiting())) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  korva::PseudoTerminal pty_;
  korva::SerialPort port_;
};

TEST(SerialDevicePath, ComNamesMapThroughEnvironmentThenDefault) {
  ::setenv("KORVA_COM3", "/dev/pts/77", 1);
  EXPECT_EQ(korva::SerialDevicePath("COM3"), "/dev/pts/77");
  ::unsetenv("KORVA_COM3");
  EXPECT_EQ(korva::SerialDevicePath("COM3"), "/dev/ttyS2");
  EXPECT_EQ(korva::SerialDevicePath("COM1"), "/dev/ttyS0");
  EXPECT_EQ(korva::SerialDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(korva::SerialDevicePath("COM0"), "");  // no such port

  const auto profile = std::filesystem::temp_directory_path() / ("korva_ports_" + std::to_string(::getpid()) + ".ini");
  korva::SetProfilePath(profile.string());
  WriteProfileString("Ports", "COM4", "/dev/ttyUSB0");
  EXPECT_EQ(korva::SerialDevicePath("COM4"), "/dev/ttyUSB0");
  ::setenv("KORVA_COM4", "/dev/pts/5", 1);  // the environment comes first
  EXPECT_EQ(korva::SerialDevicePath("COM4"), "/dev/pts/5");
  ::unsetenv("KORVA_COM4");
  korva::SetProfilePath("");
  std::filesystem::remove(profile);
}

TEST(SerialPortOpen, MissingAndBusyDevicesFailAndAClosedPortRefusesEverything) {
  korva::SerialPort port;
  EXPECT_FALSE(port.Open("/dev/korva-no-such-device"));
  EXPECT_EQ(errno, ENOENT);
  BYTE b = 0;
  DWORD n = 0;
  DCB dcb;
  EXPECT_FALSE(port.ReadFile(&b, 1, &n));
  EXPECT_FALSE(port.WriteFile(&b, 1, &n));
  EXPECT_FALSE(port.SetupComm(65536, 2048));
  EXPECT_FALSE(port.GetCommState(dcb));
  EXPECT_FALSE(port.PurgeComm(PURGE_RXABORT));
  EXPECT_FALSE(port.TransmitCommChar('x'));

  korva::PseudoTerminal pty;
  ASSERT_TRUE(pty.Open());
  ASSERT_TRUE(port.Open(pty.slave_path()));
  korva::SerialPort second;
  EXPECT_FALSE(second.Open(pty.slave_path()));
  EXPECT_EQ(errno, EBUSY);
  port.Close();
  EXPECT_TRUE(second.Open(pty.slave_path()));
  EXPECT_FALSE(korva::SerialPort().Open("/dev/null"));  // not a terminal
}

TEST_F(SerialPortTest, LineSettingsMakeARawLineAndPseudoTerminalModemLinesAreNoFailure) {
  EXPECT_TRUE(port_.SetupComm(65536, 2048));
  DCB dcb;
  ASSERT_TRUE(port_.GetCommState(dcb));
  dcb.BaudRate = 57600;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.XonLim = 16384;
  ASSERT_TRUE(port_.SetCommState(dcb));
  DCB back;
  ASSERT_TRUE(port_.GetCommState(back));
  EXPECT_EQ(back.BaudRate, 57600u);
  EXPECT_EQ(back.ByteSize, 8);
  EXPECT_EQ(back.Parity, NOPARITY);
  EXPECT_EQ(back.StopBits, ONESTOPBIT);
  EXPECT_EQ(back.fDtrControl, DTR_CONTROL_DISABLE);
  EXPECT_EQ(back.XonLim, 16384);
  EXPECT_EQ(back.fOutxCtsFlow, 0u);

  termios t{};
  ASSERT_EQ(::tcgetattr(pty_.master(), &t), 0);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
  EXPECT_EQ(t.c_cflag & (CRTSCTS | PARENB | CSTOPB), 0u);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B57600));

  dcb.BaudRate = 12345;  // no such rate
  EXPECT_FALSE(port_.SetCommState(dcb));
}

TEST_F(SerialPortTest, ReadReturnsWhenTheBufferIsFullOrOnTheIntervalOrTotalTimeout) {
  SetTimeouts(300, 0, 1500);
  BYTE buf[64];
  DWORD n = 0;

  MasterWrite({1, 2, 3, 4});
  auto start = Clock::now();
  ASSERT_TRUE(port_.ReadFile(buf, 4, &n));
  EXPECT_EQ(n, 4u);
  EXPECT_LT(MsSince(start), 250);  // full: no waiting

  MasterWrite({5, 6, 7});
  start = Clock::now();
  ASSERT_TRUE(port_.ReadFile(buf, sizeof buf, &n));
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(buf[2], 7);
  const long long interval_ms = MsSince(start);
  EXPECT_GE(interval_ms, 250);
  EXPECT_LT(interval_ms, 1400);  // the gap ended it, not the total

  start = Clock::now();
  ASSERT_TRUE(port_.ReadFile(buf, sizeof buf, &n));
  EXPECT_EQ(n, 0u);
  EXPECT_GE(MsSince(start), 1300);  // nothing came: the total time-out

  SetTimeouts(MAXDWORD, 0, 0);  // return at once with what is there
  start = Clock::now();
  ASSERT_TRUE(port_.ReadFile(buf, sizeof buf, &n));
  EXPECT_EQ(n, 0u);
  EXPECT_LT(MsSince(start), 250);
}

TEST_F(SerialPortTest, PurgeWakesABlockedReadAndABlockedWriteOnAnotherThread) {
  // No time-outs: without the purge both calls would wait for ever.
  auto reader = std::async(std::launch::async, [this] {
    BYTE buf[16];
    DWORD n = 99;
    const bool ok = port_.ReadFile(buf, sizeof buf, &n);
    return std::make_pair(ok, n);
  });
  ASSERT_TRUE(WaitUntilWaiting());
  port_.PurgeComm(PURGE_TXABORT | PURGE_TXCLEAR);  // the other direction leaves it waiting
  EXPECT_EQ(reader.wait_for(200ms), std::future_status::timeout);
  port_.PurgeComm(PURGE_RXABORT | PURGE_RXCLEAR);
  ASSERT_EQ(reader.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(reader.get(), std::make_pair(true, DWORD{0}));

  // Nobody reads the master, so a large block fills the pseudo-terminal.
  std::vector<BYTE> block(1 << 20, 0x55);
  auto writer = std::async(std::launch::async, [this, &block] {
    DWORD n = 0;
    const bool ok = port_.WriteFile(block.data(), static_cast<DWORD>(block.size()), &n);
    return std::make_pair(ok, n);
  });
  ASSERT_TRUE(WaitUntilWaiting(/*write=*/true));
  port_.PurgeComm(PURGE_TXABORT);
  ASSERT_EQ(writer.wait_for(5s), std::future_status::ready);
  const auto [ok, written] = writer.get();
  EXPECT_FALSE(ok);
  EXPECT_LT(written, block.size());
}

TEST_F(SerialPortTest, WholeBlocksAndSingleBytesArriveAndAVanishedDeviceFailsAtOnce) {
  const std::vector<BYTE> block = {0, 0, 0, 0, 0xFF, 0x01};
  DWORD n = 0;
  ASSERT_TRUE(port_.WriteFile(block.data(), static_cast<DWORD>(block.size()), &n));
  EXPECT_EQ(n, block.size());
  EXPECT_EQ(ReadMaster(pty_.master(), 6), block);
  ASSERT_TRUE(port_.TransmitCommChar(static_cast<char>(0xFF)));
  EXPECT_EQ(ReadMaster(pty_.master(), 1), std::vector<BYTE>{0xFF});

  // A read waiting with no time-outs when the far end goes.
  auto reader = std::async(std::launch::async, [this] {
    BYTE buf[16];
    DWORD got = 0;
    return port_.ReadFile(buf, sizeof buf, &got);
  });
  ASSERT_TRUE(WaitUntilWaiting());
  pty_.CloseMaster();
  ASSERT_EQ(reader.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(reader.get());
  EXPECT_FALSE(port_.WriteFile(block.data(), static_cast<DWORD>(block.size()), &n));
  BYTE b;
  EXPECT_FALSE(port_.ReadFile(&b, 1, &n));
}

TEST_F(SerialPortTest, CloseFromAnotherThreadEndsAPendingRead) {
  auto reader = std::async(std::launch::async, [this] {
    BYTE buf[16];
    DWORD got = 0;
    return port_.ReadFile(buf, sizeof buf, &got);
  });
  ASSERT_TRUE(WaitUntilWaiting());
  port_.Close();
  ASSERT_EQ(reader.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(reader.get());
  EXPECT_FALSE(port_.IsOpen());
}

}  // namespace

#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "platform/profile.h"

namespace korva {

namespace {

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr long long kNoDeadline = -1;

// The rates a converter or modem may use; anything else is refused.
struct BaudEntry {
  DWORD rate;
  speed_t code;
};
constexpr BaudEntry kBaudRates[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedCode(DWORD rate, speed_t* code) {
  for (const auto& e : kBaudRates) {
    if (e.rate == rate) {
      *code = e.code;
      return true;
    }
  }
  return false;
}

DWORD SpeedRate(speed_t code) {
  for (const auto& e : kBaudRates) {
    if (e.code == code) return e.rate;
  }
  return 0;
}

void Signal(int event_fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(event_fd, &one, sizeof one);
}

void Drain(int event_fd) {
  std::uint64_t value;
  [[maybe_unused]] ssize_t n = ::read(event_fd, &value, sizeof value);
}

// Modem-line calls on a device without modem lines (a pseudo-terminal).
bool NoModemLines(int error) { return error == ENOTTY || error == EINVAL; }

std::mutex g_own_converter_mutex;
std::string g_own_converter_port;

}  // namespace

void SetOwnConverterPort(const std::string& device) {
  std::lock_guard lock(g_own_converter_mutex);
  g_own_converter_port = device;
}

bool HasOwnConverterPort() {
  std::lock_guard lock(g_own_converter_mutex);
  return !g_own_converter_port.empty();
}

std::string SerialDevicePath(const std::string& port_name) {
  const bool com = port_name.size() > 3 && port_name.compare(0, 3, "COM") == 0 &&
                   std::all_of(port_name.begin() + 3, port_name.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!com) return port_name;
  if (const char* env = std::getenv(("KORVA_" + port_name).c_str()); env && *env) return env;
  {
    std::lock_guard lock(g_own_converter_mutex);
    if (!g_own_converter_port.empty()) return g_own_converter_port;
  }
  const std::string mapped = GetProfileString("Ports", port_name.c_str(), "");
  if (!mapped.empty()) return mapped;
  const long n = std::strtol(port_name.c_str() + 3, nullptr, 10);
  return n > 0 ? "/dev/ttyS" + std::to_string(n - 1) : std::string();
}

SerialPort::SerialPort() {
  rx_wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  tx_wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

SerialPort::~SerialPort() {
  Close();
  if (rx_wake_ >= 0) ::close(rx_wake_);
  if (tx_wake_ >= 0) ::close(tx_wake_);
}

bool SerialPort::Open(const std::string& port_name) {
  Close();
  const std::string device = SerialDevicePath(port_name);
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // TIOCEXCL keeps other users off the tty (root excepted); the lock also
  // keeps off a second open from this machine's own programs.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !::isatty(fd)) {
    const int error = errno == EWOULDBLOCK ? EBUSY : (errno ? errno : ENOTTY);
    ::close(fd);
    errno = error;
    return false;
  }
  ::ioctl(fd, TIOCEXCL);
  struct stat st {};
  {
    std::lock_guard lock(settings_mutex_);
    // Unix98 pseudo-terminal slaves: majors 136 to 143.
    is_pty_ = ::fstat(fd, &st) == 0 && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
    device_ = device;
    timeouts_ = COMMTIMEOUTS{};
    dcb_ = DCB{};
  }
  closing_.store(false);
  fd_.store(fd);
  return true;
}

void SerialPort::Close() {
  if (fd_.load() < 0) return;
  // Pending calls fail at once and no new ones start; then the descriptor goes.
  closing_.store(true);
  PurgeComm(PURGE_RXABORT | PURGE_TXABORT);
  std::scoped_lock lock(read_mutex_, write_mutex_);
  const int fd = fd_.exchange(-1);
  if (fd >= 0) {
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
  }
  closing_.store(false);
}

bool SerialPort::IsOpen() const { return fd_.load() >= 0; }

bool SerialPort::SetupComm(DWORD input_queue, DWORD output_queue) {
  if (!IsOpen()) return false;
  std::lock_guard lock(settings_mutex_);
  input_queue_ = input_queue;
  output_queue_ = output_queue;
  return true;
}

bool SerialPort::GetCommState(DCB& dcb) {
  const int fd = fd_.load();
  termios t{};
  if (fd < 0 || ::tcgetattr(fd, &t) != 0) return false;
  std::lock_guard lock(settings_mutex_);
  dcb = dcb_;
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = SpeedRate(::cfgetospeed(&t));
  switch (t.c_cflag & CSIZE) {
    case CS5: dcb.ByteSize = 5; break;
    case CS6: dcb.ByteSize = 6; break;
    case CS7: dcb.ByteSize = 7; break;
    default: dcb.ByteSize = 8; break;
  }
  if (!(t.c_cflag & PARENB)) {
    dcb.Parity = NOPARITY;
  } else if (t.c_cflag & CMSPAR) {
    dcb.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
  } else {
    dcb.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
  }
  if (!(t.c_cflag & CSTOPB)) dcb.StopBits = ONESTOPBIT;
  else if (dcb.StopBits == ONESTOPBIT) dcb.StopBits = TWOSTOPBITS;
  dcb.fParity = (t.c_iflag & INPCK) ? 1 : 0;
  dcb.fOutX = (t.c_iflag & IXON) ? 1 : 0;
  dcb.fInX = (t.c_iflag & IXOFF) ? 1 : 0;
  dcb.fOutxCtsFlow = (t.c_cflag & CRTSCTS) ? 1 : 0;
  return true;
}

bool SerialPort::SetCommState(const DCB& dcb) {
  const int fd = fd_.load();
  termios t{};
  speed_t speed;
  if (fd < 0 || ::tcgetattr(fd, &t) != 0 || !SpeedCode(dcb.BaudRate, &speed)) return false;
  if (dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY || dcb.StopBits > TWOSTOPBITS) return false;
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, speed);
  ::cfsetospeed(&t, speed);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= CREAD | CLOCAL;
  t.c_cflag |= dcb.ByteSize == 5 ? CS5 : dcb.ByteSize == 6 ? CS6 : dcb.ByteSize == 7 ? CS7 : CS8;
  if (dcb.Parity != NOPARITY) t.c_cflag |= PARENB;
  if (dcb.Parity == ODDPARITY || dcb.Parity == MARKPARITY) t.c_cflag |= PARODD;
  if (dcb.Parity == MARKPARITY || dcb.Parity == SPACEPARITY) t.c_cflag |= CMSPAR;
  if (dcb.StopBits != ONESTOPBIT) t.c_cflag |= CSTOPB;
  if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
  if (dcb.fParity) t.c_iflag |= INPCK;
  if (dcb.fOutX) t.c_iflag |= IXON;
  if (dcb.fInX) t.c_iflag |= IXOFF;
  t.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
  t.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &t) != 0) return false;
  if (!ApplyModemLines(dcb)) return false;
  std::lock_guard lock(settings_mutex_);
  dcb_ = dcb;
  return true;
}

bool SerialPort::ApplyModemLines(const DCB& dcb) {
  const int fd = fd_.load();
  int dtr = TIOCM_DTR;
  int rts = TIOCM_RTS;
  const bool dtr_on = dcb.fDtrControl != DTR_CONTROL_DISABLE;
  const bool rts_on = dcb.fRtsControl != RTS_CONTROL_DISABLE;
  if (::ioctl(fd, dtr_on ? TIOCMBIS : TIOCMBIC, &dtr) != 0 && !NoModemLines(errno)) return false;
  if (::ioctl(fd, rts_on ? TIOCMBIS : TIOCMBIC, &rts) != 0 && !NoModemLines(errno)) return false;
  return true;
}

bool SerialPort::GetCommTimeouts(COMMTIMEOUTS& timeouts) {
  if (!IsOpen()) return false;
  std::lock_guard lock(settings_mutex_);
  timeouts = timeouts_;
  return true;
}

bool SerialPort::SetCommTimeouts(const COMMTIMEOUTS& timeouts) {
  if (!IsOpen()) return false;
  std::lock_guard lock(settings_mutex_);
  timeouts_ = timeouts;
  return true;
}

bool SerialPort::SetCommMask(DWORD mask) {
  if (!IsOpen()) return false;
  std::lock_guard lock(settings_mutex_);
  event_mask_ = mask;
  return true;
}

SerialPort::Wait SerialPort::WaitFor(short events, int wake_fd, const std::atomic<unsigned>& generation,
                                     unsigned start, long long deadline_ms) {
  for (;;) {
    if (closing_.load()) return Wait::Failed;
    if (generation.load() != start) return Wait::Woken;
    int timeout = -1;
    if (deadline_ms != kNoDeadline) {
      const long long left = deadline_ms - NowMs();
      if (left <= 0) return Wait::TimedOut;
      timeout = static_cast<int>(std::min<long long>(left, 1 << 30));
    }
    pollfd fds[2] = {{fd_.load(), events, 0}, {wake_fd, POLLIN, 0}};
    const int n = ::poll(fds, 2, timeout);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Wait::Failed;
    }
    if (fds[1].revents & POLLIN) Drain(wake_fd);  // stale wake-ups are checked against the generation
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      // A hang-up with input still queued lets the reader take that first.
      if ((events & POLLIN) && (fds[0].revents & POLLIN)) return Wait::HungUp;
      return Wait::Failed;
    }
    if (fds[0].revents & events) return Wait::Ready;
  }
}

bool SerialPort::ReadFile(void* buffer, DWORD size, DWORD* read) {
  if (read) *read = 0;
  std::lock_guard lock(read_mutex_);
  const int fd = fd_.load();
  if (fd < 0 || closing_.load()) return false;
  COMMTIMEOUTS to;
  {
    std::lock_guard settings(settings_mutex_);
    to = timeouts_;
  }
  const unsigned start = rx_abort_.load();
  const long long begin = NowMs();
  const bool immediate = to.ReadIntervalTimeout == MAXDWORD && to.ReadTotalTimeoutMultiplier == 0 &&
                         to.ReadTotalTimeoutConstant == 0;
  const bool first_byte_returns = to.ReadIntervalTimeout == MAXDWORD &&
                                  to.ReadTotalTimeoutMultiplier == MAXDWORD && to.ReadTotalTimeoutConstant != 0 &&
                                  to.ReadTotalTimeoutConstant != MAXDWORD;
  long long total_deadline = kNoDeadline;
  if (first_byte_returns) {
    total_deadline = begin + to.ReadTotalTimeoutConstant;
  } else if (!immediate && (to.ReadTotalTimeoutMultiplier || to.ReadTotalTimeoutConstant)) {
    total_deadline =
        begin + static_cast<long long>(to.ReadTotalTimeoutMultiplier) * size + to.ReadTotalTimeoutConstant;
  }
  const bool interval = !immediate && !first_byte_returns && to.ReadIntervalTimeout != 0;

  auto* out = static_cast<BYTE*>(buffer);
  DWORD got = 0;
  bool hung_up = false;
  while (got < size) {
    const ssize_t n = ::read(fd, out + got, size - got);
    if (n > 0) {
      got += static_cast<DWORD>(n);
      if (read) *read = got;
      if (first_byte_returns) break;
      continue;
    }
    // A raw tty answers 0 when nothing is there; after a hang-up it means the end.
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (hung_up) return false;
    if (immediate) break;
    long long deadline = total_deadline;
    if (interval && got > 0) {
      const long long gap_end = NowMs() + to.ReadIntervalTimeout;
      deadline = deadline == kNoDeadline ? gap_end : std::min(deadline, gap_end);
    }
    read_waiting_ = true;
    const Wait w = WaitFor(POLLIN, rx_wake_, rx_abort_, start, deadline);
    read_waiting_ = false;
    if (w == Wait::Failed) return false;
    hung_up = w == Wait::HungUp;
    if (w != Wait::Ready && !hung_up) break;
  }
  return true;
}

bool SerialPort::WriteFile(const void* buffer, DWORD size, DWORD* written) {
  if (written) *written = 0;
  std::lock_guard lock(write_mutex_);
  const int fd = fd_.load();
  if (fd < 0 || closing_.load()) return false;
  COMMTIMEOUTS to;
  {
    std::lock_guard settings(settings_mutex_);
    to = timeouts_;
  }
  const unsigned start = tx_abort_.load();
  long long deadline = kNoDeadline;
  if (to.WriteTotalTimeoutMultiplier || to.WriteTotalTimeoutConstant) {
    deadline = NowMs() + static_cast<long long>(to.WriteTotalTimeoutMultiplier) * size + to.WriteTotalTimeoutConstant;
  }
  const auto* in = static_cast<const BYTE*>(buffer);
  DWORD sent = 0;
  while (sent < size) {
    if (tx_abort_.load() != start) return false;
    const ssize_t n = ::write(fd, in + sent, size - sent);
    if (n > 0) {
      sent += static_cast<DWORD>(n);
      if (written) *written = sent;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    write_waiting_ = true;
    const Wait w = WaitFor(POLLOUT, tx_wake_, tx_abort_, start, deadline);
    write_waiting_ = false;
    if (w != Wait::Ready) return false;
  }
  // Complete means sent: wait until the device's output queue is empty (a
  // purge or the write time-out still ends the wait).
  for (int queued = 0; ::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0;) {
    if (tx_abort_.load() != start || closing_.load()) return false;
    if (deadline != kNoDeadline && NowMs() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool SerialPort::PurgeComm(DWORD flags) {
  const int fd = fd_.load();
  if (fd < 0) return false;
  if (flags & PURGE_RXABORT) {
    rx_abort_.fetch_add(1);
    Signal(rx_wake_);
  }
  if (flags & PURGE_TXABORT) {
    tx_abort_.fetch_add(1);
    Signal(tx_wake_);
  }
  const bool rx = flags & PURGE_RXCLEAR;
  // Whatever a pseudo-terminal took has already reached the other side, like
  // bytes that are on the wire: clearing its output would throw away what the
  // peer received.
  const bool tx = (flags & PURGE_TXCLEAR) && !is_pty_;
  if (rx || tx) ::tcflush(fd, rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH);
  return true;
}

bool SerialPort::TransmitCommChar(char c) {
  const int fd = fd_.load();
  if (fd < 0 || closing_.load()) return false;
  // The byte goes straight to the device, between the chunks of a pending
  // block write; a full output queue gets a short grace before it fails.
  for (int attempt = 0; attempt < 50; ++attempt) {
    const ssize_t n = ::write(fd, &c, 1);
    if (n == 1) return true;
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, 10);
  }
  return false;
}

}  // namespace korva

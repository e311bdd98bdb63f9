// Serial port: the original platform's communications calls carried onto
// termios, poll and an eventfd. Reads and writes block; a purge from another
// thread makes them return at once, which is how the program stops a worker
// thread that waits on the converter.
//
// Names follow the original calls (DCB, COMMTIMEOUTS, PURGE_*), so the
// converter code reads as it always did.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

#include "platform/types.h"

// Purge flags.
inline constexpr DWORD PURGE_TXABORT = 0x0001;  // wake a pending write, which fails
inline constexpr DWORD PURGE_RXABORT = 0x0002;  // wake a pending read, which returns what it has
inline constexpr DWORD PURGE_TXCLEAR = 0x0004;  // drop what the kernel has not sent yet
inline constexpr DWORD PURGE_RXCLEAR = 0x0008;  // drop what the kernel has received

inline constexpr BYTE NOPARITY = 0;
inline constexpr BYTE ODDPARITY = 1;
inline constexpr BYTE EVENPARITY = 2;
inline constexpr BYTE MARKPARITY = 3;
inline constexpr BYTE SPACEPARITY = 4;
inline constexpr BYTE ONESTOPBIT = 0;
inline constexpr BYTE ONE5STOPBITS = 1;
inline constexpr BYTE TWOSTOPBITS = 2;

inline constexpr DWORD DTR_CONTROL_DISABLE = 0;
inline constexpr DWORD DTR_CONTROL_ENABLE = 1;
inline constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
inline constexpr DWORD RTS_CONTROL_DISABLE = 0;
inline constexpr DWORD RTS_CONTROL_ENABLE = 1;
inline constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
inline constexpr DWORD RTS_CONTROL_TOGGLE = 3;

inline constexpr DWORD MAXDWORD = 0xFFFFFFFF;

// Line settings. Fields without a termios counterpart (limits, special
// characters, the error-replacement switches) are kept and reported back.
struct DCB {
  DWORD DCBlength = sizeof(DCB);
  DWORD BaudRate = 0;
  DWORD fBinary = 1;
  DWORD fParity = 0;
  DWORD fOutxCtsFlow = 0;
  DWORD fOutxDsrFlow = 0;
  DWORD fDtrControl = DTR_CONTROL_ENABLE;
  DWORD fDsrSensitivity = 0;
  DWORD fTXContinueOnXoff = 0;
  DWORD fOutX = 0;
  DWORD fInX = 0;
  DWORD fErrorChar = 0;
  DWORD fNull = 0;
  DWORD fRtsControl = RTS_CONTROL_ENABLE;
  DWORD fAbortOnError = 0;
  WORD XonLim = 0;
  WORD XoffLim = 0;
  BYTE ByteSize = 8;
  BYTE Parity = NOPARITY;
  BYTE StopBits = ONESTOPBIT;
  char XonChar = 0x11;
  char XoffChar = 0x13;
  char ErrorChar = 0;
  char EofChar = 0;
  char EvtChar = 0;
};

// Time-outs in milliseconds, with the original meaning:
// - a read returns when its buffer is full; or when ReadIntervalTimeout
//   (nonzero) passes between two bytes once the first has come; or when the
//   total time-out, ReadTotalTimeoutMultiplier * bytes requested +
//   ReadTotalTimeoutConstant (nonzero), has passed. It then returns the
//   bytes it has, possibly none.
// - ReadIntervalTimeout MAXDWORD with both total values 0: return at once
//   with what is there. With multiplier MAXDWORD too and a constant between
//   1 and MAXDWORD-1: return as soon as one byte is there, else after the
//   constant.
// - a write fails when its total time-out (nonzero) passes first.
// All zero: no time-outs.
struct COMMTIMEOUTS {
  DWORD ReadIntervalTimeout = 0;
  DWORD ReadTotalTimeoutMultiplier = 0;
  DWORD ReadTotalTimeoutConstant = 0;
  DWORD WriteTotalTimeoutMultiplier = 0;
  DWORD WriteTotalTimeoutConstant = 0;
};

namespace korva {

// The device behind a port name. "COMn" (n from 1 on) maps to the
// environment variable KORVA_COMn, else the program's own converter when it
// runs one, else the profile's section "Ports" key "COMn", else
// /dev/ttyS<n-1>; any other name is a device path as it stands.
std::string SerialDevicePath(const std::string& port_name);

// The port of the program's own converter, to which every COM port then
// leads (empty: none).
void SetOwnConverterPort(const std::string& device);
bool HasOwnConverterPort();

// One serial port. A port that is not open fails every call, so a handle
// left invalid by a failed open simply makes later writes fail.
//
// One read and one write may be pending at a time, each on its own thread;
// a second reader (or writer) waits for the first. Purge, TransmitCommChar
// and Close may come from any thread.
class SerialPort {
 public:
  SerialPort();
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device of a port name for exclusive use. On failure errno
  // tells why (EBUSY when another user holds it) and the port stays closed.
  bool Open(const std::string& port_name);
  void Close();
  bool IsOpen() const;
  const std::string& DevicePath() const { return device_; }

  // Queue sizes: the kernel has no per-port call for them, so they are
  // remembered and the call succeeds on an open port.
  bool SetupComm(DWORD input_queue, DWORD output_queue);
  bool GetCommState(DCB& dcb);
  bool SetCommState(const DCB& dcb);
  bool GetCommTimeouts(COMMTIMEOUTS& timeouts);
  bool SetCommTimeouts(const COMMTIMEOUTS& timeouts);
  // No events are delivered; the mask is remembered.
  bool SetCommMask(DWORD mask);

  // Reads up to `size` bytes under the time-outs above. Returns true with the
  // count in *read (a time-out or a purge ends it early, possibly with 0);
  // false when the device fails or has gone.
  bool ReadFile(void* buffer, DWORD size, DWORD* read);
  // Writes the whole block. False when the device fails or has gone, the
  // write time-out passes or a purge aborts it; *written holds what went out.
  bool WriteFile(const void* buffer, DWORD size, DWORD* written);
  bool PurgeComm(DWORD flags);
  // A read waits for bytes, a write for room: what a test waits for before
  // it takes the device away or ends the call.
  bool ReadWaiting() const { return read_waiting_; }
  bool WriteWaiting() const { return write_waiting_; }
  // Sends one byte at once, ahead of what a pending write still holds.
  bool TransmitCommChar(char c);

 private:
  enum class Wait { Ready, HungUp, Woken, TimedOut, Failed };
  Wait WaitFor(short events, int wake_fd, const std::atomic<unsigned>& generation, unsigned start,
               long long deadline_ms);
  bool ApplyModemLines(const DCB& dcb);

  std::atomic<int> fd_{-1};
  std::atomic<bool> closing_{false};
  std::atomic<bool> read_waiting_{false};
  std::atomic<bool> write_waiting_{false};
  int rx_wake_ = -1;  // eventfd: a purge wakes the pending read
  int tx_wake_ = -1;  // eventfd: a purge wakes the pending write
  std::atomic<unsigned> rx_abort_{0};
  std::atomic<unsigned> tx_abort_{0};
  std::mutex read_mutex_;
  std::mutex write_mutex_;
  std::mutex settings_mutex_;
  std::string device_;
  std::atomic<bool> is_pty_{false};
  DCB dcb_{};
  COMMTIMEOUTS timeouts_{};
  DWORD input_queue_ = 0;
  DWORD output_queue_ = 0;
  DWORD event_mask_ = 0;
};

}  // namespace korva

// Keying the transmitter: none (the radio's VOX), a serial port's RTS or
// DTR line, or Hamlib (the rig's CAT port, or rigctld over the network).
// Every change and every refusal is logged, so that the calls made can be
// followed where a device has no line to look at.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace korva::radio {

class Ptt {
 public:
  virtual ~Ptt() = default;
  // False when the rig or the line refused the change (logged with why).
  virtual bool Set(bool on) = 0;
  // The last resort after releases that kept failing: a serial line is
  // closed, which drops RTS and DTR whatever the port was told.
  virtual void GiveUp() {}
};

// The modem lines of a serial port, as the PTT drives them.
class ModemLine {
 public:
  virtual ~ModemLine() = default;
  // Sets or clears RTS or DTR; false with `error` when the port has no such
  // line or refuses.
  virtual bool Set(bool on, std::string& error) = 0;
  virtual void Close() = 0;
};

using Log = std::function<void(const std::string&)>;

// A PTT on a modem line; `name` says which ("RTS of /dev/ttyUSB0").
std::unique_ptr<Ptt> MakeLinePtt(std::unique_ptr<ModemLine> line, std::string name, Log log);

struct PttOptions {
  std::string kind = "none";  // none, rts:PATH, dtr:PATH, cat, rigctld:HOST:PORT
  int rig_model = 0;          // cat: Hamlib's model number
  std::string rig_port;       // cat: the rig's serial port
  int rig_speed = 0;          // cat: 0 for the model's default
};

// nullptr with `error` when the kind is unknown or the device cannot be
// opened. The PTT is released once on opening; a refusal there is logged,
// and the next key-up will be refused too.
std::unique_ptr<Ptt> MakePtt(const PttOptions& options, Log log, std::string& error);

}  // namespace korva::radio

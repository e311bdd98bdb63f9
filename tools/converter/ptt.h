// Keying the transmitter: none (the radio's VOX), a serial port's RTS or
// DTR line, or Hamlib (the rig's CAT port, or rigctld over the network).
// Every change is logged, so that the calls made can be followed where a
// device has no line to look at.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace korva::radio {

class Ptt {
 public:
  virtual ~Ptt() = default;
  // False when the key could not be set (logged).
  virtual bool Set(bool on) = 0;
  bool on() const { return on_; }

 protected:
  bool on_ = false;
};

struct PttOptions {
  std::string kind = "none";  // none, rts:PATH, dtr:PATH, cat, rigctld:HOST:PORT
  int rig_model = 0;          // cat: Hamlib's model number
  std::string rig_port;       // cat: the rig's serial port
  int rig_speed = 0;          // cat: 0 for the model's default
};

// nullptr with `error` when the kind is unknown or the device cannot be opened.
std::unique_ptr<Ptt> MakePtt(const PttOptions& options, std::function<void(const std::string&)> log,
                             std::string& error);

}  // namespace korva::radio

#include "tools/converter/ptt.h"

#include <fcntl.h>
#include <hamlib/rig.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korva::radio {

namespace {

using Log = std::function<void(const std::string&)>;

class NoPtt final : public Ptt {
 public:
  bool Set(bool on) override {
    on_ = on;
    return true;
  }
};

// RTS or DTR of a serial port. A pseudo-terminal has no modem lines
// (ENOTTY): the change is logged all the same.
class SerialLinePtt final : public Ptt {
 public:
  SerialLinePtt(int fd, int line, std::string name, Log log) : fd_(fd), line_(line), name_(std::move(name)), log_(std::move(log)) {}
  ~SerialLinePtt() override {
    Set(false);
    ::close(fd_);
  }
  bool Set(bool on) override {
    int bits = line_;
    const bool ok = ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0 || errno == ENOTTY || errno == EINVAL;
    if (on != on_) log_(std::string("PTT ") + (on ? "on" : "off") + " (" + name_ + ")");
    if (!ok) log_("PTT: " + name_ + ": " + std::strerror(errno));
    on_ = on;
    return ok;
  }

 private:
  int fd_;
  int line_;
  std::string name_;
  Log log_;
};

class HamlibPtt final : public Ptt {
 public:
  HamlibPtt(RIG* rig, std::string name, Log log) : rig_(rig), name_(std::move(name)), log_(std::move(log)) {}
  ~HamlibPtt() override {
    Set(false);
    rig_close(rig_);
    rig_cleanup(rig_);
  }
  bool Set(bool on) override {
    const int e = rig_set_ptt(rig_, RIG_VFO_CURR, on ? RIG_PTT_ON : RIG_PTT_OFF);
    if (on != on_) log_(std::string("PTT ") + (on ? "on" : "off") + " (" + name_ + ")");
    if (e != RIG_OK) log_("PTT: " + name_ + ": " + rigerror2(e));
    on_ = on;
    return e == RIG_OK;
  }

 private:
  RIG* rig_;
  std::string name_;
  Log log_;
};

std::unique_ptr<Ptt> OpenHamlib(int model, const std::string& port, int speed, std::string name, Log log,
                                std::string& error) {
  rig_set_debug(RIG_DEBUG_NONE);
  RIG* rig = rig_init(model);
  if (!rig) {
    error = "Hamlib knows no rig model " + std::to_string(model);
    return nullptr;
  }
  std::strncpy(rig->state.rigport.pathname, port.c_str(), HAMLIB_FILPATHLEN - 1);
  if (speed > 0) rig->state.rigport.parm.serial.rate = speed;
  const int e = rig_open(rig);
  if (e != RIG_OK) {
    error = name + ": " + rigerror2(e);
    rig_cleanup(rig);
    return nullptr;
  }
  auto ptt = std::make_unique<HamlibPtt>(rig, std::move(name), std::move(log));
  ptt->Set(false);
  return ptt;
}

}  // namespace

std::unique_ptr<Ptt> MakePtt(const PttOptions& options, Log log, std::string& error) {
  const std::string& kind = options.kind;
  if (kind.empty() || kind == "none") return std::make_unique<NoPtt>();
  if (kind.rfind("rts:", 0) == 0 || kind.rfind("dtr:", 0) == 0) {
    const std::string path = kind.substr(4);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      error = path + ": " + std::strerror(errno);
      return nullptr;
    }
    const bool rts = kind[0] == 'r';
    auto ptt = std::make_unique<SerialLinePtt>(fd, rts ? TIOCM_RTS : TIOCM_DTR, (rts ? "RTS of " : "DTR of ") + path,
                                               std::move(log));
    ptt->Set(false);
    return ptt;
  }
  if (kind == "cat") {
    if (options.rig_model <= 0 || options.rig_port.empty()) {
      error = "--ptt cat needs --rig MODEL and --rig-port PATH";
      return nullptr;
    }
    return OpenHamlib(options.rig_model, options.rig_port, options.rig_speed,
                      "rig " + std::to_string(options.rig_model) + " on " + options.rig_port, std::move(log), error);
  }
  if (kind.rfind("rigctld:", 0) == 0) {
    const std::string address = kind.substr(8);
    return OpenHamlib(RIG_MODEL_NETRIGCTL, address, 0, "rigctld at " + address, std::move(log), error);
  }
  error = "unknown PTT \"" + kind + "\" (none, rts:PATH, dtr:PATH, cat, rigctld:HOST:PORT)";
  return nullptr;
}

}  // namespace korva::radio

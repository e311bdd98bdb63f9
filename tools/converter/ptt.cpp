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

const char* OnOff(bool on) { return on ? "on" : "off"; }

class NoPtt final : public Ptt {
 public:
  bool Set(bool) override { return true; }
};

// RTS or DTR of a serial port through its file descriptor. A device without
// modem lines (a pseudo-terminal answers ENOTTY) cannot key anything.
class SerialModemLine final : public ModemLine {
 public:
  SerialModemLine(int fd, int bit) : fd_(fd), bit_(bit) {
    // Closing the port then drops the lines, whoever closes it last.
    termios t{};
    if (::tcgetattr(fd_, &t) == 0) {
      t.c_cflag |= HUPCL;
      ::tcsetattr(fd_, TCSANOW, &t);
    }
  }
  ~SerialModemLine() override { Close(); }
  bool Set(bool on, std::string& error) override {
    if (fd_ < 0) {
      error = "the port is closed";
      return false;
    }
    int bits = bit_;
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) return true;
    error = std::strerror(errno);
    return false;
  }
  void Close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  int bit_;
};

class LinePtt final : public Ptt {
 public:
  LinePtt(std::unique_ptr<ModemLine> line, std::string name, Log log)
      : line_(std::move(line)), name_(std::move(name)), log_(std::move(log)) {}
  ~LinePtt() override {
    Set(false);
    line_->Close();
  }
  bool Set(bool on) override {
    std::string error;
    if (!line_->Set(on, error)) {
      log_(std::string("PTT ") + OnOff(on) + " refused: " + name_ + ": " + error);
      return false;
    }
    if (on != on_) log_(std::string("PTT ") + OnOff(on) + " (" + name_ + ")");
    on_ = on;
    return true;
  }
  void GiveUp() override {
    log_("PTT: closing " + name_ + " to drop the line");
    line_->Close();
  }

 private:
  std::unique_ptr<ModemLine> line_;
  std::string name_;
  Log log_;
  bool on_ = false;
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
    if (e != RIG_OK) {
      log_(std::string("PTT ") + OnOff(on) + " refused: " + name_ + ": " + rigerror2(e));
      return false;
    }
    if (on != on_) log_(std::string("PTT ") + OnOff(on) + " (" + name_ + ")");
    on_ = on;
    return true;
  }

 private:
  RIG* rig_;
  std::string name_;
  Log log_;
  bool on_ = false;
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
  return std::make_unique<HamlibPtt>(rig, std::move(name), std::move(log));
}

}  // namespace

std::unique_ptr<Ptt> MakeLinePtt(std::unique_ptr<ModemLine> line, std::string name, Log log) {
  return std::make_unique<LinePtt>(std::move(line), std::move(name), std::move(log));
}

std::unique_ptr<Ptt> MakePtt(const PttOptions& options, Log log, std::string& error) {
  const std::string& kind = options.kind;
  std::unique_ptr<Ptt> ptt;
  if (kind.empty() || kind == "none") return std::make_unique<NoPtt>();
  if (kind.rfind("rts:", 0) == 0 || kind.rfind("dtr:", 0) == 0) {
    const std::string path = kind.substr(4);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      error = path + ": " + std::strerror(errno);
      return nullptr;
    }
    const bool rts = kind[0] == 'r';
    ptt = MakeLinePtt(std::make_unique<SerialModemLine>(fd, rts ? TIOCM_RTS : TIOCM_DTR),
                      (rts ? "RTS of " : "DTR of ") + path, std::move(log));
  } else if (kind == "cat") {
    if (options.rig_model <= 0 || options.rig_port.empty()) {
      error = "--ptt cat needs --rig MODEL and --rig-port PATH";
      return nullptr;
    }
    ptt = OpenHamlib(options.rig_model, options.rig_port, options.rig_speed,
                     "rig " + std::to_string(options.rig_model) + " on " + options.rig_port, std::move(log), error);
  } else if (kind.rfind("rigctld:", 0) == 0) {
    const std::string address = kind.substr(8);
    ptt = OpenHamlib(RIG_MODEL_NETRIGCTL, address, 0, "rigctld at " + address, std::move(log), error);
  } else {
    error = "unknown PTT \"" + kind + "\" (none, rts:PATH, dtr:PATH, cat, rigctld:HOST:PORT)";
  }
  if (ptt) ptt->Set(false);
  return ptt;
}

}  // namespace korva::radio

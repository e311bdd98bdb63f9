#include "cli/converter_port.h"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include "converter/converter_control.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "converter/settings.h"
#include "platform/profile.h"
#include "sstv/mode_timing.h"

namespace korva::cli {

namespace {

constexpr int kTickMs = 50;

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) { g_stop = 1; }

}  // namespace

int TakeMode(Arguments& arguments, ModeChoice choice) {
  const std::optional<int> mode = TakeOptionalMode(arguments, choice);
  if (!mode) throw UsageError("--mode is required");
  return *mode;
}

std::optional<int> TakeOptionalMode(Arguments& arguments, ModeChoice choice) {
  const auto name = arguments.TakeValue("mode");
  if (!name) return std::nullopt;
  const int mode = sstv::ModeOfShortName(*name);
  constexpr const char* kBoxModes = "M1 M2 S1 S2 DX W120 W180 BW8 BW16 BW32 BW64";
  if (choice == ModeChoice::Box) {
    if (sstv::IsBoxMode(mode)) return mode;
    if (mode >= 0) throw UsageError("the converter box has no mode \"" + *name + "\" (" + kBoxModes + ")");
    throw UsageError("unknown mode \"" + *name + "\" (" + kBoxModes + ")");
  }
  if (mode >= 0) return mode;
  throw UsageError("unknown mode \"" + *name + "\" (" + kBoxModes + " R36 R72 PD50 PD90 PD120 PD160 PD180 PD240 PD290)");
}

std::string TakePortName(Arguments& arguments) {
  const auto port = arguments.TakeValue("port");
  const auto device = arguments.TakeValue("device");
  if (port && device) throw UsageError("give --port or --device, not both");
  if (device) return *device;
  if (port) {
    if (port->size() != 4 || port->compare(0, 3, "COM") != 0 || (*port)[3] < '1' || (*port)[3] > '9') {
      throw UsageError("--port must be COM1 to COM9");
    }
    return *port;
  }
  const int digit = GetProfileInt(kStartSection, "COM", 0) & 0xFF;
  if (digit == 0) throw UsageError("no port chosen yet: give --port COMn or --device PATH");
  return std::string("COM") + static_cast<char>(digit);
}

bool OpenConverterPort(const std::string& name) {
  if (!ComPort.Open(name)) {
    std::fprintf(stderr, "korva: cannot open %s: %s\n", SerialDevicePath(name).c_str(), std::strerror(errno));
    return false;
  }
  if (!ConfigureComPort()) {
    std::fprintf(stderr, "korva: cannot set up %s for the converter\n", ComPort.DevicePath().c_str());
    ComPort.Close();
    return false;
  }
  return true;
}

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return g_stop != 0; }

void ProgressLine::Show(const std::string& text) {
  if (text == shown_) return;
  std::fprintf(stderr, "\r%s", text.c_str());
  if (text.size() < shown_.size()) std::fprintf(stderr, "%*s", static_cast<int>(shown_.size() - text.size()), "");
  std::fflush(stderr);
  shown_ = text;
}

void ProgressLine::Finish() {
  if (shown_.empty()) return;
  std::fprintf(stderr, "\n");
  shown_.clear();
}

void Tick() { std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs)); }

}  // namespace korva::cli

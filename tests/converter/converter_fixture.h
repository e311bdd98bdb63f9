// A converter control wired to a pseudo-terminal as COM2, a scratch profile
// and scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "converter/converter_control.h"
#include "platform/message_box.h"
#include "platform/pseudo_terminal.h"

namespace korva::test {

using Bytes = std::vector<std::uint8_t>;

// Everything the master side has received within `wait_ms` of quiet.
Bytes DrainMaster(int fd, int wait_ms = 150);

class ScriptedPortDialog : public PortDialog {
 public:
  int DoModal(PortDialogFields& fields) override;
  std::vector<PortDialogFields> shown;      // the fields as each showing found them
  std::function<int(PortDialogFields&)> answer = [](PortDialogFields&) { return IDOK; };
};

class ScriptedSlantDialog : public SlantDialog {
 public:
  int DoModal(std::array<int, kSlantCount>& values) override;
  std::function<int(std::array<int, kSlantCount>&)> answer = [](std::array<int, kSlantCount>&) { return IDOK; };
  int shown = 0;
};

class ConverterFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // "COM" = "2" in the profile, so no dialog on opening.
  void ChoosePort2();
  Bytes Received() { return DrainMaster(pty_.master()); }

  std::filesystem::path dir_;
  PseudoTerminal pty_;
  ConverterControl control_;
  ScriptedPortDialog port_dialog_;
  ScriptedSlantDialog slant_dialog_;
  MessageBoxRecorder boxes_;
};

}  // namespace korva::test

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "converter/modes.h"
#include "converter/process_values.h"
#include "converter_fixture.h"
#include "platform/profile.h"
#include "platform/serial_port.h"

namespace korva::test {
namespace {

const Bytes kRxStart = {0, 0, 0, 0, 0xFF, 0x01};
const Bytes kRxStop = {0, 0, 0, 0, 0xFF, 0x0F};

Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes r = a;
  r.insert(r.end(), b.begin(), b.end());
  return r;
}

Bytes M1Block() {
  const ModeBlock b = BuildModeBlock(kModeM1, 64508);
  return Bytes(b.begin(), b.end());
}

std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using ConverterControlTest = ConverterFixture;

TEST_F(ConverterControlTest, FirstStartAsksForThePortThenSwitchesReceptionOnAndSelectsM1) {
  std::vector<std::string> steps;
  StartupHooks hooks;
  hooks.register_document_types = [&] { steps.push_back("types"); };
  hooks.create_main_frame = [&] {
    steps.push_back("frame");
    return true;
  };
  hooks.process_shell_command = [&] {
    steps.push_back("shell");
    return true;
  };
  hooks.show_tip_of_the_day = [&] { steps.push_back("tip"); };
  port_dialog_.answer = [&](PortDialogFields&) {
    steps.push_back("port dialog");
    return IDCANCEL;  // whatever the answer, its port is taken
  };
  ReceiveOn = 1;
  RestartAllowed = 0;

  ASSERT_TRUE(control_.InitInstance(hooks));
  EXPECT_EQ(steps, (std::vector<std::string>{"types", "frame", "shell", "tip", "port dialog"}));
  ASSERT_EQ(port_dialog_.shown.size(), 1u);
  EXPECT_EQ(port_dialog_.shown[0].port, 1);       // COM 2 preselected
  EXPECT_EQ(port_dialog_.shown[0].eprom_set, 1);  // "EProm" default
  EXPECT_EQ(port_dialog_.shown[0].converter_type, -1);
  EXPECT_EQ(port_dialog_.shown[0].min_lines, 0);
  EXPECT_EQ(Received(), Concat(kRxStart, M1Block()));
  EXPECT_EQ(ReceiveOn, 1);
  EXPECT_EQ(RestartAllowed, 1);
  EXPECT_EQ(RaiseReceiveWindow, 1);
  EXPECT_EQ(control_.current_mode, kModeM1);
  EXPECT_EQ(LineBytes, 1025);
  EXPECT_EQ(MinLines, 180);
  EXPECT_EQ(CallSign, "*****");
  EXPECT_EQ(DriveLetter, "C");
  EXPECT_EQ(control_.settings.window_width, 400);
  EXPECT_EQ(control_.settings.text_font.face_name, "Times New Roman");
  EXPECT_EQ(control_.settings.text_font.height, -27);
  EXPECT_EQ(control_.settings.call_font.weight, 700);
  EXPECT_EQ(GetProfileInt("Start", "COM", 0), '2');
  EXPECT_TRUE(boxes_.texts().empty());

  control_.slant[0] = 64600;
  EXPECT_EQ(control_.ExitInstance(), 0);
  EXPECT_EQ(ReceiveOn, 0);
  EXPECT_FALSE(ComPort.IsOpen());
  const std::string text = FileText(dir_ / "KORVA32.ini");
  const char* order[] = {"COM=",       "Convert=",   "Fenster=",    "FensterTx=", "M1=64600",  "M2=",
                         "S1=",        "S2=",        "DX=",         "120=",       "180=",      "EProm=1",
                         "FontColor=", "Font=Times New Roman", "FontHeight=-27", "FontForm=700", "Rufzeichen=*****",
                         "CallHeight=36", "CallSchatten=65535", "CallFarbe=255", "CallPosX=10", "CallPosY=250",
                         "SC3=0"};
  std::size_t at = 0;
  for (const char* key : order) {
    const std::size_t found = text.find(std::string("\n") + key, at);
    ASSERT_NE(found, std::string::npos) << key << " in\n" << text;
    at = found;
  }
}

TEST_F(ConverterControlTest, StartUpEndsWhenTheMainFrameCannotBeMade) {
  StartupHooks hooks;
  hooks.create_main_frame = [] { return false; };
  EXPECT_FALSE(control_.InitInstance(hooks));
  EXPECT_FALSE(ComPort.IsOpen());
  EXPECT_TRUE(port_dialog_.shown.empty());
}

TEST_F(ConverterControlTest, MissingOrBusyPortGetsASecondChanceInTheDialog) {
  ChoosePort2();
  ::setenv("KORVA_COM2", (dir_ / "no-such-device").c_str(), 1);
  ::setenv("KORVA_COM3", (dir_ / "no-such-device-either").c_str(), 1);
  port_dialog_.answer = [](PortDialogFields& f) {
    f.port = 2;
    return IDOK;
  };
  EXPECT_FALSE(control_.OpenComPort());
  EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"COM Open Error!", "COM Open Error!"}));
  ASSERT_EQ(port_dialog_.shown.size(), 1u);
  EXPECT_EQ(port_dialog_.shown[0].port, -1);  // not shown before: no selections
  EXPECT_EQ(port_dialog_.shown[0].min_lines, 0);

  // Busy COM2, free COM3: the second try opens COM3 and stores it.
  boxes_.clear();
  SerialPort holder;
  ASSERT_TRUE(holder.Open(pty_.slave_path()));
  ::setenv("KORVA_COM2", pty_.slave_path().c_str(), 1);
  PseudoTerminal other;
  ASSERT_TRUE(other.Open());
  ::setenv("KORVA_COM3", other.slave_path().c_str(), 1);
  EXPECT_TRUE(control_.OpenComPort());
  EXPECT_EQ(boxes_.texts(), std::vector<std::string>{"COM Open Error!"});
  EXPECT_EQ(GetProfileInt("Start", "COM", 0), '3');
  EXPECT_EQ(ComPort.DevicePath(), other.slave_path());

  // Dialog closed without OK: the failed port goes on and its queues fail.
  ComPort.Close();
  boxes_.clear();
  ::setenv("KORVA_COM3", (dir_ / "gone").c_str(), 1);
  port_dialog_.answer = [](PortDialogFields&) { return IDCANCEL; };
  EXPECT_FALSE(control_.OpenComPort());
  EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"COM Open Error!", "COM Buffer Error!"}));
}

TEST_F(ConverterControlTest, OpenedPortHasTheConverterLineAndTimeouts) {
  ChoosePort2();
  ASSERT_TRUE(control_.OpenComPort());
  DCB dcb;
  ASSERT_TRUE(ComPort.GetCommState(dcb));
  EXPECT_EQ(dcb.BaudRate, 57600u);
  EXPECT_EQ(dcb.fDtrControl, DTR_CONTROL_DISABLE);
  EXPECT_EQ(dcb.fRtsControl, RTS_CONTROL_ENABLE);
  EXPECT_EQ(dcb.XonLim, 16384);
  EXPECT_EQ(dcb.XoffLim, 4096);
  COMMTIMEOUTS t;
  ASSERT_TRUE(ComPort.GetCommTimeouts(t));
  EXPECT_EQ(t.ReadIntervalTimeout, 500u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 2000u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
  EXPECT_TRUE(port_dialog_.shown.empty());
}

TEST_F(ConverterControlTest, ReceiveCommandSendsStartAndStop) {
  ChoosePort2();
  ASSERT_TRUE(control_.OpenComPort());
  control_.OnReceive();
  EXPECT_EQ(ReceiveOn, 1);
  EXPECT_TRUE(control_.ReceiveChecked());
  EXPECT_EQ(Received(), kRxStart);
  control_.OnReceive();
  EXPECT_EQ(ReceiveOn, 0);
  EXPECT_EQ(Received(), kRxStop);
  EXPECT_EQ(ReceivingView.load(), nullptr);
  SendOn = 1;
  EXPECT_FALSE(control_.ReceiveEnabled());
  SendRunning = 1;
  EXPECT_FALSE(control_.ModeEnabled());
  EXPECT_FALSE(control_.CloseDocumentEnabled());
}

TEST_F(ConverterControlTest, VanishedConverterReportsWriteErrorsAndTheStateChangesAllTheSame) {
  ChoosePort2();
  ASSERT_TRUE(control_.OpenComPort());
  pty_.CloseMaster();
  control_.OnMode(6);
  control_.OnReceive();
  EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"COM Write ERROR", "COM Write ERROR"}));
  EXPECT_EQ(control_.current_mode, 6);
  EXPECT_EQ(FirstComponent, 2);
  EXPECT_EQ(ReceiveOn, 1);
}

TEST_F(ConverterControlTest, PortDialogReopensThePortAndRestoresReceptionWithoutSendingAnything) {
  ChoosePort2();
  WriteProfileInt("Start", "M1", 64400);
  ASSERT_TRUE(control_.OpenComPort());
  EXPECT_EQ(control_.slant[0], 64400);
  control_.slant[0] = 64600;  // changed but not yet stored
  ReceiveOn = 1;
  EPromSet = 1;
  ConverterType = 0;
  port_dialog_.answer = [](PortDialogFields& f) {
    f.eprom_set = 0;
    f.converter_type = 1;
    f.min_lines = 200;
    return IDOK;
  };
  control_.OnComPort();
  ASSERT_EQ(port_dialog_.shown.size(), 1u);
  EXPECT_EQ(port_dialog_.shown[0].port, 1);
  EXPECT_EQ(port_dialog_.shown[0].eprom_set, 1);
  EXPECT_EQ(port_dialog_.shown[0].converter_type, 0);
  EXPECT_EQ(port_dialog_.shown[0].min_lines, 180);  // missing key: 180
  EXPECT_EQ(EPromSet, 0);
  EXPECT_EQ(ConverterType, 1);
  EXPECT_EQ(MinLines, 200);
  EXPECT_EQ(GetProfileInt("Start", "Min. Bild", 0), 200);
  EXPECT_EQ(GetProfileInt("Start", "COM", 0), '2');
  EXPECT_EQ(ReceiveOn, 1);
  EXPECT_TRUE(ComPort.IsOpen());
  EXPECT_EQ(control_.slant[0], 64400);  // back to the stored value
  EXPECT_TRUE(Received().empty());

  // OK without a port keeps the stored one.
  port_dialog_.answer = [](PortDialogFields& f) {
    f.port = -1;
    return IDOK;
  };
  control_.OnComPort();
  EXPECT_EQ(GetProfileInt("Start", "COM", 0), '2');
  EXPECT_TRUE(ComPort.IsOpen());
}

TEST_F(ConverterControlTest, AbsurdProfileValuesAreUsedAsTheyCome) {
  WriteProfileInt("Start", "COM", 0x100 + '2');  // low byte "2"
  WriteProfileInt("Start", "M1", 70000);          // truncated to 16 bits
  WriteProfileInt("Start", "Min. Bild", -5);
  WriteProfileString("Start", "EProm", "lots");
  WriteProfileString("Start", "Font", std::string(80, 'x').c_str());
  StartupHooks hooks;
  ASSERT_TRUE(control_.InitInstance(hooks));
  EXPECT_EQ(control_.slant[0], 70000 - 65536);
  EXPECT_EQ(MinLines, -5);
  EXPECT_EQ(EPromSet, 0);
  EXPECT_EQ(control_.settings.text_font.face_name.size(), 31u);
  const Bytes sent = Received();
  ASSERT_EQ(sent.size(), 6 + kModeBlockSize);
  EXPECT_EQ(sent[6 + 18], 0x11);
  EXPECT_EQ(sent[6 + 19], 0x70);

  ComPort.Close();
  WriteProfileInt("Start", "COM", '9');  // no such port mapped: a failed open
  ::setenv("KORVA_COM9", (dir_ / "none").c_str(), 1);
  port_dialog_.answer = [](PortDialogFields& f) {
    f.port = -1;  // OK with nothing selected
    return IDOK;
  };
  EXPECT_FALSE(control_.OpenComPort());
  ::unsetenv("KORVA_COM9");
}

}  // namespace
}  // namespace korva::test

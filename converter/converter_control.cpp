#include "converter/converter_control.h"

#include <string>

#include "converter/converter_link.h"
#include "converter/process_values.h"
#include "converter/picture_feed.h"
#include "converter/receive_handover.h"
#include "platform/message_box.h"
#include "platform/profile.h"

namespace korva {

namespace {

constexpr DWORD kInputQueue = 65536;
constexpr DWORD kOutputQueue = 2048;
constexpr DWORD kReadIntervalMs = 500;
constexpr DWORD kReadTotalConstantMs = 2000;
constexpr int kDefaultPortIndex = 1;  // COM2 is preselected on a first start

void ShowMessage(const char* text) { MessageBox(nullptr, text, kAppCaption, MB_OK); }

int StoredPortDigit() { return GetProfileInt(kStartSection, "COM", 0) & 0xFF; }

std::string PortName(int digit) { return std::string("COM") + static_cast<char>(digit); }

// A dialog answer without one of the four ports keeps the port as it was.
bool IsPortIndex(int index) { return index >= 0 && index < 4; }

// The converter's line: 57600 8N1, raw, DTR off and RTS on, no flow control.
void ConverterLineSettings(DCB& dcb) {
  dcb.BaudRate = 57600;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = 1;
  dcb.fParity = 0;
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDsrSensitivity = 0;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fOutX = 0;
  dcb.fInX = 0;
  dcb.fTXContinueOnXoff = 0;
  dcb.fErrorChar = 0;
  dcb.fNull = 0;
  dcb.fAbortOnError = 0;
  dcb.XonLim = 16384;
  dcb.XoffLim = 4096;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  dcb.ErrorChar = 0;
  dcb.EofChar = 0;
  dcb.EvtChar = 0;
}

}  // namespace

ConverterControl::ConverterControl() = default;

int ConverterControl::RunPortDialog(PortDialogFields& fields) {
  return port_dialog_ ? port_dialog_->DoModal(fields) : -1;
}

BOOL ConverterControl::InitInstance(const StartupHooks& hooks) {
  DriveLetter.assign(1, 'C');  // the start drive
  ResetProcessValues();
  ReadStartSettings(settings);
  auto run = [](const std::function<void()>& step) {
    if (step) step();
  };
  run(hooks.parse_command_line);
  run(hooks.init_framework);
  run(hooks.register_document_types);
  if (hooks.create_main_frame && !hooks.create_main_frame()) return FALSE;
  run(hooks.enable_shell);
  if (hooks.process_shell_command && !hooks.process_shell_command()) return FALSE;
  run(hooks.show_main_window);
  run(hooks.show_tip_of_the_day);
  const bool converter_there = !hooks.start_converter || hooks.start_converter();
  HoldCommands(!converter_there);
  if (converter_there && !OpenComPort()) return FALSE;
  OnReceive();
  OnMode(kModeM1);
  return TRUE;
}

int ConverterControl::ExitInstance() {
  WriteExitSettings(settings, slant);
  SendOn = 0;
  ReceiveOn = 0;
  for (int i = 0; i < 3; ++i) ComPort.PurgeComm(kPurgeAll);
  WaitUntilClear(ReceiveRunning);
  for (int i = 0; i < 3; ++i) ComPort.PurgeComm(kPurgeAll);
  WaitUntilClear(SendRunning);
  ComPort.Close();
  return 0;
}

BOOL ConverterControl::OpenComPort() {
  DropReceiveHandover();  // what came over the old port is not continued
  DropPictureFeed();
  PortDialogFields fields;
  ReadPortSettings(settings, slant);
  int digit = StoredPortDigit();
  if (digit == 0) {
    fields.port = kDefaultPortIndex;
    fields.eprom_set = EPromSet;
    RunPortDialog(fields);
    digit = '1' + (IsPortIndex(fields.port) ? fields.port : kDefaultPortIndex);
    EPromSet = fields.eprom_set;
  }
  if (!ComPort.Open(PortName(digit))) {
    ShowMessage("COM Open Error!");
    if (RunPortDialog(fields) == IDOK && IsPortIndex(fields.port)) {
      digit = '1' + fields.port;
      if (!ComPort.Open(PortName(digit))) {
        ShowMessage("COM Open Error!");
        return FALSE;
      }
    }
  }
  WriteProfileInt(kStartSection, "COM", digit);
  return ConfigureComPort();
}

BOOL ConfigureComPort() {
  if (!ComPort.SetupComm(kInputQueue, kOutputQueue)) {
    ShowMessage("COM Buffer Error!");
    return FALSE;
  }
  DCB dcb;
  if (!ComPort.GetCommState(dcb)) return FALSE;
  ConverterLineSettings(dcb);
  if (!ComPort.SetCommState(dcb)) return FALSE;
  COMMTIMEOUTS timeouts;
  if (ComPort.GetCommTimeouts(timeouts)) {
    timeouts.ReadIntervalTimeout = kReadIntervalMs;
    timeouts.ReadTotalTimeoutConstant = kReadTotalConstantMs;
    ComPort.SetCommTimeouts(timeouts);
  }
  return ComPort.SetCommMask(0) ? TRUE : FALSE;
}

void ConverterControl::OnComPort() {
  SavedReceiveOn = ReceiveOn.load();
  ReceiveOn = 0;
  WaitUntilClear(ReceiveRunning, kPurgeAll);

  PortDialogFields fields;
  fields.port = StoredPortDigit() - '1';
  fields.eprom_set = EPromSet;
  fields.converter_type = ConverterType;
  int min_lines = ReadMinPictureLines();
  if (min_lines == 0) min_lines = 180;
  MinLines = min_lines;
  fields.min_lines = min_lines;
  if (RunPortDialog(fields) == IDOK) {
    EPromSet = fields.eprom_set;
    ConverterType = fields.converter_type;
    MinLines = fields.min_lines;
    if (IsPortIndex(fields.port)) WriteProfileInt(kStartSection, "COM", '1' + fields.port);
    WriteProfileInt(kStartSection, "Min. Bild", fields.min_lines);
  }
  ComPort.Close();
  if (OpenComPort()) ReceiveOn = SavedReceiveOn.load();
}

BOOL ConverterControl::ReconnectConverter(const std::function<bool()>& replace) {
  SendOn = 0;
  WaitUntilClear(SendRunning, kPurgeAll);  // the transmission's end restores ReceiveOn
  const int receiving = ReceiveOn.load();
  ReceiveOn = 0;
  WaitUntilClear(ReceiveRunning, kPurgeAll);
  DropReceiveHandover();
  DropPictureFeed();
  ComPort.Close();
  const bool there = replace() && OpenComPort();
  HoldCommands(!there);
  // As the RX command switches reception on: the next picture opens a window.
  if (there && receiving) WriteCommandBlock(kReceiveStartBlock);
  if (receiving) ReceivingView = nullptr;
  ReceiveOn = receiving;
  if (there) OnMode(current_mode);
  return there ? TRUE : FALSE;
}

void ConverterControl::OnReceive() {
  ReceiveOn = ReceiveOn.load() ? 0 : 1;
  if (ReceiveOn) {
    WriteCommandBlock(kReceiveStartBlock);
    ReceivingView = nullptr;
    return;
  }
  ComPort.PurgeComm(kPurgeAll);
  WriteCommandBlock(kReceiveStopBlock);
  for (int i = 0; i < 4; ++i) ComPort.PurgeComm(kPurgeAll);
  WaitUntilClear(ReceiveRunning);
  DropReceiveHandover();
  DropPictureFeed();
  ReceivingFrame = nullptr;
  ReceivingView = nullptr;
}

void ConverterControl::OnMode(int index) {
  if ((index < 0 || index >= kModeCount) && !OtherModeExists(index)) return;
  const int mode = BlockOf(index);
  current_mode = index;
  SelectedMode = mode;
  const int slot = SlantIndexOfMode(mode);
  const ModeBlock block = BuildModeBlock(mode, slot >= 0 ? slant[slot] : 0);
  ComPort.PurgeComm(kPurgeForCommand);
  SetModeParameters(kModes[mode].params);
  WriteCommandBlock(block);
  ModeSelected(index, mode);
}

bool ConverterControl::OnModeCommand(int command) {
  const int index = ModeIndexOfCommand(command);
  if (index < 0) return false;
  OnMode(index);
  return true;
}

void ConverterControl::OnSlant() {
  std::array<int, kSlantCount> values;
  for (int i = 0; i < kSlantCount; ++i) values[i] = slant[i];
  if (slant_dialog_ && slant_dialog_->DoModal(values) == IDOK) {
    for (int i = 0; i < kSlantCount; ++i) slant[i] = static_cast<std::uint16_t>(values[i]);
  }
  if (IsColourMode(BlockOf(current_mode))) OnMode(current_mode);
}

bool ConverterControl::ReceiveChecked() const { return ReceiveOn == 1; }
bool ConverterControl::ReceiveEnabled() const { return SendOn == 0; }
bool ConverterControl::ModeEnabled() const { return SendRunning == 0; }
bool ConverterControl::CloseDocumentEnabled() const { return ReceiveRunning == 0 && SendRunning == 0; }

}  // namespace korva

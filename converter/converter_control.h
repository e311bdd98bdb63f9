// Converter control as the application object runs it: start-up and
// shutdown, opening the port (with the port dialog), the RX and mode
// commands, and the slant dialog's effect. The program's windows supply the
// dialogs and the window steps of start-up; everything else is here.
#pragma once

#include <functional>
#include <span>

#include "converter/modes.h"
#include "converter/settings.h"
#include "converter/slant.h"
#include "platform/types.h"

namespace korva {

// The port dialog's fields; -1 leaves a radio group without a selection.
struct PortDialogFields {
  int port = -1;            // 0..3 for COM1..COM4
  int eprom_set = -1;       // 0 = "EProm A", 1 = "EProm B"
  int converter_type = -1;  // 0 = "TQ-Konverter", 1 = "SC3"
  int min_lines = 0;        // "Min. Bildzeilen(180):"
};
inline constexpr int kMinLinesLowest = 1;  // the dialog accepts OK only inside this range
inline constexpr int kMinLinesHighest = 254;

// Shows the port dialog modally on the fields; answers IDOK, IDCANCEL or -1
// when it cannot be shown (then the fields stay as they were).
class PortDialog {
 public:
  virtual ~PortDialog() = default;
  virtual int DoModal(PortDialogFields& fields) = 0;
};

// Shows the slant dialog on the seven values (order of kSlantSettings);
// IDOK only when each lies inside its range.
class SlantDialog {
 public:
  virtual ~SlantDialog() = default;
  virtual int DoModal(std::array<int, kSlantCount>& values) = 0;
};

// The window steps of start-up, filled in by the program's windows. An empty
// step is skipped; the two that may fail end start-up when they answer false.
struct StartupHooks {
  std::function<void()> parse_command_line;        // splash flag to the splash screen
  std::function<void()> init_framework;            // profile settings, recent-file list of 12
  std::function<void()> register_document_types;
  std::function<bool()> create_main_frame;
  std::function<void()> enable_shell;              // dropped files, shell file types
  std::function<bool()> process_shell_command;     // "nothing": no document is opened
  std::function<void()> show_main_window;          // maximized
  std::function<void()> show_tip_of_the_day;
  // The program's own converter, started where the profile asks for it;
  // false when it should run and does not: the port then stays closed and
  // the converter commands wait for it.
  std::function<bool()> start_converter;
};

// Sets up the open ComPort for the converter: queues, line settings,
// read time-outs, no events. Shows "COM Buffer Error!" when the queues
// cannot be set; other failures are silent. FALSE when the port is unusable.
BOOL ConfigureComPort();

class ConverterControl {
 public:
  ConverterControl();
  virtual ~ConverterControl() = default;

  // The mode selected: an index into kModes, or one of the modes beyond the
  // box's that only the program's own converter has (OtherModeExists).
  int current_mode = 0;
  SlantValues slant = DefaultSlantValues();
  Settings settings;

  // Dialogs; without one a dialog counts as "cannot be shown".
  void SetPortDialog(PortDialog* dialog) { port_dialog_ = dialog; }
  void SetSlantDialog(SlantDialog* dialog) { slant_dialog_ = dialog; }

  // Start-up: process values, settings, window steps, port, RX on, mode M1.
  // False when the program is to end.
  BOOL InitInstance(const StartupHooks& hooks = {});
  // Shutdown after the main frame has stopped the converter: writes the
  // settings, stops both threads, closes the port. Returns the exit code 0.
  int ExitInstance();

  // Opens and configures ComPort, asking for the port on first use.
  BOOL OpenComPort();
  // Command 130: the port dialog, then the port opened again.
  void OnComPort();
  // Command 32773: reception on or off.
  void OnReceive();
  // A mode command by mode index (0..10, or a mode beyond the box's that
  // exists); other indices are ignored. A mode beyond the box's sends M1's
  // block, whose layout carries its lines both ways; ModeSelected then
  // tells the converter the mode itself.
  void OnMode(int index);
  // A mode command by command id; false when the id is not a mode command.
  bool OnModeCommand(int command);
  // Command 32801: the slant dialog, then the current colour mode sent again.
  void OnSlant();
  // The converter behind the port is replaced (the program's own converter
  // started again, or a box instead): both transfers stop, the port is
  // closed, `replace` runs, and when it answers true the port is opened
  // again and the new converter is told reception and mode as the program
  // has them. False when the port stays closed.
  BOOL ReconnectConverter(const std::function<bool()>& replace);

  // The box mode whose block a mode sends.
  static int BlockOf(int index) { return index >= 0 && index < kModeCount ? index : kModeM1; }

  // State handlers.
  bool ReceiveChecked() const;
  bool ReceiveEnabled() const;
  bool ModeChecked(int index) const { return current_mode == index; }
  bool ModeEnabled() const;
  bool SlantEnabled() const { return ModeEnabled(); }
  bool CloseDocumentEnabled() const;

 protected:
  // Whether mode `index` beyond the box's eleven exists; none by default.
  virtual bool OtherModeExists(int /*index*/) const { return false; }
  // After each mode command: the mode selected and the box mode whose block
  // went for it. A box knows only the block; nothing by default.
  virtual void ModeSelected(int /*index*/, int /*block*/) {}

 private:
  int RunPortDialog(PortDialogFields& fields);

  PortDialog* port_dialog_ = nullptr;
  SlantDialog* slant_dialog_ = nullptr;
};

}  // namespace korva

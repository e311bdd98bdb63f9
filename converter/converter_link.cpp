#include "converter/converter_link.h"

#include <chrono>
#include <thread>

#include "converter/modes.h"
#include "converter/process_values.h"
#include "platform/message_box.h"

namespace korva {

bool WriteToConverter(std::span<const std::uint8_t> block) {
  DWORD written = 0;
  return ComPort.WriteFile(block.data(), static_cast<DWORD>(block.size()), &written) && written == block.size();
}

namespace {
std::atomic<bool> g_commands_held{false};
}  // namespace

void HoldCommands(bool hold) { g_commands_held = hold; }

bool OwnConverterLink() { return g_commands_held || HasOwnConverterPort(); }

void WriteCommandBlock(std::span<const std::uint8_t> block) {
  if (g_commands_held) return;
  if (!WriteToConverter(block)) MessageBox(nullptr, "COM Write ERROR", kAppCaption, MB_OK);
}

void SendClosingBytes() {
  ComPort.TransmitCommChar(static_cast<char>(kClosingBytes[0]));
  std::this_thread::sleep_for(std::chrono::milliseconds(kClosingGapMs));
  ComPort.TransmitCommChar(static_cast<char>(kClosingBytes[1]));
}

void WaitUntilClear(const std::atomic<int>& flag, DWORD purge) {
  while (flag.load() != 0) {
    if (purge) ComPort.PurgeComm(purge);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace korva

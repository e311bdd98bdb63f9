// korva send FRAME.bmp --mode MODE [--port COMn|--device PATH] [--sc3] [--eprom A|B]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "cli/commands.h"
#include "cli/converter_port.h"
#include "converter/converter_control.h"
#include "converter/converter_link.h"
#include "converter/process_values.h"
#include "korva/dib.h"
#include "picture/import.h"
#include "picture/picture.h"
#include "platform/global_memory.h"
#include "transfer/transfer_view.h"
#include "transfer/transmit_conversion.h"

namespace korva::cli {

namespace {

// The picture window of the program, without a window: it keeps the last
// line sent and the title the thread gives it.
class SendView final : public TransferView {
 public:
  CPicture& Picture() override { return picture_; }
  CChildFrame* Frame() override { return nullptr; }
  void SetDocumentTitle(const std::string& title) override {
    std::lock_guard lock(mutex_);
    title_ = title;
  }
  void LineStored(int) override {}
  void ProgressMark(int line) override { line_ = line; }
  void ActivateFrame(CChildFrame*, ShowCommand) override {}

  std::string Title() const {
    std::lock_guard lock(mutex_);
    return title_;
  }
  int LastLine() const { return line_; }
  // Waits for the thread once the picture is no longer busy.
  void Finish() { JoinThread(); }

 private:
  CPicture picture_;
  std::atomic<int> line_{0};
  mutable std::mutex mutex_;
  std::string title_;
};

// The frame as the program saves it: 340 x 256 at 24 bits, bottom-up.
bool LoadFrame(const std::string& path, CPicture& picture) {
  GlobalHandle dib(ReadPictureFile(path));
  if (!dib) return false;
  GlobalLockGuard<BITMAPINFOHEADER> header(dib.get());
  const bool frame = header && header.size() >= sizeof(BITMAPINFOHEADER) && header->biWidth == kFrameWidth &&
                     header->biHeight == kFrameHeight && header->biBitCount == 24 && header->biCompression == BI_RGB;
  const BYTE* bits = frame ? GetDIBBits(header.get()) : nullptr;
  const auto* base = reinterpret_cast<const BYTE*>(header.get());
  if (bits == nullptr || bits < base || static_cast<std::size_t>(bits - base) + kFrameBytes > header.size()) {
    std::fprintf(stderr, "korva send: %s is not a 340 x 256 picture at 24 bits (korva frame makes one)\n",
                 path.c_str());
    return false;
  }
  std::memcpy(picture.Pixels(), bits, kFrameBytes);
  return true;
}

}  // namespace

int RunSend(Arguments& arguments) {
  const int mode = TakeMode(arguments);
  const bool sc3 = arguments.TakeFlag("sc3");
  const std::string eprom = arguments.TakeValue("eprom").value_or("B");
  if (eprom != "A" && eprom != "B" && eprom != "a" && eprom != "b") throw UsageError("--eprom must be A or B");
  const std::string port = TakePortName(arguments);
  const std::string path = FullPath(arguments.TakePositionals(1)[0]);

  SendView view;
  if (!LoadFrame(path, view.Picture())) return kFailure;
  if (!OpenConverterPort(port)) return kFailure;
  CatchStopSignals();
  ConverterType = sc3 ? 1 : 0;
  EPromSet = (eprom == "A" || eprom == "a") ? 0 : 1;
  ConverterControl control;
  control.OnMode(mode);
  view.job.baseTitle = std::filesystem::path(path).filename().string();

  view.OnSend();
  ProgressLine progress;
  bool stopped = false;
  while (view.Picture().busy) {
    if (StopRequested() && !stopped) {
      stopped = true;
      view.OnSend();  // switched off: the thread ends after the end block
    }
    // A purge can come just before the thread's next read and be missed;
    // aborting reads again never touches what is being written.
    if (stopped) ComPort.PurgeComm(kAbortReceive);
    progress.Show("line " + std::to_string(view.LastLine() + 1) + " of 256");
    Tick();
  }
  view.Finish();
  progress.Finish();
  // The title carries the TX stamp only when the picture went out.
  const std::string title = view.Title();
  if (!title.empty()) std::fprintf(stderr, "%s\n", title.c_str());
  ComPort.Close();
  if (stopped) return kInterrupted;
  return !title.empty() && view.LastLine() == kStreamLines - 1 ? kSuccess : kFailure;
}

}  // namespace korva::cli

// korva receive --mode MODE [--port COMn|--device PATH] --out DIR [--pictures N] [--archive DIR]
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>

#include "archive/reception_archive.h"
#include "cli/archive_option.h"
#include "cli/commands.h"
#include "cli/converter_port.h"
#include "cli/receive_names.h"
#include "converter/converter_control.h"
#include "converter/process_values.h"
#include "converter/settings.h"
#include "picture/picture.h"
#include "picture/save.h"
#include "transfer/receive_view.h"
#include "transfer/reception.h"
#include "transfer/title_stamps.h"

namespace korva::cli {

namespace {

constexpr int kRestartTicks = 6;  // the main frame's 300 ms timer
constexpr int kDefaultMinLines = 180;

// A receive window of the program, without a window.
class ReceiveWindow final : public CReceiveView {
 public:
  explicit ReceiveWindow(std::string name) { job.baseTitle = std::move(name); }
  ~ReceiveWindow() override { JoinThread(); }

  CPicture& Picture() override { return picture_; }
  CChildFrame* Frame() override { return nullptr; }
  // The title the thread gives at its end is the one Title() makes earlier.
  void SetDocumentTitle(const std::string&) override {}
  void LineStored(int line) override {
    lines_ = line + 1;
    if (line + 1 == MinLines) stamp_ = std::time(nullptr);
    changed_ = true;
    if (line == kFrameHeight - 1) complete_ = true;
  }
  void ProgressMark(int) override {}
  void ActivateFrame(CChildFrame*, ShowCommand) override {}

  const std::string& Name() const { return job.baseTitle; }
  std::string Title() const { return ReceiveTitle(job.baseTitle, stamp_); }
  int Lines() const { return lines_; }
  // The last line has come since this was asked last.
  bool TakeComplete() { return complete_.exchange(false); }
  // Lines have come since the picture was written last.
  bool TakeChanged() { return changed_.exchange(false); }
  bool written = false;

 private:
  CPicture picture_;
  std::atomic<int> lines_{0};
  std::atomic<bool> complete_{false};
  std::atomic<bool> changed_{false};
  std::atomic<std::time_t> stamp_{std::time(nullptr)};
};

}  // namespace

int RunReceive(Arguments& arguments) {
  const int mode = TakeMode(arguments);
  const auto out = arguments.TakeValue("out");
  if (!out) throw UsageError("--out is required");
  // 0: until Ctrl+C.
  const int wanted =
      arguments.TakeNumber("pictures", 1, std::numeric_limits<int>::max(), "--pictures must be a number from 1 on")
          .value_or(0);
  const std::optional<ArchiveSettings> archiving = TakeArchive(arguments);
  const std::string port = TakePortName(arguments);
  arguments.TakePositionals(0);

  std::error_code error;
  std::filesystem::create_directories(*out, error);
  if (error) {
    std::fprintf(stderr, "korva receive: cannot make %s: %s\n", out->c_str(), error.message().c_str());
    return kFailure;
  }
  const int minLines = ReadMinPictureLines();
  MinLines = minLines >= 1 && minLines <= 254 ? minLines : kDefaultMinLines;
  if (!OpenConverterPort(port)) return kFailure;
  CatchStopSignals();
  // Every picture that counts, complete or cut short, also goes to the archive.
  std::unique_ptr<ReceptionArchive> archive;
  if (archiving) {
    archive = std::make_unique<ReceptionArchive>(*archiving, ArchiveMessages("korva receive"));
    archive->SetStation(StationCallSign());
  }

  WindowNames names(FullPath(*out));
  std::unique_ptr<ReceiveWindow> current;
  int saved = 0;
  const auto enough = [&] { return wanted > 0 && saved >= wanted; };
  ProgressLine progress;
  // A window's picture is written as soon as its last line is in, and again
  // when more lines came into it by the time its thread ends: one file a
  // picture, as it ended.
  auto save = [&](ReceiveWindow& window) {
    if (!window.TakeChanged() && window.written) return;
    const std::string file = names.File(window.Name());
    {
      const auto lock = window.Picture().LockFrame();
      if (!SavePicture(window.Picture(), file)) return;
    }
    progress.Finish();
    std::fprintf(stderr, "%s -> %s\n", window.Title().c_str(), file.c_str());
    if (!window.written) ++saved;
    window.written = true;
  };
  // The timer opens a new window when the thread has ended with its picture
  // complete: that picture is written, and the new window takes the next.
  auto open_window = [&] {
    if (current) {
      save(*current);
      current.reset();
    }
    if (enough()) {
      ReceiveRunning = 0;  // no window, no thread
      return;
    }
    current = std::make_unique<ReceiveWindow>(names.Next());
    current->OnFirstPaint();
  };

  ConverterControl control;
  control.OnMode(mode);
  control.OnReceive();  // on
  for (int tick = 0; !StopRequested() && !enough(); ++tick) {
    if (current && current->TakeComplete()) save(*current);
    if (enough()) break;
    if (tick % kRestartTicks == 0) RestartReception(open_window);
    if (current && current->Lines() > 0) {
      progress.Show(current->Name() + ": line " + std::to_string(current->Lines()) + " of 256");
    }
    Tick();
  }
  control.OnReceive();  // off: ends the receive thread
  // A picture cut short by the stop is kept when it is long enough to count;
  // one already written is written again with what came since.
  if (current && (current->written || (RxLine > MinLines && !enough()))) save(*current);
  progress.Finish();
  ComPort.Close();
  return wanted > 0 && saved < wanted ? kInterrupted : kSuccess;
}

}  // namespace korva::cli

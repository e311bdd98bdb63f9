// korva receive --mode MODE [--port COMn|--device PATH] --out DIR [--pictures N] [--archive DIR] [--status PATH]
#include <atomic>
#include <chrono>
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
#include "cli/status_listener.h"
#include "converter/converter_control.h"
#include "converter/fsk_id_messages.h"
#include "converter/process_values.h"
#include "converter/settings.h"
#include "picture/picture.h"
#include "picture/save.h"
#include "sstv/fsk_id.h"
#include "transfer/receive_view.h"
#include "transfer/reception.h"
#include "transfer/sender_picture.h"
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
  std::string Title() const { return ReceiveTitle(job.baseTitle, stamp_, Sender()); }
  int Lines() const { return lines_; }
  // The last line has come since this was asked last.
  bool TakeComplete() { return complete_.exchange(false); }
  // Lines have come since the picture was written last.
  bool TakeChanged() { return changed_.exchange(false); }
  bool written = false;
  std::string file;  // where it was written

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
  const std::optional<std::string> status_path = arguments.TakeValue("status");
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

  // The converter's status channel tells the FSK IDs heard: each names the
  // picture it follows, in its file's name too.
  StatusListener status(status_path.value_or(""));
  const auto id_wait = std::chrono::duration<double>(sstv::FskIdSeconds(sstv::kFskIdMaxTaken) + 1.0);

  WindowNames names(FullPath(*out));
  std::unique_ptr<ReceiveWindow> current;
  int saved = 0;
  const auto enough = [&] { return wanted > 0 && saved >= wanted; };
  ProgressLine progress;
  // A window's picture is written as soon as its last line is in, and again
  // when more lines came into it by the time its thread ends: one file a
  // picture, as it ended.
  // Named after its sender once an FSK ID told it: the file of that name
  // takes the place of the one without.
  auto save = [&](ReceiveWindow& window) {
    const std::string file = names.File(window.Name(), window.Sender());
    if (!window.TakeChanged() && window.written && file == window.file) return;
    {
      const auto lock = window.Picture().LockFrame();
      if (!SavePicture(window.Picture(), file)) return;
    }
    if (!window.file.empty() && window.file != file) std::filesystem::remove(window.file, error);
    window.file = file;
    progress.Finish();
    std::fprintf(stderr, "%s -> %s\n", window.Title().c_str(), file.c_str());
    if (!window.written) ++saved;
    window.written = true;
  };
  // The timer opens a new window when the thread has ended with its picture
  // complete: that picture is written, and the new window takes the next.
  // The last one stays, for the FSK ID after it.
  auto open_window = [&] {
    if (current) save(*current);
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
  std::optional<std::chrono::steady_clock::time_point> all_in;
  for (int tick = 0; !StopRequested(); ++tick) {
    for (const status::Message& message : status.Take()) {
      if (message.kind != status::kCallKind) continue;
      const std::string call = status::HeardCallSignFrom(message).sign;
      const std::uint64_t picture = GiveSender(call);
      if (archive) archive->SetSender(picture, call);
      if (picture != 0 && current && current->written) save(*current);
    }
    if (current && current->TakeComplete()) save(*current);
    if (enough()) {
      // The FSK ID that may follow the last picture has its time first.
      if (!status.connected() || !current || !current->Sender().empty()) break;
      const auto now = std::chrono::steady_clock::now();
      if (!all_in) all_in = now;
      if (now - *all_in > id_wait) break;
      Tick();
      continue;
    }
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

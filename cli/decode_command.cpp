// korva decode IN.wav --out DIR [--mode MODE] [--archive DIR]
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <span>

#include "archive/picture_archive.h"
#include "cli/archive_option.h"
#include "cli/commands.h"
#include "cli/converter_port.h"
#include "cli/receive_names.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "picture/picture.h"
#include "picture/save.h"
#include "sstv/audio_file.h"
#include "sstv/demodulator.h"
#include "sstv/fsk_id.h"
#include "sstv/image.h"
#include "transfer/receive_assembler.h"

namespace korva::cli {

namespace {

// A picture as a PNG file at the size it was sent in, for programs that do
// not read the frame's BMP.
bool SavePng(const sstv::PixelView& picture, const std::string& path) {
  QImage image(picture.width(), picture.height(), QImage::Format_BGR888);
  for (int y = 0; y < picture.height(); ++y) std::memcpy(image.scanLine(y), picture.Row(y), static_cast<std::size_t>(picture.width()) * 3);
  return image.save(QString::fromStdString(path), "PNG");
}

// Each picture in one of the box's modes goes through the program's receive
// assembler, as it would from the converter, into a picture of its own. A
// Robot or PD picture is kept at its own size and stretched smoothly into
// the frame. A picture is written once the FSK ID that may follow it had
// its time: an ID names the picture it follows, or the one still coming in.
class PictureWriter final : public sstv::Demodulator::Listener {
 public:
  PictureWriter(std::string dir, ProgressLine& progress, PictureArchive* archive)
      : names_(std::move(dir)), progress_(progress), archive_(archive) {}

  void PictureStart(int mode, int vis, double at) override {
    Save();
    picture_ = std::make_unique<CPicture>();
    if (sstv::IsBoxMode(mode)) {
      sink_ = std::make_unique<PictureLineSink>(*picture_);
      SetModeParameters(kModes[static_cast<std::size_t>(mode)].params);
      RxLine = 0;
      assembler_ = std::make_unique<ReceiveAssembler>(*sink_);
    } else {
      const sstv::ModeTiming& timing = sstv::TimingOf(mode);
      native_ = sstv::Image(timing.width, timing.height);
      std::fill(native_.bgr.begin(), native_.bgr.end(), kFrameFill);
    }
    name_ = names_.Next();
    mode_ = mode;
    start_ = last_ = at;
    sender_.clear();
    progress_.Finish();
    std::fprintf(stderr, "%s: %s at %.1f s%s\n", name_.c_str(), sstv::TimingOf(mode).name, at,
                 vis < 0 ? " (no VIS)" : vis == mode ? "" : " (VIS overruled)");
  }

  void Line(int line, std::span<const std::uint8_t> samples, double at) override {
    assembler_->Take(samples);
    const BYTE mark = kLineMark;
    assembler_->Take(std::span(&mark, 1));
    last_ = at;
    progress_.Show(name_ + ": line " + std::to_string(line + 1) + " of " +
                   std::to_string(sstv::TimingOf(mode_).lines));
  }

  void Rows(int first_row, int count, std::span<const std::uint8_t> bgr, double at) override {
    std::copy(bgr.begin(), bgr.end(), native_.Row(first_row));
    last_ = at;
    progress_.Show(name_ + ": row " + std::to_string(first_row + count) + " of " + std::to_string(native_.height));
  }

  void PictureEnd(int lines) override {
    progress_.Finish();
    lines_ = lines;
    ended_ = true;
  }

  void Sender(const sstv::ReceivedFskId& id) {
    progress_.Finish();
    if (picture_ && sender_.empty() && id.at > start_) {
      sender_ = id.call;
      std::fprintf(stderr, "%s: from %s (FSK ID at %.1f s)\n", name_.c_str(), id.call.c_str(), id.at);
      if (ended_) Save();
    } else {
      std::fprintf(stderr, "FSK ID %s at %.1f s\n", id.call.c_str(), id.at);
    }
  }

  // The audio has been heard up to `seconds`: a picture whose ID would have
  // come by then is written.
  void HeardUntil(double seconds) {
    if (ended_ && seconds > last_ + sstv::FskIdSeconds(sstv::kFskIdMaxTaken) + 0.5) Save();
  }

  // Writes the picture that has ended, if one waits.
  void Save() {
    if (!ended_) return;
    ended_ = false;
    const std::string bmp = names_.File(name_, sender_);
    const std::string png = bmp.substr(0, bmp.size() - 4) + ".png";
    const std::span<BYTE> frame(picture_->Pixels(), sstv::kFrameBytes);
    const bool box = sstv::IsBoxMode(mode_);
    if (!box) sstv::ScaleIntoFrame(sstv::PixelView::Of(native_), frame);
    if (SavePicture(*picture_, bmp) &&
        SavePng(box ? sstv::PixelView::OfFrame(frame) : sstv::PixelView::Of(native_), png)) {
      ++saved_;
      std::fprintf(stderr, "%s: %d lines -> %s, %s\n", name_.c_str(), lines_, bmp.c_str(), png.c_str());
      if (archive_ != nullptr && box) {
        archive_->Submit(picture_->Pixels(), std::time(nullptr), sstv::ShortNameOf(mode_), StationCallSign(), sender_);
      } else if (archive_ != nullptr) {
        archive_->Submit(native_.bgr.data(), native_.width, native_.height, std::time(nullptr), sstv::ShortNameOf(mode_),
                         StationCallSign(), sender_);
      }
    } else {
      failed_ = true;
    }
    assembler_.reset();
    sink_.reset();
    picture_.reset();
    native_ = {};
  }

  int saved() const { return saved_; }
  bool failed() const { return failed_; }

 private:
  WindowNames names_;
  ProgressLine& progress_;
  PictureArchive* archive_;
  std::unique_ptr<CPicture> picture_;
  std::unique_ptr<PictureLineSink> sink_;
  std::unique_ptr<ReceiveAssembler> assembler_;
  sstv::Image native_;  // a Robot or PD picture
  std::string name_;
  std::string sender_;
  int mode_ = 0;
  int lines_ = 0;
  bool ended_ = false;
  double start_ = 0, last_ = 0;  // seconds into the audio
  int saved_ = 0;
  bool failed_ = false;
};

}  // namespace

int RunDecode(Arguments& arguments) {
  const std::optional<int> mode = TakeOptionalMode(arguments, ModeChoice::Any);
  const auto out = arguments.TakeValue("out");
  if (!out) throw UsageError("--out is required");
  const std::optional<ArchiveSettings> archiving = TakeArchive(arguments);
  const auto paths = arguments.TakePositionals(1);

  sstv::Audio audio;
  std::string error;
  if (!sstv::ReadAudio(paths[0], audio, error)) {
    std::fprintf(stderr, "korva decode: %s\n", error.c_str());
    return kFailure;
  }
  std::error_code ec;
  std::filesystem::create_directories(*out, ec);
  if (ec) {
    std::fprintf(stderr, "korva decode: cannot make %s: %s\n", out->c_str(), ec.message().c_str());
    return kFailure;
  }

  std::unique_ptr<PictureArchive> archive;
  if (archiving) {
    archive = std::make_unique<PictureArchive>(ArchiveFolder(*archiving), archiving->max_pictures,
                                               ArchiveMessages("korva decode"));
  }
  ProgressLine progress;
  PictureWriter writer(FullPath(*out), progress, archive.get());
  sstv::Demodulator demodulator(audio.rate, writer);
  demodulator.ForceMode(mode);
  sstv::FskIdDetector fsk_id(audio.rate);
  const std::span<const float> samples(audio.samples);
  for (std::size_t at = 0; at < samples.size(); at += static_cast<std::size_t>(audio.rate)) {
    const auto second = samples.subspan(at, std::min<std::size_t>(static_cast<std::size_t>(audio.rate), samples.size() - at));
    // The ID first: a picture that starts in the same second comes after it.
    for (const sstv::ReceivedFskId& id : fsk_id.Feed(second)) writer.Sender(id);
    demodulator.Feed(second);
    writer.HeardUntil(fsk_id.seconds());
    if (!demodulator.receiving()) progress.Show("searching at " + std::to_string(static_cast<int>(demodulator.seconds())) + " s");
  }
  demodulator.Finish();
  writer.Save();
  progress.Finish();
  if (writer.failed()) return kFailure;
  if (writer.saved() == 0) {
    std::fprintf(stderr, "korva decode: no picture in %s%s\n", paths[0].c_str(),
                 mode ? "" : " (a picture without VIS needs --mode)");
    return kFailure;
  }
  return kSuccess;
}

}  // namespace korva::cli

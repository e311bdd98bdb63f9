#include "converter/process_values.h"

#include "converter/modes.h"

namespace korva {

SerialPort ComPort;

std::atomic<int> ReceiveOn{0};
std::atomic<int> SavedReceiveOn{0};
std::atomic<int> ReceiveRunning{0};
std::atomic<int> SendOn{0};
std::atomic<int> SendRunning{0};
std::atomic<int> RxLine{0};
std::atomic<int> TxLine{0};
std::atomic<int> RestartAllowed{1};
std::atomic<int> RaiseReceiveWindow{1};
std::atomic<CReceiveView*> ReceivingView{nullptr};
std::atomic<CChildFrame*> ReceivingFrame{nullptr};
std::atomic<int> MinLines{0};
std::atomic<int> EPromSet{0};
std::atomic<int> ConverterType{0};
std::atomic<int> SelectedMode{0};

std::atomic<int> LineBytes{0};
std::atomic<int> SegmentEnd1{0};
std::atomic<int> SegmentEnd2{0};
std::atomic<int> FirstComponent{0};
std::atomic<int> SecondComponent{0};
std::atomic<int> ThirdComponent{0};
std::atomic<int> ModeFlags{0};
std::atomic<int> MinLineSamples{0};

std::string DriveLetter;
std::string CallSign;
int TextAngle = 0;
int GlyphAngle = 0;
int AngleStep = 0;

void SetModeParameters(const ModeParameters& p) {
  LineBytes = p.LineBytes;
  SegmentEnd1 = p.SegmentEnd1;
  SegmentEnd2 = p.SegmentEnd2;
  FirstComponent = p.FirstComponent;
  SecondComponent = p.SecondComponent;
  ThirdComponent = p.ThirdComponent;
  ModeFlags = p.ModeFlags;
  MinLineSamples = p.MinLineSamples;
}

ModeParameters CurrentModeParameters() {
  return {LineBytes, SegmentEnd1, SegmentEnd2, FirstComponent, SecondComponent, ThirdComponent, ModeFlags,
          MinLineSamples};
}

void ResetProcessValues() {
  ComPort.Close();
  for (auto* v : {&ReceiveOn, &SavedReceiveOn, &ReceiveRunning, &SendOn, &SendRunning, &RxLine, &TxLine,
                  &MinLines, &EPromSet, &ConverterType, &SelectedMode}) {
    v->store(0);
  }
  RestartAllowed = 1;
  RaiseReceiveWindow = 1;
  ReceivingView = nullptr;
  ReceivingFrame = nullptr;
  SetModeParameters(ModeParameters{});
  CallSign.clear();
  TextAngle = GlyphAngle = AngleStep = 0;
}

}  // namespace korva

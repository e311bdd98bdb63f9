// The "Empfang" panel fed what a converter said on its status channel while
// a Martin 1 picture began to play into its sound card (the leader at
// 1900 Hz, the VIS, the first lines): the spectrum's peak where its marker
// is, the waterfall moving down a row with each report, the start button
// sending its request; greyed with its reason where there is nothing to
// show; shown and hidden from the "Ansicht" menu, as the profile keeps it.
//
// tests/data/tuning-m1-start.status was recorded from korva-converter
// --audio-in default --status SOCKET on a PulseAudio null sink (its monitor
// the default source) while `korva encode picture.bmp --mode M1 -o m1.wav`
// played into the sink with paplay: the greeting, the state and the first
// fourteen tuning messages.
#include <QImage>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QPushButton>

#include <fstream>
#include <string>
#include <vector>

#include "app/qt/status_reader.h"
#include "app/shell/command_ids.h"
#include "app/shell/main_frame.h"
#include "app/shell/reception_dock.h"
#include "app/views/level_bar.h"
#include "app/views/reception_panel.h"
#include "app/views/frequency_view.h"
#include "app_fixture.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "platform/profile.h"

namespace korva::test {
namespace {

std::vector<std::string> RecordedStream() {
  std::ifstream in(KORVA_SOURCE_DIR "/tests/data/tuning-m1-start.status");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

// The topmost pixel of the spectrum's curve.
int PeakColumn(ui::FrequencyView& view) {
  const QImage image = view.grab().toImage();
  const QRect area = view.SpectrumArea();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixelColor(x, y) == QColor(0, 60, 150)) return x;
    }
  }
  return -1;
}

// A converter's end of the status channel, played by the test.
class FakeConverter {
 public:
  explicit FakeConverter(const QString& path) {
    QLocalServer::removeServer(path);
    server_.listen(path);
  }
  bool Connected() {
    if (socket_ == nullptr && server_.hasPendingConnections()) socket_ = server_.nextPendingConnection();
    return socket_ != nullptr;
  }
  void Say(const std::string& line) {
    socket_->write(line.data(), static_cast<qint64>(line.size()));
    socket_->flush();
  }
  std::string Heard() {
    if (socket_ != nullptr) heard_ += socket_->readAll().toStdString();
    return heard_;
  }

 private:
  QLocalServer server_;
  QLocalSocket* socket_ = nullptr;
  std::string heard_;
};

TEST(ReceptionPanel, ShowsARecordedStreamAndSendsTheStart) {
  ScratchDir dir;
  const int selected = SelectedMode;
  SelectedMode = kModeM1;
  QMainWindow window;
  window.resize(800, 700);
  ui::StatusReader reader;
  ui::ReceptionDock dock(window, &reader);
  dock.SetConverterOurs(true);
  window.show();
  ui::ReceptionPanel& panel = *dock.Panel();
  EXPECT_FALSE(panel.Reason()->isHidden()) << "nothing reported yet";

  FakeConverter converter(QString::fromStdString(dir / "status"));
  reader.Open(QString::fromStdString(dir / "status"));
  ASSERT_TRUE(WaitFor([&] { return converter.Connected(); }));
  const std::vector<std::string> stream = RecordedStream();
  ASSERT_EQ(stream.size(), 16u);
  int tunings = 0;
  QObject::connect(&reader, &ui::StatusReader::MessageReceived, [&](const status::Message& message) {
    tunings += message.kind == "tuning";
  });
  converter.Say(stream[0] + stream[1]);  // greeting and state: receiving from a sound card
  ASSERT_TRUE(WaitFor([&] { return panel.StartButton()->isEnabled(); }));
  EXPECT_TRUE(panel.Reason()->isHidden());

  ui::FrequencyView& spectrum = *panel.Spectrum();
  QImage before;
  for (std::size_t i = 2; i < stream.size(); ++i) {
    converter.Say(stream[i]);
    ASSERT_TRUE(WaitFor([&] { return tunings == static_cast<int>(i) - 1; }));
    const QImage now = spectrum.Waterfall();
    ASSERT_EQ(now.height(), ui::FrequencyView::kHistory);
    if (!before.isNull()) {
      EXPECT_EQ(now.copy(0, 1, now.width(), now.height() - 1), before.copy(0, 0, now.width(), now.height() - 1))
          << "report " << i << ": the waterfall moves down a row";
      EXPECT_NE(now.copy(0, 0, now.width(), 1), before.copy(0, 0, now.width(), 1));
    }
    before = now;
    if (i == 3) {
      // The leader: its peak on the 1900 Hz marker.
      EXPECT_NEAR(PeakColumn(spectrum), spectrum.XOfHz(1900), 2);
    }
  }
  EXPECT_GT(panel.Level()->XOfDb(-6.1), panel.Level()->XOfDb(-40));
  EXPECT_FALSE(panel.Level()->Clipping());
  EXPECT_TRUE(panel.Figures()->text().startsWith("Rauschabstand: 3")) << panel.Figures()->text().toStdString();

  panel.StartButton()->click();
  EXPECT_TRUE(WaitFor([&] { return converter.Heard() == "start-picture mode=M1\n"; })) << converter.Heard();

  // Without a sound card, and with a box: greyed, with the reason.
  converter.Say("state in= rx=1\n");
  ASSERT_TRUE(WaitFor([&] { return !panel.Reason()->isHidden(); }));
  EXPECT_EQ(panel.Reason()->text().toStdString(),
            "Der Software-Konverter empfängt von keiner Soundkarte (Demo-Konverter mit Testbildern).");
  EXPECT_FALSE(panel.StartButton()->isEnabled());
  EXPECT_FALSE(panel.Spectrum()->isEnabled());
  dock.SetConverterOurs(false);
  EXPECT_EQ(panel.Reason()->text().toStdString(),
            "Ein Konverter-Gerät meldet keine Empfangswerte: Spektrum, Pegel und Abstimmung zeigt nur der "
            "Software-Konverter.");
  SelectedMode = selected;
}

TEST_F(AppFixture, TheReceptionPanelIsSwitchedFromTheViewMenuAndKeptInTheProfile) {
  // A box: the panel is hidden until asked for, and greyed.
  ASSERT_TRUE(StartOnBarePort());
  ui::ReceptionDock* dock = Frame().Reception();
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->windowTitle(), "Empfang");
  EXPECT_TRUE(dock->isHidden());
  EXPECT_FALSE(Checked(cmd::kViewReception));
  ASSERT_TRUE(Execute(cmd::kViewReception));
  EXPECT_FALSE(dock->isHidden());
  EXPECT_TRUE(Checked(cmd::kViewReception));
  EXPECT_FALSE(dock->Panel()->Reason()->isHidden());
  EXPECT_FALSE(dock->Panel()->StartButton()->isEnabled());
  Quit();
  EXPECT_EQ(GetProfileInt("Empfang", "Anzeigen", -1), 1);

  // As it was left; switched off again, it stays off.
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Frame().Reception()->isHidden());
  ASSERT_TRUE(Execute(cmd::kViewReception));
  EXPECT_TRUE(Frame().Reception()->isHidden());
  Quit();
  EXPECT_EQ(GetProfileInt("Empfang", "Anzeigen", -1), 0);
}

}  // namespace
}  // namespace korva::test

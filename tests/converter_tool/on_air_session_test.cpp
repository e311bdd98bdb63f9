// The converter on the air, with a sound card and a PTT that the test plays:
// the transmitter is keyed only around audio that goes out, a transmission
// that cannot go on ends with PTT released and the program told (the end
// mark before its last line), and a release the rig refuses is tried again.
// Time is the test's own: every step says what "now" is.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "converter/fsk_id_messages.h"
#include "converter/modes.h"
#include "reference_link.h"
#include "sstv/fsk_id.h"
#include "tools/converter/converter_session.h"
#include "tools/converter/ptt.h"
#include "tools/converter/transmit_reassembler.h"

namespace korva::test {
namespace {

using namespace std::chrono_literals;

class FakePtt final : public radio::Ptt {
 public:
  bool Set(bool on) override {
    calls.push_back(on);
    if (on ? refuse_on : refuse_off > 0) {
      if (!on) --refuse_off;
      return false;
    }
    keyed = on;
    return true;
  }
  void GiveUp() override { given_up = true; }

  std::vector<bool> calls;  // every change asked for, refused ones too
  bool keyed = false;
  bool refuse_on = false;
  int refuse_off = 0;  // releases refused before one is taken
  bool given_up = false;
};

// Takes audio as a device would, at its rate, as the test moves time on.
class FakeCard final : public sim::AudioOutput {
 public:
  explicit FakeCard(const FakePtt& ptt) : ptt_(ptt) {}
  int rate() const override { return 8000; }
  void Play(std::span<const float> samples) override {
    queued_ += samples.size();
    played.insert(played.end(), samples.begin(), samples.end());
    unkeyed += ptt_.keyed ? 0 : static_cast<std::size_t>(std::count_if(samples.begin(), samples.end(), [](float v) { return v != 0; }));
  }
  double Queued() const override { return static_cast<double>(queued_) / rate(); }
  double latency() const override { return 0.1; }
  void Flush() override { queued_ = 0; }
  void ExpectAudio(bool) override {}
  bool lost() const override { return gone; }
  void Take(std::chrono::milliseconds ms) {
    if (!gone) queued_ -= std::min(queued_, static_cast<std::size_t>(ms.count() * rate() / 1000));
  }

  bool gone = false;        // a device that went: nothing more is taken
  std::size_t unkeyed = 0;  // tone samples handed over while PTT was off
  std::vector<float> played;

 private:
  const FakePtt& ptt_;
  std::size_t queued_ = 0;
};

constexpr int kBw8 = 0;
constexpr auto kStep = 20ms;

// The converter and the program's transmit side: after the first reply the
// program sends two lines, then one more after each line request.
struct OnAir {
  FakePtt ptt;
  FakeCard card{ptt};
  std::vector<std::string> log;
  std::vector<int> received;  // lines of each transmitted picture rebuilt
  std::unique_ptr<sim::ConverterSession> session;
  sim::TimePoint now{};
  Bytes replies;
  bool program_answers = true;
  std::size_t next_line = 0;
  std::vector<int> lines = sim::TransmittedLines(kModes[kBw8].params);

  explicit OnAir(std::function<void(sim::SessionOptions&)> adjust = {}) {
    sim::SessionOptions o;
    o.audio_out = &card;
    o.ptt = &ptt;
    o.log = [this](const std::string& s) { log.push_back(s); };
    o.picture_received = [this](const sim::Frame&, int n) { received.push_back(n); };
    if (adjust) adjust(o);
    session = std::make_unique<sim::ConverterSession>(o);
    const ModeBlock mode = BuildModeBlock(kBw8, 0);
    Feed(Bytes(mode.begin(), mode.end()));
  }
  void Feed(const Bytes& bytes) { session->Feed(bytes, now); }
  void SendLine() {
    if (next_line < lines.size()) Feed(EncodeLine(sim::TestCard(), lines[next_line++], kModes[kBw8].params));
  }
  void Start() {
    next_line = 0;
    Feed(Bytes(kTransmitStartBlockB.begin(), kTransmitStartBlockB.end()));
  }
  // Moves time on in steps, the card taking its audio, until `done` holds or
  // `limit` has passed; the program answers the converter as it goes.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (auto t = 0ms; t < limit; t += kStep) {
      const auto out = session->Output(now);
      const Bytes got(out.begin(), out.end());
      session->Consume(got.size());
      for (std::uint8_t b : got) {
        replies.push_back(b);
        if (!program_answers) continue;
        if (b == sim::kFirstReply) {
          SendLine();
          SendLine();
        } else if (b == kLineMark) {
          SendLine();
        }
      }
      if (done()) return true;
      now += kStep;
      card.Take(kStep);
    }
    return done();
  }
  bool Ended() const { return !session->transmitting(); }
  bool Failed() const { return !replies.empty() && replies.back() == kPictureStart; }
};

TEST(OnAirSession, AWholePictureIsKeyedAroundItsAudioAndEndsAsTheBoxEndsIt) {
  OnAir air;
  air.Start();
  ASSERT_TRUE(air.RunUntil([&] { return air.Ended(); }, 20s));
  EXPECT_EQ(air.ptt.calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(air.card.unkeyed, 0u);
  EXPECT_EQ(air.card.Queued(), 0);
  EXPECT_EQ(air.received, std::vector<int>{129});
  EXPECT_EQ(air.replies.back(), kLineMark);
  EXPECT_EQ(std::count(air.replies.begin(), air.replies.end(), kLineMark), 128);
}

TEST(OnAirSession, ATransmissionThatCannotGoOnReleasesThePttAndEndsInError) {
  struct Case {
    const char* name;
    std::function<void(OnAir&)> before;  // before the transmit start
    std::function<void(OnAir&)> during;  // once ten lines are in
    const char* why;
  };
  const Case cases[] = {
      {"key-up refused", [](OnAir& a) { a.ptt.refuse_on = true; }, {}, "PTT on refused"},
      {"sound card gone before", [](OnAir& a) { a.card.gone = true; }, {}, "the sound card is lost"},
      {"sound card gone mid-picture", {}, [](OnAir& a) { a.card.gone = true; }, "the sound card is lost"},
      {"program silent", {}, [](OnAir& a) { a.program_answers = false; }, "the program sends no more lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnAir air;
    if (c.before) c.before(air);
    air.Start();
    if (c.during) {
      ASSERT_TRUE(air.RunUntil([&] { return air.next_line >= 10; }, 10s));
      c.during(air);
    }
    ASSERT_TRUE(air.RunUntil([&] { return air.Ended(); }, 30s));
    EXPECT_TRUE(air.Failed());
    EXPECT_FALSE(air.ptt.keyed);
    EXPECT_TRUE(air.ptt.calls.empty() || !air.ptt.calls.back());
    EXPECT_EQ(air.card.unkeyed, 0u);
    EXPECT_EQ(air.card.Queued(), 0);
    EXPECT_TRUE(std::any_of(air.log.begin(), air.log.end(),
                            [&](const std::string& l) { return l.find(c.why) != std::string::npos; }));
    if (!c.during) {
      EXPECT_EQ(air.replies, (Bytes{sim::kFirstReply, kPictureStart}));
    }
  }
}

TEST(OnAirSession, TheKeyTimeLimitEndsATransmissionThatOutlastsIt) {
  OnAir air([](sim::SessionOptions& o) { o.ptt_max = 3s; });
  air.Start();
  ASSERT_TRUE(air.RunUntil([&] { return air.Ended(); }, 20s));
  EXPECT_TRUE(air.Failed());
  EXPECT_FALSE(air.ptt.keyed);
  EXPECT_EQ(air.now - sim::TimePoint{}, 3s);
  EXPECT_LT(air.next_line, air.lines.size());
}

TEST(OnAirSession, ARefusedReleaseIsTriedAgainAndAtLastTheLineIsGivenUp) {
  for (const int refusals : {2, 100}) {
    SCOPED_TRACE(refusals);
    OnAir air;
    air.Start();
    ASSERT_TRUE(air.RunUntil([&] { return air.next_line >= 10; }, 10s));
    air.ptt.refuse_off = refusals;
    const sim::TimePoint stop = air.now;
    air.Feed(Bytes(kTransmitEndStopBlock.begin(), kTransmitEndStopBlock.end()));
    EXPECT_TRUE(air.Ended());
    ASSERT_TRUE(air.RunUntil([&] { return !air.session->releasing(); }, 20s));
    const long attempts = std::count(air.ptt.calls.begin(), air.ptt.calls.end(), false);
    EXPECT_EQ(attempts, std::min(refusals + 1, sim::Keyer::kReleaseAttempts));
    EXPECT_EQ(air.ptt.given_up, refusals >= sim::Keyer::kReleaseAttempts);
    EXPECT_EQ(air.now - stop, (attempts - 1) * sim::Keyer::kReleaseRetry);
    const long retries = std::count_if(air.log.begin(), air.log.end(),
                                       [](const std::string& l) { return l.find("PTT off failed") == 0; });
    EXPECT_EQ(retries, std::min(refusals, sim::Keyer::kReleaseAttempts));
  }
}

TEST(OnAirSession, ClosingWithARefusedReleaseLeavesTheRetriesToTheCaller) {
  OnAir air;
  air.Start();
  ASSERT_TRUE(air.RunUntil([&] { return air.next_line >= 10; }, 10s));
  air.ptt.refuse_off = 1;
  air.session->Close(air.now);
  EXPECT_TRUE(air.session->releasing());
  air.session->RetryRelease(air.now + sim::Keyer::kReleaseRetry);
  EXPECT_FALSE(air.session->releasing());
  EXPECT_FALSE(air.ptt.keyed);
}

TEST(OnAirSession, ASecondTransmitStartOrTheProgramGoingEndsTheTransmissionInProgress) {
  OnAir air;
  air.Start();
  ASSERT_TRUE(air.RunUntil([&] { return air.next_line >= 10; }, 10s));
  air.Start();
  EXPECT_EQ(air.received, std::vector<int>{10});
  EXPECT_EQ(air.ptt.calls, (std::vector<bool>{true, false, true}));
  ASSERT_TRUE(air.RunUntil([&] { return air.next_line >= 5; }, 10s));
  air.session->ProgramGone(air.now);
  EXPECT_TRUE(air.Ended());
  EXPECT_FALSE(air.ptt.keyed);
  EXPECT_EQ(air.card.Queued(), 0);
  EXPECT_TRUE(air.session->Output(air.now).empty());
  EXPECT_EQ(air.card.unkeyed, 0u);
}

// The station's FSK ID after every picture, the transmitter still keyed
// for it; a reader of the status channel changes the call sign or turns it
// off.
TEST(OnAirSession, EveryPictureEndsWithTheStationsFskIdWhileStillKeyed) {
  OnAir air([](sim::SessionOptions& o) { o.fsk_id = "DL1ABC/P"; });
  const auto ids = [&] {
    std::vector<std::string> calls;
    for (const sstv::ReceivedFskId& id : sstv::FskIdDetector(air.card.rate()).Feed(air.card.played)) {
      calls.push_back(id.call);
    }
    air.card.played.clear();
    return calls;
  };
  const struct {
    const char* reader_asks;  // nullptr: nothing
    std::vector<std::string> heard;
  } cases[] = {{nullptr, {"DL1ABC/P"}}, {"k1abc", {"K1ABC"}}, {"", {}}, {"DL1ABC/MMXX", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reader_asks ? c.reader_asks : "-");
    if (c.reader_asks) air.session->Take(status::ToMessage(status::FskIdSetting{c.reader_asks}));
    air.ptt.calls.clear();
    const sim::TimePoint start = air.now;
    air.Start();
    ASSERT_TRUE(air.RunUntil([&] { return air.Ended(); }, 30s));
    EXPECT_EQ(air.ptt.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(air.card.unkeyed, 0u);
    // Released only once every sample played, the ID's last among them, has been heard.
    EXPECT_GE(std::chrono::duration<double>(air.now - start).count(),
              static_cast<double>(air.card.played.size()) / air.card.rate());
    EXPECT_EQ(ids(), c.heard);
  }
}

}  // namespace
}  // namespace korva::test

#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MessageBox, DefaultWritesCaptionAndTextToStandardErrorAndAnswersOk) {
  testing::internal::CaptureStderr();
  const int answer = MessageBox(nullptr, "ReadDIB: Fehler beim Öffnen der Datei!", "KORVA_DIB.DLL",
                                MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "KORVA_DIB.DLL: ReadDIB: Fehler beim Öffnen der Datei!\n");
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(DefaultMessageBoxAnswer(MB_YESNO), IDYES);
  EXPECT_EQ(DefaultMessageBoxAnswer(MB_OKCANCEL), IDOK);
}

TEST(MessageBox, RecorderKeepsEveryBoxFromAnyThreadAndRestoresThePreviousHandler) {
  {
    korva::MessageBoxRecorder outer(IDNO);
    {
      korva::MessageBoxRecorder inner;
      std::thread worker([] { MessageBox(nullptr, "from a worker", "CAP", MB_OK); });
      worker.join();
      EXPECT_EQ(MessageBox(nullptr, "question", "CAP", MB_YESNO), IDYES);
      ASSERT_EQ(inner.entries().size(), 2u);
      EXPECT_EQ(inner.entries()[0].text, "from a worker");
      EXPECT_EQ(inner.entries()[1].type, MB_YESNO);
    }
    EXPECT_EQ(MessageBox(nullptr, "again", "CAP", MB_YESNO), IDNO);
    EXPECT_EQ(outer.texts(), std::vector<std::string>{"again"});
  }
  testing::internal::CaptureStderr();
  MessageBox(nullptr, "x", "Y", MB_OK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Y: x\n");
}

}  // namespace

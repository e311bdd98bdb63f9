// The text and call-sign settings' commands: fixed colours, angles and
// steps of the text toolbar, the angle, colour and font dialogs, and the
// font's way through the profile.
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>

#include "app/dialogs/angle_dialog.h"
#include "app/dialogs/font_choice_dialog.h"
#include "app/shell/command_ids.h"
#include "app_fixture.h"
#include "converter/process_values.h"
#include "platform/profile.h"

namespace korva::test {
namespace {

class TextSettingsTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(StartOnBarePort());
  }
};

TEST_F(TextSettingsTest, ToolbarColoursAnglesAndSteps) {
  const struct {
    int command;
    COLORREF colour;
  } colours[] = {{32819, 255},      {32820, 32768},    {32821, 8388608}, {32822, 65535},   {32823, 16711935},
                 {32824, 16776960}, {32825, 32896},    {32826, 0},       {32827, 16777215}};
  for (const auto& c : colours) {
    ASSERT_TRUE(Execute(c.command));
    EXPECT_EQ(app_->settings.font_color, c.colour) << c.command;
  }

  const struct {
    int command;
    int angle;
  } angles[] = {{cmd::kAnglePlus90, 90}, {cmd::kAngleMinus90, -90}, {cmd::kAngleMinus30, -30},
                {cmd::kAnglePlus30, 30}, {cmd::kAngle0, 0}};
  for (const auto& a : angles) {
    AngleStep = 5;
    ASSERT_TRUE(Execute(a.command));
    EXPECT_EQ(TextAngle, a.angle) << a.command;
    EXPECT_EQ(GlyphAngle, a.angle) << a.command;
    EXPECT_EQ(AngleStep, 0) << a.command;
  }

  ASSERT_TRUE(Execute(cmd::kAngleStepMinus5));
  EXPECT_EQ(AngleStep, -5);
  ASSERT_TRUE(Execute(cmd::kAngleStep0));
  EXPECT_EQ(AngleStep, 0);
  for (int i = 0; i < 5; ++i) Execute(cmd::kAngleStepPlus5);
  EXPECT_EQ(AngleStep, 25);  // the buttons do not check the range
  EXPECT_TRUE(Enabled(cmd::kAngleStepPlus5));
  EXPECT_FALSE(Checked(cmd::kAngle0));
}

TEST_F(TextSettingsTest, AngleDialogRefusesAStepOutsideItsRange) {
  for (int i = 0; i < 5; ++i) Execute(cmd::kAngleStepPlus5);
  GlyphAngle = 30;
  bool stayedOpen = false;
  on_dialog = [&](QDialog& dialog) {
    ASSERT_NE(qobject_cast<CAngleDlg*>(&dialog), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Winkel");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("1027")->text(), "25");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("1026")->text(), "30");
    ClickOk(dialog);
    stayedOpen = dialog.isVisible();
    SetField(dialog, 1027, "-20");
    SetField(dialog, 1026, "181");
    ClickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    SetField(dialog, 1026, "-180");
    ClickOk(dialog);
    EXPECT_FALSE(dialog.isVisible());
  };
  Execute(cmd::kTextAngle);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(boxes_->texts(), (std::vector<std::string>{"Bitte geben Sie eine ganze Zahl zwischen -20 und 20 ein.",
                                                       "Bitte geben Sie eine ganze Zahl zwischen -180 und 180 ein."}));
  EXPECT_EQ(AngleStep, -20);
  EXPECT_EQ(TextAngle, -180);
  EXPECT_EQ(GlyphAngle, -180);
}

TEST_F(TextSettingsTest, ColourDialogsStartFromBlackAndCancelChangesNothing) {
  app_->settings.font_color = 255;
  on_dialog = [](QDialog& dialog) {
    auto* colours = qobject_cast<QColorDialog*>(&dialog);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->currentColor(), QColor(Qt::black));
    colours->setCurrentColor(QColor(0, 128, 255));
    colours->accept();
  };
  Execute(cmd::kTextColour);
  EXPECT_EQ(app_->settings.font_color, RGB(0, 128, 255));
  Execute(cmd::kCallSignColour);
  EXPECT_EQ(app_->settings.call_colour, RGB(0, 128, 255));

  on_dialog = [](QDialog& dialog) {
    qobject_cast<QColorDialog*>(&dialog)->setCurrentColor(QColor(1, 2, 3));
    dialog.reject();
  };
  Execute(cmd::kCallSignShadow);
  EXPECT_EQ(app_->settings.call_shadow, 65535u);
}

// The default face is not on the machine: the choice shows the face the
// text is drawn with, bold as the weight says, and OK alone changes nothing.
TEST_F(TextSettingsTest, FontChoiceShowsTheDefaultFaceAsItIsDrawnAndOkKeepsIt) {
  on_dialog = [](QDialog& dialog) {
    const QFont shown = qobject_cast<CFontChoiceDlg*>(&dialog)->Chooser()->currentFont();
    EXPECT_EQ(shown.family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(shown.weight(), QFont::Bold);
    ClickOk(dialog);
  };
  Execute(cmd::kFont);
  const LogicalFont& kept = app_->settings.text_font;
  EXPECT_EQ(kept.face_name, "Times New Roman");
  EXPECT_EQ(kept.height, -27);
  EXPECT_EQ(kept.weight, 700);
  EXPECT_EQ(kept.italic, 0);
}

TEST_F(TextSettingsTest, FontChoiceKeepsFaceHeightAndWeightThroughTheProfile) {
  on_dialog = [](QDialog& dialog) {
    auto* choice = qobject_cast<CFontChoiceDlg*>(&dialog);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->Colours()->currentData().toUInt(), 0u);  // the text colour, black
    EXPECT_NEAR(choice->Chooser()->currentFont().pointSizeF(), 20.25, 0.5);  // 27 pixels
    QFont font = QFontDatabase::font(QStringLiteral("Liberation Sans"), QStringLiteral("Bold Italic"), 30);
    font.setUnderline(true);
    choice->Chooser()->setCurrentFont(font);
    choice->Colours()->setCurrentIndex(choice->Colours()->findData(255u));
    ClickOk(dialog);
  };
  Execute(cmd::kFont);
  const LogicalFont& chosen = app_->settings.text_font;
  EXPECT_EQ(chosen.face_name, "Liberation Sans");
  EXPECT_EQ(chosen.height, -40);  // 30 points
  EXPECT_EQ(chosen.weight, 700);
  EXPECT_EQ(chosen.italic, 1);
  EXPECT_EQ(chosen.underline, 1);
  EXPECT_EQ(app_->settings.font_color, 255u);

  Quit();
  EXPECT_EQ(GetProfileString("Start", "Font", ""), "Liberation Sans");
  EXPECT_EQ(GetProfileInt("Start", "FontHeight", 0), -40);
  EXPECT_EQ(GetProfileInt("Start", "FontForm", 0), 700);
  EXPECT_EQ(GetProfileInt("Start", "FontColor", 0), 255);
  app_.reset();
  ASSERT_TRUE(Start());
  const LogicalFont& again = app_->settings.text_font;
  EXPECT_EQ(again.face_name, "Liberation Sans");
  EXPECT_EQ(again.height, -40);
  EXPECT_EQ(again.weight, 700);
  EXPECT_EQ(again.italic, 0);  // the effects last until the program ends
  EXPECT_EQ(again.underline, 0);
}

}  // namespace
}  // namespace korva::test

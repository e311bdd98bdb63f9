#include "app/shell/text_settings_commands.h"

#include <QColorDialog>
#include <QCoreApplication>

#include "app/dialogs/angle_dialog.h"
#include "app/dialogs/font_choice_dialog.h"
#include "app/framework/modal.h"
#include "app/shell/command_ids.h"
#include "converter/process_values.h"
#include "platform/message_box.h"

namespace korva::ui {

namespace {

using namespace korva::cmd;

struct FixedColour {
  int command;
  COLORREF value;
};
constexpr FixedColour kFixedColours[] = {
    {32819, RGB(255, 0, 0)},   {32820, RGB(0, 128, 0)},   {32821, RGB(0, 0, 128)},
    {32822, RGB(255, 255, 0)}, {32823, RGB(255, 0, 255)}, {32824, RGB(0, 255, 255)},
    {32825, RGB(128, 128, 0)}, {32826, RGB(0, 0, 0)},     {32827, RGB(255, 255, 255)},
};

struct FixedAngle {
  int command;
  int angle;
};
constexpr FixedAngle kFixedAngles[] = {
    {kAngle0, 0}, {kAnglePlus90, 90}, {kAngleMinus90, -90}, {kAngleMinus30, -30}, {kAnglePlus30, 30},
};

constexpr int kAngleStepButton = 5;

void ChooseFont(korva::Settings& settings) {
  CFontChoiceDlg dialog;
  dialog.font = settings.text_font;
  dialog.colour = settings.font_color;
  if (dialog.DoModal() != IDOK) return;
  settings.text_font = dialog.font;
  settings.font_color = dialog.colour;
}

void ChooseAngle() {
  CAngleDlg dialog;
  dialog.textAngle = korva::GlyphAngle;
  dialog.angleStep = korva::AngleStep;
  if (dialog.DoModal() != IDOK) return;
  korva::TextAngle = korva::GlyphAngle = dialog.textAngle;
  korva::AngleStep = dialog.angleStep;
}

// The colour dialog, starting from black. On OK the choice goes to `colour`.
void ChooseColour(COLORREF& colour) {
  QColorDialog dialog(QColor(Qt::black));
  dialog.setWindowTitle(QCoreApplication::translate("TextSettings", "Farbe"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (RunModal(dialog) != QDialog::Accepted) return;
  const QColor chosen = dialog.selectedColor();
  colour = RGB(static_cast<BYTE>(chosen.red()), static_cast<BYTE>(chosen.green()), static_cast<BYTE>(chosen.blue()));
}

}  // namespace

CommandHandlers TextSettingCommands(korva::Settings& settings) {
  CommandHandlers handlers = {
      {kFont, [&settings] { ChooseFont(settings); }},
      {kTextColour, [&settings] { ChooseColour(settings.font_color); }},
      {kCallSignColour, [&settings] { ChooseColour(settings.call_colour); }},
      {kCallSignShadow, [&settings] { ChooseColour(settings.call_shadow); }},
      {kTextAngle, [] { ChooseAngle(); }},
      {kAngleStep0, [] { korva::AngleStep = 0; }},
      {kAngleStepPlus5, [] { korva::AngleStep += kAngleStepButton; }},
      {kAngleStepMinus5, [] { korva::AngleStep -= kAngleStepButton; }},
  };
  for (const FixedColour& c : kFixedColours) {
    handlers.emplace_back(c.command, [&settings, value = c.value] { settings.font_color = value; });
  }
  for (const FixedAngle& a : kFixedAngles) {
    handlers.emplace_back(a.command, [angle = a.angle] {
      korva::TextAngle = korva::GlyphAngle = angle;
      korva::AngleStep = 0;
    });
  }
  return handlers;
}

}  // namespace korva::ui

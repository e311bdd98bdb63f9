// What the program asks its korva-converter (beside the program) about the
// station: the sound devices and Hamlib's rigs as the converter sees them,
// whether settings work, and a PTT test.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace korva::ui {

// korva-converter beside the program, or the program named by the
// environment variable KORVA_CONVERTER (a wrapper that runs it elsewhere).
QString ConverterProgram();
QStringList ToArguments(const std::vector<std::string>& options);

struct SoundDevice {
  QString name;
  bool input = false;
  bool output = false;
};
QList<SoundDevice> ConverterSoundDevices();

struct RigModel {
  int model = 0;
  QString maker;
  QString name;
};
// Sorted by maker and name.
QList<RigModel> ConverterRigModels();

// korva-converter --check with `options`: what does not work, one line
// each; empty when everything does.
QStringList CheckStation(const std::vector<std::string>& options);

}  // namespace korva::ui

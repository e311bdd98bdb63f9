#include "app/shell/menus.h"

#include "app/shell/command_ids.h"

namespace korva::ui {

using namespace korva::cmd;

namespace {
constexpr MenuEntry kSeparator{nullptr, 0};
}  // namespace

const std::vector<Popup>& DocumentMenu() {
  static const std::vector<Popup> menu = {
      {"&Datei",
       {{"&Neu\tStrg+N", kFileNew},
        {"Ö&ffnen...\tStrg+O", kFileOpen},
        {"&Schließen", kFileClose},
        {"S&peichern\tStrg+S", kFileSave},
        {"Speichern &unter...", kFileSaveAs},
        kSeparator,
        {"&Drucken...\tStrg+P", kFilePrint},
        {"Sei&tenansicht", kFilePrintPreview},
        {"Drucker&einrichtung...", kFilePrintSetup},
        kSeparator,
        {kRecentFilePlaceholder, kFileMruFirst},
        kSeparator,
        {"&Beenden", kAppExit}}},
      {"&Bearbeiten",
       {{"&Rückgängig\tStrg+Z", kEditUndo},
        kSeparator,
        {"&Ausschneiden\tStrg+X", kEditCut},
        {"&Kopieren\tStrg+C", kEditCopy},
        {"E&infügen\tStrg+V", kEditPaste}}},
      {"&Ansicht", {{"&Funktionstasten", kViewToolbar}, {"S&tatusleiste", kViewStatusBar}}},
      {"&Fenster",
       {{"Neues &Fenster", kWindowNew},
        {"Über&lappend", kWindowCascade},
        {"&Nebeneinander", kWindowTile},
        {"&Symbole anordnen", kWindowArrange}}},
      {"B&etrieb", {{"&RX", kReceive}, {"&TX", kSend}}},
      {"&Mode",
       {{"  &8 sec S/W", kMode8s},
        {"1&6 sec S/W", kMode16s},
        {"&32 sec S/W", kMode32s},
        {"6&4 sec S/W", kMode64s},
        kSeparator,
        {"M&1", kModeM1},
        {"M&2", kModeM2},
        kSeparator,
        {"S1", kModeS1},
        {"S2", kModeS2},
        {"DX", kModeDX},
        kSeparator,
        {"Wraase 120", kModeWraase120},
        {"Wraase 180", kModeWraase180}}},
      {"E&instellungen",
       {{"C&OM Port", kComPort},
        kSeparator,
        {"&Schraeglauf", kSlant},
        {"Soundkarte und &PTT...", kStationAudio},
        kSeparator,
        {"Config", kConfig},
        kSeparator,
        {"Empfangene Bilder &archivieren", kArchive}}},
      {"Schrift", {{"Color", kTextColour}, {"Winkel", kTextAngle}}},
      {"CALL", {{"Rufzeichen", kCallSign}, {"Schriftfarbe", kCallSignColour}, {"Schattenfarbe", kCallSignShadow}}},
      {kHelpTitle, {{"&Hilfethemen", kHelpFinder}, kSeparator, {"Inf&o über KORVA32...", kAppAbout}}},
  };
  return menu;
}

const std::vector<Popup>& NoDocumentMenu() {
  static const std::vector<Popup> menu = {
      {"&Datei",
       {{"&Neu\tStrg+N", kFileNew},
        {"Ö&ffnen...\tStrg+O", kFileOpen},
        kSeparator,
        {"Drucker&einrichtung...", kFilePrintSetup},
        kSeparator,
        {kRecentFilePlaceholder, kFileMruFirst},
        kSeparator,
        {"&Beenden", kAppExit}}},
      {"&Ansicht", {{"&Funktionstasten", kViewToolbar}, {"S&tatusleiste", kViewStatusBar}}},
      {"&?", {{"&Hilfethemen", kHelpFinder}, kSeparator, {"Inf&o über KORVA32...", kAppAbout}}},
  };
  return menu;
}

const std::vector<Accelerator>& Accelerators() {
  static const std::vector<Accelerator> keys = {
      {"Ctrl+N", kFileNew},        {"Ctrl+O", kFileOpen},     {"Ctrl+S", kFileSave},
      {"Ctrl+P", kFilePrint},      {"Ctrl+Z", kEditUndo},     {"Ctrl+X", kEditCut},
      {"Ctrl+C", kEditCopy},       {"Ctrl+V", kEditPaste},    {"Alt+Backspace", kEditUndo},
      {"Shift+Del", kEditCut},     {"Ctrl+Ins", kEditCopy},   {"Shift+Ins", kEditPaste},
      {"F6", kNextPane},           {"Shift+F6", kPrevPane},   {"Shift+F1", kContextHelp},
      {"F1", kHelp},
  };
  return keys;
}

const std::vector<int>& MainToolbar() {
  static const std::vector<int> buttons = {
      kFileNew, kFileOpen, kFileSave, 0, kEditPaste, kPictureInPicture, 0, kText, 0, kFont, 0, kTextColour, 0,
      kTextAngle, 0, kEditCut, kEditCopy, kEditPaste, 0, kLoadWhole, kLoadCrop, kLoadStretch, 0,
      kStationDatabase, 0, kAppAbout, kContextHelp};
  return buttons;
}

const std::vector<int>& TransferToolbar() {
  static const std::vector<int> buttons = {
      kSend, 0, kReceive, 0, kNewReceiveWindow, 0, kStampCallSign, 0, kQrm, 0, kShowReceiveWindow, kNextWindow, 0,
      kModeM1, kModeM2, 0, kModeS1, kModeS2, kModeDX, 0, kModeWraase120, kModeWraase180, 0, kMode8s, kMode16s,
      kMode32s, kMode64s};
  return buttons;
}

const std::vector<int>& TextToolbar() {
  static const std::vector<int> buttons = {
      kViewToolbar, 0, 32819, 32820, 32821, 0, 32822, 32823, 32824, 32825, 32826, 32827, 0, kShadow, 0, kAngle0, 0,
      kAnglePlus90, kAngleMinus90, 0, kAngleMinus30, kAnglePlus30, 0, kAngleStep0, kAngleStepPlus5,
      kAngleStepMinus5};
  return buttons;
}

}  // namespace korva::ui

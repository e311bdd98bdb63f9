#include "app/shell/menus.h"

#include <QtGlobal>

#include "app/shell/command_ids.h"

namespace korva::ui {

using namespace korva::cmd;

namespace {
constexpr MenuEntry kSeparator{nullptr, 0};

// The modes only the program's own converter has, for sending; in the
// modem's order, as kModeOtherFirst counts them.
const Popup kOtherModes = {QT_TRANSLATE_NOOP("Menu", "Robot und &PD"),
                           {{QT_TRANSLATE_NOOP("Menu", "Robot &36"), kModeOtherFirst},
                            {QT_TRANSLATE_NOOP("Menu", "Robot &72"), kModeOtherFirst + 1},
                            {QT_TRANSLATE_NOOP("Menu", "PD &50"), kModeOtherFirst + 2},
                            {QT_TRANSLATE_NOOP("Menu", "PD &90"), kModeOtherFirst + 3},
                            {QT_TRANSLATE_NOOP("Menu", "PD &120"), kModeOtherFirst + 4},
                            {QT_TRANSLATE_NOOP("Menu", "PD 1&60"), kModeOtherFirst + 5},
                            {QT_TRANSLATE_NOOP("Menu", "PD 1&80"), kModeOtherFirst + 6},
                            {QT_TRANSLATE_NOOP("Menu", "PD &240"), kModeOtherFirst + 7},
                            {QT_TRANSLATE_NOOP("Menu", "PD 29&0"), kModeOtherFirst + 8}}};
}  // namespace

const std::vector<Popup>& DocumentMenu() {
  static const std::vector<Popup> menu = {
      {QT_TRANSLATE_NOOP("Menu", "&Datei"),
       {{QT_TRANSLATE_NOOP("Menu", "&Neu\tStrg+N"), kFileNew},
        {QT_TRANSLATE_NOOP("Menu", "Ö&ffnen...\tStrg+O"), kFileOpen},
        {QT_TRANSLATE_NOOP("Menu", "&Schließen"), kFileClose},
        {QT_TRANSLATE_NOOP("Menu", "S&peichern\tStrg+S"), kFileSave},
        {QT_TRANSLATE_NOOP("Menu", "Speichern &unter..."), kFileSaveAs},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "&Drucken...\tStrg+P"), kFilePrint},
        {QT_TRANSLATE_NOOP("Menu", "Sei&tenansicht"), kFilePrintPreview},
        {QT_TRANSLATE_NOOP("Menu", "Drucker&einrichtung..."), kFilePrintSetup},
        kSeparator,
        {kRecentFilePlaceholder, kFileMruFirst},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "&Beenden"), kAppExit}}},
      {QT_TRANSLATE_NOOP("Menu", "&Bearbeiten"),
       {{QT_TRANSLATE_NOOP("Menu", "&Rückgängig\tStrg+Z"), kEditUndo},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "&Ausschneiden\tStrg+X"), kEditCut},
        {QT_TRANSLATE_NOOP("Menu", "&Kopieren\tStrg+C"), kEditCopy},
        {QT_TRANSLATE_NOOP("Menu", "E&infügen\tStrg+V"), kEditPaste}}},
      {QT_TRANSLATE_NOOP("Menu", "&Ansicht"),
       {{QT_TRANSLATE_NOOP("Menu", "&Funktionstasten"), kViewToolbar},
        {QT_TRANSLATE_NOOP("Menu", "S&tatusleiste"), kViewStatusBar},
        {QT_TRANSLATE_NOOP("Menu", "&Empfang"), kViewReception}}},
      {QT_TRANSLATE_NOOP("Menu", "&Fenster"),
       {{QT_TRANSLATE_NOOP("Menu", "Neues &Fenster"), kWindowNew},
        {QT_TRANSLATE_NOOP("Menu", "Über&lappend"), kWindowCascade},
        {QT_TRANSLATE_NOOP("Menu", "&Nebeneinander"), kWindowTile},
        {QT_TRANSLATE_NOOP("Menu", "&Symbole anordnen"), kWindowArrange}}},
      {QT_TRANSLATE_NOOP("Menu", "B&etrieb"), {{"&RX", kReceive}, {"&TX", kSend}}},
      {QT_TRANSLATE_NOOP("Menu", "&Mode"),
       {{QT_TRANSLATE_NOOP("Menu", "  &8 sec S/W"), kMode8s},
        {QT_TRANSLATE_NOOP("Menu", "1&6 sec S/W"), kMode16s},
        {QT_TRANSLATE_NOOP("Menu", "&32 sec S/W"), kMode32s},
        {QT_TRANSLATE_NOOP("Menu", "6&4 sec S/W"), kMode64s},
        kSeparator,
        {"M&1", kModeM1},
        {"M&2", kModeM2},
        kSeparator,
        {"S1", kModeS1},
        {"S2", kModeS2},
        {"DX", kModeDX},
        kSeparator,
        {"Wraase 120", kModeWraase120},
        {"Wraase 180", kModeWraase180},
        kSeparator,
        {kOtherModes.title, 0, &kOtherModes},
        {QT_TRANSLATE_NOOP("Menu", "&Jeden Mode empfangen"), kAnyMode}}},
      {QT_TRANSLATE_NOOP("Menu", "E&instellungen"),
       {{"C&OM Port", kComPort},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "&Schraeglauf"), kSlant},
        {QT_TRANSLATE_NOOP("Menu", "Soundkarte und &PTT..."), kStationAudio},
        kSeparator,
        {"Config", kConfig},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "Empfangene Bilder &archivieren"), kArchive}}},
      {QT_TRANSLATE_NOOP("Menu", "Schrift"),
       {{QT_TRANSLATE_NOOP("Menu", "Color"), kTextColour}, {QT_TRANSLATE_NOOP("Menu", "Winkel"), kTextAngle}}},
      {"CALL",
       {{QT_TRANSLATE_NOOP("Menu", "Rufzeichen"), kCallSign},
        {QT_TRANSLATE_NOOP("Menu", "Schriftfarbe"), kCallSignColour},
        {QT_TRANSLATE_NOOP("Menu", "Schattenfarbe"), kCallSignShadow},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "Rufzeichen als FSK-ID senden"), kSendFskId},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "Station des Absenders..."), kSenderStation},
        {QT_TRANSLATE_NOOP("Menu", "Bild beim Absender speichern"), kSenderPicture}}},
      {kHelpTitle,
       {{QT_TRANSLATE_NOOP("Menu", "&Hilfethemen"), kHelpFinder},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "Inf&o über KORVA32..."), kAppAbout}}},
  };
  return menu;
}

const std::vector<Popup>& NoDocumentMenu() {
  static const std::vector<Popup> menu = {
      {QT_TRANSLATE_NOOP("Menu", "&Datei"),
       {{QT_TRANSLATE_NOOP("Menu", "&Neu\tStrg+N"), kFileNew},
        {QT_TRANSLATE_NOOP("Menu", "Ö&ffnen...\tStrg+O"), kFileOpen},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "Drucker&einrichtung..."), kFilePrintSetup},
        kSeparator,
        {kRecentFilePlaceholder, kFileMruFirst},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "&Beenden"), kAppExit}}},
      {QT_TRANSLATE_NOOP("Menu", "&Ansicht"),
       {{QT_TRANSLATE_NOOP("Menu", "&Funktionstasten"), kViewToolbar},
        {QT_TRANSLATE_NOOP("Menu", "S&tatusleiste"), kViewStatusBar},
        {QT_TRANSLATE_NOOP("Menu", "&Empfang"), kViewReception}}},
      {"&?",
       {{QT_TRANSLATE_NOOP("Menu", "&Hilfethemen"), kHelpFinder},
        kSeparator,
        {QT_TRANSLATE_NOOP("Menu", "Inf&o über KORVA32..."), kAppAbout}}},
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

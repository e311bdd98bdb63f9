#include "app/shell/command_strings.h"

#include <QCoreApplication>
#include <map>

#include "app/shell/command_ids.h"

namespace korva::ui {

namespace {

using namespace korva::cmd;

const std::map<int, std::string_view>& Strings() {
  static const std::map<int, std::string_view> strings = {
      // The framework's standard commands.
      {kFileNew, QT_TRANSLATE_NOOP("Command", "Erstellt ein neues Dokument.\nNeu")},
      {kFileOpen, QT_TRANSLATE_NOOP("Command", "Öffnet ein vorhandenes Dokument.\nÖffnen")},
      {kFileClose, QT_TRANSLATE_NOOP("Command", "Schließt das aktive Dokument.\nSchließen")},
      {kFileSave, QT_TRANSLATE_NOOP("Command", "Speichert das aktive Dokument.\nSpeichern")},
      {kFileSaveAs,
       QT_TRANSLATE_NOOP("Command", "Speichert das aktive Dokument unter einem neuen Namen.\nSpeichern unter")},
      {kFilePrintSetup,
       QT_TRANSLATE_NOOP("Command", "Ändert die Druckeroptionen und die Druckeinstellungen.\nDruckereinrichtung")},
      {kFilePrint, QT_TRANSLATE_NOOP("Command", "Druckt das aktive Dokument.\nDrucken")},
      {kFilePrintPreview, QT_TRANSLATE_NOOP("Command", "Zeigt ganze Seiten an.\nSeitenansicht")},
      {kEditUndo, QT_TRANSLATE_NOOP("Command", "Macht die letzte Aktion rückgängig.\nRückgängig")},
      {kWindowNew, QT_TRANSLATE_NOOP("Command", "Öffnet ein weiteres Fenster für das aktive Dokument.\nNeues Fenster")},
      {kWindowArrange, QT_TRANSLATE_NOOP("Command", "Ordnet Symbole am unteren Fensterrand an.\nSymbole anordnen")},
      {kWindowCascade, QT_TRANSLATE_NOOP("Command", "Ordnet Fenster so an, dass sie sich überlappen.\nÜberlappend")},
      {kWindowTile,
       QT_TRANSLATE_NOOP("Command", "Ordnet Fenster so an, dass sie sich nicht überlappen.\nNebeneinander")},
      {kAppAbout, QT_TRANSLATE_NOOP("Command", "Zeigt Programminformationen, Versionsnummer und Copyright an.\nInfo")},
      {kAppExit,
       QT_TRANSLATE_NOOP("Command", "Beendet die Anwendung; fordert zum Speichern der Dokumente auf.\nBeenden")},
      {kHelpFinder, QT_TRANSLATE_NOOP("Command", "Listet Hilfethemen auf.\nHilfethemen")},
      {kContextHelp, QT_TRANSLATE_NOOP("Command", "Zeigt Hilfe für Schaltflächen, Menüs und Fenster an.\nHilfe")},
      {kHelp,
       QT_TRANSLATE_NOOP("Command", "Zeigt Hilfe für die aktuelle Aufgabe oder den aktuellen Befehl an.\nHilfe")},
      {kNextPane, QT_TRANSLATE_NOOP("Command", "Wechselt zum nächsten Fensterausschnitt.\nNächster Ausschnitt")},
      {kPrevPane, QT_TRANSLATE_NOOP("Command", "Wechselt zum vorherigen Fensterausschnitt.\nVorheriger Ausschnitt")},
      {kViewToolbar,
       QT_TRANSLATE_NOOP("Command", "Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausblenden")},
      {kViewStatusBar,
       QT_TRANSLATE_NOOP("Command", "Blendet die Statusleiste ein oder aus.\nStatusleiste ein-/ausblenden")},
      // The picture views' edit commands.
      {kEditPaste, QT_TRANSLATE_NOOP("Command", "Fügt den Inhalt der Zwischenablage ein.\nEinfügen Zwischenablage")},
      {kEditCopy,
       QT_TRANSLATE_NOOP("Command", "Kopiert die Markierung und überträgt sie in die Zwischenablage.\nKopieren")},
      {kEditCut,
       QT_TRANSLATE_NOOP("Command", "Einen Bildbereich auswählen und in ein anderes Bild einfügen.\nAusschneiden")},
      // The program's own commands.
      {kTipOfTheDay, QT_TRANSLATE_NOOP("Command", "Anzeigen von Tip of the Day.")},
      {kComPort, QT_TRANSLATE_NOOP("Command", "COM Port einstellen\nCOM Port")},
      {kSend, QT_TRANSLATE_NOOP("Command", "Bild senden\nSenden")},
      {kReceive, QT_TRANSLATE_NOOP("Command", "Bild empfangen\nEmpfang")},
      {32775, QT_TRANSLATE_NOOP("Command", "COM Port einstellen\nCOM Port")},
      {kLoadWhole, QT_TRANSLATE_NOOP("Command", "Lade das ganze Bild (4zu3)\nLade alles")},
      {kLoadCrop, QT_TRANSLATE_NOOP("Command", "Lade das Bild und schneide ab (4zu3)\nSchneide ab")},
      {kLoadStretch,
       QT_TRANSLATE_NOOP("Command",
                         "Lade ein Bild und Konvertiere nach 340 X 256 Das Bild wird verzerr)t\nLade 340 X 256")},
      {kModeM1, QT_TRANSLATE_NOOP("Command", "Martien Mode 1\nMode M1")},
      {kNewReceiveWindow, QT_TRANSLATE_NOOP("Command", "Neues Empfangs-Fenster\nNeues RX Fenster")},
      {kRxCursorUp, QT_TRANSLATE_NOOP("Command", "Rx Cursor nach oben\nNeuer Rx Start")},
      {32786, QT_TRANSLATE_NOOP("Command", "Selektiere einen Bereich im Bild\nAusschneiden")},
      {kPictureInPicture, QT_TRANSLATE_NOOP("Command", "Bild in Bild aus der Zwischenablage\nBild in Bild")},
      {kText, QT_TRANSLATE_NOOP("Command", "Bild beschriften\nText")},
      {kQrm, QT_TRANSLATE_NOOP("Command",
                               "Bild ohne Startsignale. Mit der rechten Mousetaste scrollen.\nQRM (1200 Hz Störung)")},
      {kModeM2, QT_TRANSLATE_NOOP("Command", "Martin Mode 2\n Mode M2")},
      {kMode32s, QT_TRANSLATE_NOOP("Command", "WRAASE 32 sec/nSW 32 sec")},
      {kFont, QT_TRANSLATE_NOOP("Command", "Font auswählen\nFont")},
      {kShowReceiveWindow, QT_TRANSLATE_NOOP("Command", "Empfangsfenster in den Vordergrund holen\nRX-Fenster sehen")},
      {kTextColour, QT_TRANSLATE_NOOP("Command", "Farbe der Buchstaben eingeben\nSchriftfarbe")},
      {kTextAngle, QT_TRANSLATE_NOOP("Command", "Winkel für Text eingeben.\nSchriftwinkel")},
      {kShadow, QT_TRANSLATE_NOOP("Command", "Text mit Schatten\nSchatten")},
      {kNextWindow, QT_TRANSLATE_NOOP("Command", "Activiere das nächste Fenster\nNächstes Fenster")},
      {kStationDatabase, QT_TRANSLATE_NOOP("Command", "Datenbank\nDatenbank")},
      {kViewReception, QT_TRANSLATE_NOOP("Command",
                                         "Blendet die Empfangsanzeige (Spektrum, Wasserfall, Pegel, Abstimmung) ein "
                                         "oder aus.\nEmpfangsanzeige ein-/ausblenden")},
      {kArchive, QT_TRANSLATE_NOOP("Command", "Jedes empfangene Bild als PNG-Datei im Archivordner ablegen\nArchiv")},
      {kSendFskId, QT_TRANSLATE_NOOP("Command", "Nach jedem gesendeten Bild das Rufzeichen als FSK-ID senden\nFSK-ID")},
      {kAnyMode, QT_TRANSLATE_NOOP("Command",
                                   "Bilder in jedem Mode empfangen, dessen VIS der Konverter kennt; sonst nur im "
                                   "gewählten\nJeder Mode")},
      {kSenderStation,
       QT_TRANSLATE_NOOP("Command", "Die Station, deren FSK-ID nach dem Bild kam, in der Datenbank zeigen\nAbsender")},
      {kSenderPicture, QT_TRANSLATE_NOOP("Command", "Das empfangene Bild als \"Bild\" des Absenders in der Datenbank "
                                                    "speichern\nBild des Absenders")},
  };
  return strings;
}

}  // namespace

std::string_view CommandString(int id) {
  if (id >= kFileMruFirst && id < kFileMruFirst + kRecentFileCount) {
    return QT_TRANSLATE_NOOP("Command", "Öffnet dieses Dokument.");
  }
  if (id >= kModeOtherFirst && id < kModeOtherFirst + kModeOtherCount) {
    return QT_TRANSLATE_NOOP("Command", "Sendet in diesem Mode; ihn kennt nur der eigene Software-Konverter.");
  }
  const auto& strings = Strings();
  const auto it = strings.find(id);
  return it == strings.end() ? std::string_view() : it->second;
}

std::string TranslatedCommandString(int id) {
  const std::string_view s = CommandString(id);
  return s.empty() ? std::string() : QCoreApplication::translate("Command", s.data()).toStdString();
}

std::string CommandPrompt(int id) {
  const std::string s = TranslatedCommandString(id);
  return s.substr(0, s.find('\n'));
}

std::string CommandToolTip(int id) {
  const std::string s = TranslatedCommandString(id);
  const auto at = s.find('\n');
  return at == std::string::npos ? std::string() : s.substr(at + 1);
}

}  // namespace korva::ui

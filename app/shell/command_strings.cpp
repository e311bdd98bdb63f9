#include "app/shell/command_strings.h"

#include <map>

#include "app/shell/command_ids.h"

namespace korva::ui {

namespace {

using namespace korva::cmd;

const std::map<int, std::string_view>& Strings() {
  static const std::map<int, std::string_view> strings = {
      // The framework's standard commands.
      {kFileNew, "Erstellt ein neues Dokument.\nNeu"},
      {kFileOpen, "Öffnet ein vorhandenes Dokument.\nÖffnen"},
      {kFileClose, "Schließt das aktive Dokument.\nSchließen"},
      {kFileSave, "Speichert das aktive Dokument.\nSpeichern"},
      {kFileSaveAs, "Speichert das aktive Dokument unter einem neuen Namen.\nSpeichern unter"},
      {kFilePrintSetup, "Ändert die Druckeroptionen und die Druckeinstellungen.\nDruckereinrichtung"},
      {kFilePrint, "Druckt das aktive Dokument.\nDrucken"},
      {kFilePrintPreview, "Zeigt ganze Seiten an.\nSeitenansicht"},
      {kEditUndo, "Macht die letzte Aktion rückgängig.\nRückgängig"},
      {kWindowNew, "Öffnet ein weiteres Fenster für das aktive Dokument.\nNeues Fenster"},
      {kWindowArrange, "Ordnet Symbole am unteren Fensterrand an.\nSymbole anordnen"},
      {kWindowCascade, "Ordnet Fenster so an, dass sie sich überlappen.\nÜberlappend"},
      {kWindowTile, "Ordnet Fenster so an, dass sie sich nicht überlappen.\nNebeneinander"},
      {kAppAbout, "Zeigt Programminformationen, Versionsnummer und Copyright an.\nInfo"},
      {kAppExit, "Beendet die Anwendung; fordert zum Speichern der Dokumente auf.\nBeenden"},
      {kHelpFinder, "Listet Hilfethemen auf.\nHilfethemen"},
      {kContextHelp, "Zeigt Hilfe für Schaltflächen, Menüs und Fenster an.\nHilfe"},
      {kHelp, "Zeigt Hilfe für die aktuelle Aufgabe oder den aktuellen Befehl an.\nHilfe"},
      {kNextPane, "Wechselt zum nächsten Fensterausschnitt.\nNächster Ausschnitt"},
      {kPrevPane, "Wechselt zum vorherigen Fensterausschnitt.\nVorheriger Ausschnitt"},
      {kViewToolbar, "Blendet die Symbolleiste ein oder aus.\nSymbolleiste ein-/ausblenden"},
      {kViewStatusBar, "Blendet die Statusleiste ein oder aus.\nStatusleiste ein-/ausblenden"},
      // The picture views' edit commands.
      {kEditPaste, "Fügt den Inhalt der Zwischenablage ein.\nEinfügen Zwischenablage"},
      {kEditCopy, "Kopiert die Markierung und überträgt sie in die Zwischenablage.\nKopieren"},
      {kEditCut, "Einen Bildbereich auswählen und in ein anderes Bild einfügen.\nAusschneiden"},
      // The program's own commands.
      {kTipOfTheDay, "Anzeigen von Tip of the Day."},
      {kComPort, "COM Port einstellen\nCOM Port"},
      {kSend, "Bild senden\nSenden"},
      {kReceive, "Bild empfangen\nEmpfang"},
      {32775, "COM Port einstellen\nCOM Port"},
      {kLoadWhole, "Lade das ganze Bild (4zu3)\nLade alles"},
      {kLoadCrop, "Lade das Bild und schneide ab (4zu3)\nSchneide ab"},
      {kLoadStretch, "Lade ein Bild und Konvertiere nach 340 X 256 Das Bild wird verzerr)t\nLade 340 X 256"},
      {kModeM1, "Martien Mode 1\nMode M1"},
      {kNewReceiveWindow, "Neues Empfangs-Fenster\nNeues RX Fenster"},
      {kRxCursorUp, "Rx Cursor nach oben\nNeuer Rx Start"},
      {32786, "Selektiere einen Bereich im Bild\nAusschneiden"},
      {kPictureInPicture, "Bild in Bild aus der Zwischenablage\nBild in Bild"},
      {kText, "Bild beschriften\nText"},
      {kQrm, "Bild ohne Startsignale. Mit der rechten Mousetaste scrollen.\nQRM (1200 Hz Störung)"},
      {kModeM2, "Martin Mode 2\n Mode M2"},
      {kMode32s, "WRAASE 32 sec/nSW 32 sec"},
      {kFont, "Font auswählen\nFont"},
      {kShowReceiveWindow, "Empfangsfenster in den Vordergrund holen\nRX-Fenster sehen"},
      {kTextColour, "Farbe der Buchstaben eingeben\nSchriftfarbe"},
      {kTextAngle, "Winkel für Text eingeben.\nSchriftwinkel"},
      {kShadow, "Text mit Schatten\nSchatten"},
      {kNextWindow, "Activiere das nächste Fenster\nNächstes Fenster"},
      {kStationDatabase, "Datenbank\nDatenbank"},
      {kArchive, "Jedes empfangene Bild als PNG-Datei im Archivordner ablegen\nArchiv"},
  };
  return strings;
}

}  // namespace

std::string_view CommandString(int id) {
  if (id >= kFileMruFirst && id < kFileMruFirst + kRecentFileCount) return "Öffnet dieses Dokument.";
  const auto& strings = Strings();
  const auto it = strings.find(id);
  return it == strings.end() ? std::string_view() : it->second;
}

std::string CommandPrompt(int id) {
  const std::string_view s = CommandString(id);
  return std::string(s.substr(0, s.find('\n')));
}

std::string CommandToolTip(int id) {
  const std::string_view s = CommandString(id);
  const auto at = s.find('\n');
  return at == std::string_view::npos ? std::string() : std::string(s.substr(at + 1));
}

}  // namespace korva::ui

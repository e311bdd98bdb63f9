<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CAngleDlg</name>
    <message>
        <source>Winkel</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Winkeländerung:</source>
        <translation>Angle step:</translation>
    </message>
    <message>
        <source>Winkel für die Schrift eingeben:</source>
        <translation>Enter the angle of the text:</translation>
    </message>
</context>
<context>
    <name>CCallSignDlg</name>
    <message>
        <source>Rufzeichengröße:</source>
        <translation>Call sign size:</translation>
    </message>
    <message>
        <source>Rufzeichenposition Horizontal:</source>
        <translation>Call sign position horizontal:</translation>
    </message>
    <message>
        <source>Rufzeichenposition Vertical:</source>
        <translation>Call sign position vertical:</translation>
    </message>
    <message>
        <source>Rufzeichen:</source>
        <translation>Call sign:</translation>
    </message>
</context>
<context>
    <name>CComPortDlg</name>
    <message>
        <source>Geben Sie den COM Port ein.</source>
        <translation>Choose the COM port.</translation>
    </message>
    <message>
        <source>Konverter</source>
        <translation>Converter</translation>
    </message>
    <message>
        <source>TQ-Konverter</source>
        <translation>TQ converter</translation>
    </message>
    <message>
        <source>Der IRQ darf nicht nochmal</source>
        <translation>The IRQ must not be used</translation>
    </message>
    <message>
        <source>benutzt werden.(Mouse)</source>
        <translation>twice. (Mouse)</translation>
    </message>
    <message>
        <source>Min. Bildzeilen(180):</source>
        <translation>Min. picture lines (180):</translation>
    </message>
</context>
<context>
    <name>CConverterDlg</name>
    <message>
        <source>keine (VOX)</source>
        <translation>none (VOX)</translation>
    </message>
    <message>
        <source>RTS einer seriellen Schnittstelle</source>
        <translation>RTS of a serial port</translation>
    </message>
    <message>
        <source>DTR einer seriellen Schnittstelle</source>
        <translation>DTR of a serial port</translation>
    </message>
    <message>
        <source>CAT des Funkgeräts (Hamlib)</source>
        <translation>CAT of the rig (Hamlib)</translation>
    </message>
    <message>
        <source>rigctld (Hamlib im Netz)</source>
        <translation>rigctld (Hamlib on the network)</translation>
    </message>
    <message>
        <source>Soundkarte und PTT</source>
        <translation>Sound Card and PTT</translation>
    </message>
    <message>
        <source>Vorgabe</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>PTT testen</source>
        <translation>Test PTT</translation>
    </message>
    <message>
        <source>Konverter</source>
        <translation>Converter</translation>
    </message>
    <message>
        <source>Empfang von</source>
        <translation>Receive from</translation>
    </message>
    <message>
        <source>Senden auf</source>
        <translation>Transmit on</translation>
    </message>
    <message>
        <source>Schnittstelle</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Funkgerät (Hamlib)</source>
        <translation>Rig (Hamlib)</translation>
    </message>
    <message>
        <source>Baudrate (CAT)</source>
        <translation>Baud rate (CAT)</translation>
    </message>
    <message>
        <source>PTT-Vorlauf</source>
        <translation>PTT lead</translation>
    </message>
    <message>
        <source>PTT an und wieder aus: in Ordnung</source>
        <translation>PTT on and off again: all right</translation>
    </message>
    <message>
        <source>kein Ergebnis</source>
        <translation>no result</translation>
    </message>
    <message>
        <source>PTT wird getestet ...</source>
        <translation>Testing the PTT ...</translation>
    </message>
    <message>
        <source>Bitte ein Gerät zum Empfangen oder zum Senden wählen.</source>
        <translation>Please choose a device to receive from or to transmit on.</translation>
    </message>
    <message>
        <source>Bitte die Schnittstelle für die PTT angeben.</source>
        <translation>Please enter the port for the PTT.</translation>
    </message>
    <message>
        <source>Bitte das Funkgerät aus der Liste wählen.</source>
        <translation>Please choose the rig from the list.</translation>
    </message>
    <message>
        <source>Das geht so nicht:</source>
        <translation>This does not work:</translation>
    </message>
    <message>
        <source>Soundkarte (Software-Konverter)</source>
        <translation>Sound card (software converter)</translation>
    </message>
    <message>
        <source>Demo-Konverter mit Testbildern</source>
        <translation>Demo converter with test pictures</translation>
    </message>
    <message>
        <source>Konverter-Gerät an einer seriellen Schnittstelle</source>
        <translation>Converter box on a serial port</translation>
    </message>
</context>
<context>
    <name>CDatenView</name>
    <message>
        <source>Rufzeichen:</source>
        <translation>Call sign:</translation>
    </message>
    <message>
        <source>DATUM:</source>
        <translation>DATE:</translation>
    </message>
    <message>
        <source>Bild:</source>
        <translation>Picture:</translation>
    </message>
    <message>
        <source>Bild2:</source>
        <translation>Picture 2:</translation>
    </message>
    <message>
        <source>Bemerkung:</source>
        <translation>Remarks:</translation>
    </message>
</context>
<context>
    <name>CFirstStartDlg</name>
    <message>
        <source>Konverter</source>
        <translation>Converter</translation>
    </message>
    <message>
        <source>Womit empfängt und sendet diese Station?</source>
        <translation>What does this station receive and transmit with?</translation>
    </message>
</context>
<context>
    <name>CFontChoiceDlg</name>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Dunkelrot</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Oliv</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Marineblau</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Blaugrün</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>Silber</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Fuchsie</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>&amp;Farbe:</source>
        <translation>&amp;Color:</translation>
    </message>
    <message>
        <source>Benutzerdefiniert</source>
        <translation>Custom</translation>
    </message>
</context>
<context>
    <name>CInfoDlg</name>
    <message>
        <source>Info über KORVA32</source>
        <translation>About KORVA32</translation>
    </message>
    <message>
        <source>Freier Speicher:</source>
        <translation>Free memory:</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Bitte Rufzeichen eingeben</source>
        <translation>Please enter your call sign</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Haupt</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Betrieb</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Eine Hilfedatei gibt es nicht. Die Bedienung steht in der README des Programms.</source>
        <translation>There is no help file. The program&apos;s README describes how to use it.</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>RF</source>
        <translation>SCRL</translation>
    </message>
</context>
<context>
    <name>CSlantDlg</name>
    <message>
        <source>Schräglauf</source>
        <translation>Slant</translation>
    </message>
</context>
<context>
    <name>CTipOfDayDlg</name>
    <message>
        <source>Wußten Sie schon ...</source>
        <translation>Did you know ...</translation>
    </message>
</context>
<context>
    <name>Command</name>
    <message>
        <source>Erstellt ein neues Dokument.
Neu</source>
        <translation>Create a new document
New</translation>
    </message>
    <message>
        <source>Öffnet ein vorhandenes Dokument.
Öffnen</source>
        <translation>Open an existing document
Open</translation>
    </message>
    <message>
        <source>Schließt das aktive Dokument.
Schließen</source>
        <translation>Close the active document
Close</translation>
    </message>
    <message>
        <source>Speichert das aktive Dokument.
Speichern</source>
        <translation>Save the active document
Save</translation>
    </message>
    <message>
        <source>Speichert das aktive Dokument unter einem neuen Namen.
Speichern unter</source>
        <translation>Save the active document with a new name
Save As</translation>
    </message>
    <message>
        <source>Ändert die Druckeroptionen und die Druckeinstellungen.
Druckereinrichtung</source>
        <translation>Change the printer and printing options
Print Setup</translation>
    </message>
    <message>
        <source>Druckt das aktive Dokument.
Drucken</source>
        <translation>Print the active document
Print</translation>
    </message>
    <message>
        <source>Zeigt ganze Seiten an.
Seitenansicht</source>
        <translation>Display full pages
Print Preview</translation>
    </message>
    <message>
        <source>Macht die letzte Aktion rückgängig.
Rückgängig</source>
        <translation>Undo the last action
Undo</translation>
    </message>
    <message>
        <source>Öffnet ein weiteres Fenster für das aktive Dokument.
Neues Fenster</source>
        <translation>Open another window for the active document
New Window</translation>
    </message>
    <message>
        <source>Ordnet Symbole am unteren Fensterrand an.
Symbole anordnen</source>
        <translation>Arrange icons at the bottom of the window
Arrange Icons</translation>
    </message>
    <message>
        <source>Ordnet Fenster so an, dass sie sich überlappen.
Überlappend</source>
        <translation>Arrange windows so they overlap
Cascade Windows</translation>
    </message>
    <message>
        <source>Ordnet Fenster so an, dass sie sich nicht überlappen.
Nebeneinander</source>
        <translation>Arrange windows as non-overlapping tiles
Tile Windows</translation>
    </message>
    <message>
        <source>Zeigt Programminformationen, Versionsnummer und Copyright an.
Info</source>
        <translation>Display program information, version number and copyright
About</translation>
    </message>
    <message>
        <source>Beendet die Anwendung; fordert zum Speichern der Dokumente auf.
Beenden</source>
        <translation>Quit the application; prompts to save documents
Exit</translation>
    </message>
    <message>
        <source>Listet Hilfethemen auf.
Hilfethemen</source>
        <translation>List Help topics
Help Topics</translation>
    </message>
    <message>
        <source>Zeigt Hilfe für Schaltflächen, Menüs und Fenster an.
Hilfe</source>
        <translation>Display help for clicked on buttons, menus and windows
Help</translation>
    </message>
    <message>
        <source>Zeigt Hilfe für die aktuelle Aufgabe oder den aktuellen Befehl an.
Hilfe</source>
        <translation>Display help for current task or command
Help</translation>
    </message>
    <message>
        <source>Wechselt zum nächsten Fensterausschnitt.
Nächster Ausschnitt</source>
        <translation>Switch to the next window pane
Next Pane</translation>
    </message>
    <message>
        <source>Wechselt zum vorherigen Fensterausschnitt.
Vorheriger Ausschnitt</source>
        <translation>Switch back to the previous window pane
Previous Pane</translation>
    </message>
    <message>
        <source>Blendet die Symbolleiste ein oder aus.
Symbolleiste ein-/ausblenden</source>
        <translation>Show or hide the toolbar
Toggle Toolbar</translation>
    </message>
    <message>
        <source>Blendet die Statusleiste ein oder aus.
Statusleiste ein-/ausblenden</source>
        <translation>Show or hide the status bar
Toggle Status Bar</translation>
    </message>
    <message>
        <source>Fügt den Inhalt der Zwischenablage ein.
Einfügen Zwischenablage</source>
        <translation>Insert the clipboard contents
Paste Clipboard</translation>
    </message>
    <message>
        <source>Kopiert die Markierung und überträgt sie in die Zwischenablage.
Kopieren</source>
        <translation>Copy the selection and put it on the clipboard
Copy</translation>
    </message>
    <message>
        <source>Einen Bildbereich auswählen und in ein anderes Bild einfügen.
Ausschneiden</source>
        <translation>Select a part of the picture and paste it into another picture
Cut</translation>
    </message>
    <message>
        <source>Anzeigen von Tip of the Day.</source>
        <translation>Show the Tip of the Day.</translation>
    </message>
    <message>
        <source>COM Port einstellen
COM Port</source>
        <translation>Set the COM port
COM Port</translation>
    </message>
    <message>
        <source>Bild senden
Senden</source>
        <translation>Send the picture
Send</translation>
    </message>
    <message>
        <source>Bild empfangen
Empfang</source>
        <translation>Receive a picture
Receive</translation>
    </message>
    <message>
        <source>Lade das ganze Bild (4zu3)
Lade alles</source>
        <translation>Load the whole picture (4 to 3)
Load Whole</translation>
    </message>
    <message>
        <source>Lade das Bild und schneide ab (4zu3)
Schneide ab</source>
        <translation>Load the picture and crop it (4 to 3)
Crop</translation>
    </message>
    <message>
        <source>Lade ein Bild und Konvertiere nach 340 X 256 Das Bild wird verzerr)t
Lade 340 X 256</source>
        <translation>Load a picture and convert it to 340 X 256; the picture is distorted
Load 340 X 256</translation>
    </message>
    <message>
        <source>Martien Mode 1
Mode M1</source>
        <translation>Martin Mode 1
Mode M1</translation>
    </message>
    <message>
        <source>Neues Empfangs-Fenster
Neues RX Fenster</source>
        <translation>New receive window
New RX Window</translation>
    </message>
    <message>
        <source>Rx Cursor nach oben
Neuer Rx Start</source>
        <translation>RX cursor to the top
New RX Start</translation>
    </message>
    <message>
        <source>Selektiere einen Bereich im Bild
Ausschneiden</source>
        <translation>Select an area of the picture
Cut</translation>
    </message>
    <message>
        <source>Bild in Bild aus der Zwischenablage
Bild in Bild</source>
        <translation>Picture in picture from the clipboard
Picture in Picture</translation>
    </message>
    <message>
        <source>Bild beschriften
Text</source>
        <translation>Label the picture
Text</translation>
    </message>
    <message>
        <source>Bild ohne Startsignale. Mit der rechten Mousetaste scrollen.
QRM (1200 Hz Störung)</source>
        <translation>Picture without start signals. Scroll with the right mouse button.
QRM (1200 Hz interference)</translation>
    </message>
    <message>
        <source>Martin Mode 2
 Mode M2</source>
        <translation>Martin Mode 2
 Mode M2</translation>
    </message>
    <message>
        <source>WRAASE 32 sec/nSW 32 sec</source>
        <translation>WRAASE 32 sec/nBW 32 sec</translation>
    </message>
    <message>
        <source>Font auswählen
Font</source>
        <translation>Choose the font
Font</translation>
    </message>
    <message>
        <source>Empfangsfenster in den Vordergrund holen
RX-Fenster sehen</source>
        <translation>Bring the receive window to the front
Show RX Window</translation>
    </message>
    <message>
        <source>Farbe der Buchstaben eingeben
Schriftfarbe</source>
        <translation>Choose the color of the letters
Text Color</translation>
    </message>
    <message>
        <source>Winkel für Text eingeben.
Schriftwinkel</source>
        <translation>Enter the angle of the text.
Text Angle</translation>
    </message>
    <message>
        <source>Text mit Schatten
Schatten</source>
        <translation>Text with a shadow
Shadow</translation>
    </message>
    <message>
        <source>Activiere das nächste Fenster
Nächstes Fenster</source>
        <translation>Activate the next window
Next Window</translation>
    </message>
    <message>
        <source>Datenbank
Datenbank</source>
        <translation>Database
Database</translation>
    </message>
    <message>
        <source>Jedes empfangene Bild als PNG-Datei im Archivordner ablegen
Archiv</source>
        <translation>Keep every received picture as a PNG file in the archive folder
Archive</translation>
    </message>
    <message>
        <source>Öffnet dieses Dokument.</source>
        <translation>Open this document</translation>
    </message>
    <message>
        <source>Drücken Sie F1, um Hilfe zu erhalten.</source>
        <translation>For Help, press F1</translation>
    </message>
    <message>
        <source>Nach jedem gesendeten Bild das Rufzeichen als FSK-ID senden
FSK-ID</source>
        <translation>Send the call sign as an FSK ID after every picture sent
FSK ID</translation>
    </message>
    <message>
        <source>Blendet die Empfangsanzeige (Spektrum, Wasserfall, Pegel, Abstimmung) ein oder aus.
Empfangsanzeige ein-/ausblenden</source>
        <translation>Show or hide the reception panel (spectrum, waterfall, level, tuning)
Toggle Reception Panel</translation>
    </message>
    <message>
        <source>Bilder in jedem Mode empfangen, dessen VIS der Konverter kennt; sonst nur im gewählten
Jeder Mode</source>
        <translation>Receive pictures in every mode whose VIS the converter knows; otherwise only in the one selected
Any mode</translation>
    </message>
    <message>
        <source>Sendet in diesem Mode; ihn kennt nur der eigene Software-Konverter.</source>
        <translation>Sends in this mode; only the program's own software converter knows it.</translation>
    </message>
    <message>
        <source>Die Station, deren FSK-ID nach dem Bild kam, in der Datenbank zeigen
Absender</source>
        <translation>Show the station whose FSK ID followed the picture in the database
Sender</translation>
    </message>
    <message>
        <source>Das empfangene Bild als &quot;Bild&quot; des Absenders in der Datenbank speichern
Bild des Absenders</source>
        <translation>Store the received picture as the sender&apos;s &quot;Picture&quot; in the database
Sender&apos;s Picture</translation>
    </message>
</context>
<context>
    <name>ConverterQueries</name>
    <message>
        <source>korva-converter antwortet nicht</source>
        <translation>korva-converter does not answer</translation>
    </message>
</context>
<context>
    <name>ConverterStatus</name>
    <message>
        <source>fehlt</source>
        <translation>missing</translation>
    </message>
    <message>
        <source>Konverter</source>
        <translation>Converter</translation>
    </message>
    <message>
        <source>sendet</source>
        <translation>transmitting</translation>
    </message>
    <message>
        <source>empfängt</source>
        <translation>receiving</translation>
    </message>
    <message>
        <source>bereit</source>
        <translation>ready</translation>
    </message>
    <message>
        <source>Testbilder</source>
        <translation>test pictures</translation>
    </message>
    <message>
        <source>Empfang von</source>
        <translation>receiving from</translation>
    </message>
    <message>
        <source>Senden auf</source>
        <translation>transmitting on</translation>
    </message>
    <message>
        <source>an</source>
        <translation>on</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Empfang</source>
        <translation>Reception</translation>
    </message>
    <message>
        <source>Senden</source>
        <translation>Transmission</translation>
    </message>
</context>
<context>
    <name>DialogFields</name>
    <message>
        <source>Bitte geben Sie eine ganze Zahl ein.</source>
        <translation>Please enter an integer.</translation>
    </message>
    <message>
        <source>Bitte geben Sie eine ganze Zahl zwischen %1 und %2 ein.</source>
        <translation>Please enter an integer between %1 and %2.</translation>
    </message>
    <message>
        <source>Bitte geben Sie nicht mehr als %1 Zeichen ein.</source>
        <translation>Please enter no more than %1 characters.</translation>
    </message>
</context>
<context>
    <name>DocManager</name>
    <message>
        <source>Alle Dateien (*.*) (*)</source>
        <translation>All Files (*.*) (*)</translation>
    </message>
    <message>
        <source>Dateityp Bitmap(*.bmp)</source>
        <translation>File type Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Dateityp TIF(*.tif)</source>
        <translation>File type TIF (*.tif)</translation>
    </message>
    <message>
        <source>Dateityp JPG(*.jpg)</source>
        <translation>File type JPG (*.jpg)</translation>
    </message>
    <message>
        <source>Dateityp PCD(*.pcd)</source>
        <translation>File type PCD (*.pcd)</translation>
    </message>
    <message>
        <source>Dateityp PCX(*.pcx)</source>
        <translation>File type PCX (*.pcx)</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Alle Bilder</source>
        <translation>All Pictures</translation>
    </message>
</context>
<context>
    <name>DocTemplate</name>
    <message>
        <source>Unbenannt</source>
        <translation>Untitled</translation>
    </message>
</context>
<context>
    <name>LibraryDialog</name>
    <message>
        <source>TIFF-Optionen</source>
        <translation>TIFF Options</translation>
    </message>
    <message>
        <source>TIFF-Konvertierung</source>
        <translation>TIFF Conversion</translation>
    </message>
    <message>
        <source>PCX-Optionen</source>
        <translation>PCX Options</translation>
    </message>
    <message>
        <source>PCX-Konvertierung</source>
        <translation>PCX Conversion</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Bits pro Pixel:</source>
        <translation>Bits per pixel:</translation>
    </message>
    <message>
        <source>Farbtyp:</source>
        <translation>Color type:</translation>
    </message>
    <message>
        <source>Farbtiefe:</source>
        <translation>Color depth:</translation>
    </message>
    <message>
        <source>Komprimierung</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>RLE-komprimiert</source>
        <translation>RLE compressed</translation>
    </message>
    <message>
        <source>Unkomprimiert</source>
        <translation>Uncompressed</translation>
    </message>
    <message>
        <source>Streifengröße (KB):</source>
        <translation>Strip size (KB):</translation>
    </message>
    <message>
        <source>Konvertierung in Arbeit</source>
        <translation>Conversion in progress</translation>
    </message>
    <message>
        <source>Bereits erledigt:</source>
        <translation>Done so far:</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Neu	Strg+N</source>
        <translation>&amp;New	Ctrl+N</translation>
    </message>
    <message>
        <source>Ö&amp;ffnen...	Strg+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>S&amp;peichern	Strg+S</source>
        <translation>&amp;Save	Ctrl+S</translation>
    </message>
    <message>
        <source>Speichern &amp;unter...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>&amp;Drucken...	Strg+P</source>
        <translation>&amp;Print...	Ctrl+P</translation>
    </message>
    <message>
        <source>Sei&amp;tenansicht</source>
        <translation>Print Pre&amp;view</translation>
    </message>
    <message>
        <source>Drucker&amp;einrichtung...</source>
        <translation>P&amp;rint Setup...</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Rückgängig	Strg+Z</source>
        <translation>&amp;Undo	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Ausschneiden	Strg+X</source>
        <translation>Cu&amp;t	Ctrl+X</translation>
    </message>
    <message>
        <source>&amp;Kopieren	Strg+C</source>
        <translation>&amp;Copy	Ctrl+C</translation>
    </message>
    <message>
        <source>E&amp;infügen	Strg+V</source>
        <translation>&amp;Paste	Ctrl+V</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Funktionstasten</source>
        <translation>&amp;Function Keys</translation>
    </message>
    <message>
        <source>S&amp;tatusleiste</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>&amp;Fenster</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>Neues &amp;Fenster</source>
        <translation>&amp;New Window</translation>
    </message>
    <message>
        <source>Über&amp;lappend</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>&amp;Nebeneinander</source>
        <translation>&amp;Tile</translation>
    </message>
    <message>
        <source>&amp;Symbole anordnen</source>
        <translation>&amp;Arrange Icons</translation>
    </message>
    <message>
        <source>B&amp;etrieb</source>
        <translation>&amp;Operation</translation>
    </message>
    <message>
        <source>&amp;Mode</source>
        <translation>&amp;Mode</translation>
    </message>
    <message>
        <source>  &amp;8 sec S/W</source>
        <translation>  &amp;8 sec B/W</translation>
    </message>
    <message>
        <source>1&amp;6 sec S/W</source>
        <translation>1&amp;6 sec B/W</translation>
    </message>
    <message>
        <source>&amp;32 sec S/W</source>
        <translation>&amp;32 sec B/W</translation>
    </message>
    <message>
        <source>6&amp;4 sec S/W</source>
        <translation>6&amp;4 sec B/W</translation>
    </message>
    <message>
        <source>E&amp;instellungen</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Schraeglauf</source>
        <translation>&amp;Slant</translation>
    </message>
    <message>
        <source>Soundkarte und &amp;PTT...</source>
        <translation>Sound Card and &amp;PTT...</translation>
    </message>
    <message>
        <source>Empfangene Bilder &amp;archivieren</source>
        <translation>&amp;Archive Received Pictures</translation>
    </message>
    <message>
        <source>Schrift</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Rufzeichen</source>
        <translation>Call Sign</translation>
    </message>
    <message>
        <source>Schriftfarbe</source>
        <translation>Text Color</translation>
    </message>
    <message>
        <source>Schattenfarbe</source>
        <translation>Shadow Color</translation>
    </message>
    <message>
        <source>&amp;Hilfethemen</source>
        <translation>&amp;Help Topics</translation>
    </message>
    <message>
        <source>Inf&amp;o über KORVA32...</source>
        <translation>&amp;About KORVA32...</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Letzte Datei</source>
        <translation>Recent File</translation>
    </message>
    <message>
        <source>Rufzeichen als FSK-ID senden</source>
        <translation>Send Call Sign as FSK ID</translation>
    </message>
    <message>
        <source>&amp;Empfang</source>
        <translation>&amp;Reception</translation>
    </message>
    <message>
        <source>Robot und &amp;PD</source>
        <translation>Robot and &amp;PD</translation>
    </message>
    <message>
        <source>Robot &amp;36</source>
        <translation>Robot &amp;36</translation>
    </message>
    <message>
        <source>Robot &amp;72</source>
        <translation>Robot &amp;72</translation>
    </message>
    <message>
        <source>PD &amp;50</source>
        <translation>PD &amp;50</translation>
    </message>
    <message>
        <source>PD &amp;90</source>
        <translation>PD &amp;90</translation>
    </message>
    <message>
        <source>PD &amp;120</source>
        <translation>PD &amp;120</translation>
    </message>
    <message>
        <source>PD 1&amp;60</source>
        <translation>PD 1&amp;60</translation>
    </message>
    <message>
        <source>PD 1&amp;80</source>
        <translation>PD 1&amp;80</translation>
    </message>
    <message>
        <source>PD &amp;240</source>
        <translation>PD &amp;240</translation>
    </message>
    <message>
        <source>PD 29&amp;0</source>
        <translation>PD 29&amp;0</translation>
    </message>
    <message>
        <source>&amp;Jeden Mode empfangen</source>
        <translation>Receive &amp;any mode</translation>
    </message>
    <message>
        <source>Station des Absenders...</source>
        <translation>Sender&apos;s Station...</translation>
    </message>
    <message>
        <source>Bild beim Absender speichern</source>
        <translation>Store Picture with Sender</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <source>Tips file ist nicht vorhanden in der Directory</source>
        <translation>The tips file is not in the directory</translation>
    </message>
    <message>
        <source>Error beim lesen vom Tips File</source>
        <translation>Error reading the tips file</translation>
    </message>
    <message>
        <source>1-Bit-DIB enthält Farben!
Es wird eine 4-Bit-TIFF-Grafik erzeugt!</source>
        <translation>1-bit DIB contains colors!
A 4-bit TIFF picture is written!</translation>
    </message>
    <message>
        <source>CCITT-Komprimierung wird nicht unterstützt!</source>
        <translation>CCITT compression is not supported!</translation>
    </message>
    <message>
        <source>CIE L*a*b*-Farbformat wird nicht unterstützt!</source>
        <translation>CIE L*a*b* color format is not supported!</translation>
    </message>
    <message>
        <source>CMYK-Farbformat wird nicht unterstützt!</source>
        <translation>CMYK color format is not supported!</translation>
    </message>
    <message>
        <source>ConvertJPGtoDIB: Die JPEG-Datei ist beschädigt, das Bild kann unvollständig sein. (%1)</source>
        <translation>ConvertJPGtoDIB: The JPEG file is damaged, the picture may be incomplete. (%1)</translation>
    </message>
    <message>
        <source>ConvertJPGtoDIB: Fehler beim Lesen der JPEG-Datei! (%1)</source>
        <translation>ConvertJPGtoDIB: Error reading the JPEG file! (%1)</translation>
    </message>
    <message>
        <source>ConvertJPGtoDIB: Fehler beim Öffnen der Datei!</source>
        <translation>ConvertJPGtoDIB: Error opening the file!</translation>
    </message>
    <message>
        <source>ConvertJPGtoDIB: Kein Dateiname vorhanden!</source>
        <translation>ConvertJPGtoDIB: No file name!</translation>
    </message>
    <message>
        <source>ConvertJPGtoDIB: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>ConvertJPGtoDIB: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>CopyDIB: Keine DIB vorhanden!</source>
        <translation>CopyDIB: No DIB present!</translation>
    </message>
    <message>
        <source>CopyDIB: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>CopyDIB: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>CreateDIBPalette: Keine DIB vorhanden!</source>
        <translation>CreateDIBPalette: No DIB present!</translation>
    </message>
    <message>
        <source>CreateDIBPalette: Keine Unterstützung von OS/2 DIBs!</source>
        <translation>CreateDIBPalette: OS/2 DIBs are not supported!</translation>
    </message>
    <message>
        <source>CreateDIBPalette: Zu wenig Speicher vorhanden!</source>
        <translation>CreateDIBPalette: Not enough memory!</translation>
    </message>
    <message>
        <source>CropDIB: Keine DIB vorhanden!</source>
        <translation>CropDIB: No DIB present!</translation>
    </message>
    <message>
        <source>CropDIB: Keine Unterstützung für OS/2-Bitmaps!</source>
        <translation>CropDIB: OS/2 bitmaps are not supported!</translation>
    </message>
    <message>
        <source>CropDIB: Keine Unterstützung für RLE-Bitmaps!</source>
        <translation>CropDIB: RLE bitmaps are not supported!</translation>
    </message>
    <message>
        <source>CropDIB: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>CropDIB: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>DDBtoDIB: Fehler in GetDIBits bei Datenübertragung!</source>
        <translation>DDBtoDIB: GetDIBits failed transferring the data!</translation>
    </message>
    <message>
        <source>DDBtoDIB: Fehler in GetDIBits bei RLE-DIBs!</source>
        <translation>DDBtoDIB: GetDIBits failed on RLE DIBs!</translation>
    </message>
    <message>
        <source>DDBtoDIB: Keine DDB vorhanden!</source>
        <translation>DDBtoDIB: No DDB present!</translation>
    </message>
    <message>
        <source>DDBtoDIB: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>DDBtoDIB: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>DIB16To24: Es liegt eine RLE-DIB vor!</source>
        <translation>DIB16To24: This is an RLE DIB!</translation>
    </message>
    <message>
        <source>DIB16To24: Es liegt keine 16-Bit-DIB vor!</source>
        <translation>DIB16To24: This is not a 16-bit DIB!</translation>
    </message>
    <message>
        <source>DIB16To24: Keine DIB vorhanden!</source>
        <translation>DIB16To24: No DIB present!</translation>
    </message>
    <message>
        <source>DIB16To24: Keine Unterstützung für OS/2-Bitmaps!</source>
        <translation>DIB16To24: OS/2 bitmaps are not supported!</translation>
    </message>
    <message>
        <source>DIB16To24: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>DIB16To24: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>DIB1To24: Keine DIB vorhanden!</source>
        <translation>DIB1To24: No DIB present!</translation>
    </message>
    <message>
        <source>DIB1To4: Es liegt keine 1-Bit-DIB vor!</source>
        <translation>DIB1To4: This is not a 1-bit DIB!</translation>
    </message>
    <message>
        <source>DIB1To4: Keine DIB vorhanden!</source>
        <translation>DIB1To4: No DIB present!</translation>
    </message>
    <message>
        <source>DIB1To4: Keine Unterstützung für OS/2-Bitmaps!</source>
        <translation>DIB1To4: OS/2 bitmaps are not supported!</translation>
    </message>
    <message>
        <source>DIB1To4: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>DIB1To4: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>DIB1To8: Keine DIB vorhanden!</source>
        <translation>DIB1To8: No DIB present!</translation>
    </message>
    <message>
        <source>DIB24to8: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>DIB24to8: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>DIB32To24: Es liegt eine RLE-DIB vor!</source>
        <translation>DIB32To24: This is an RLE DIB!</translation>
    </message>
    <message>
        <source>DIB32To24: Es liegt keine 32-Bit-DIB vor!</source>
        <translation>DIB32To24: This is not a 32-bit DIB!</translation>
    </message>
    <message>
        <source>DIB32To24: Keine DIB vorhanden!</source>
        <translation>DIB32To24: No DIB present!</translation>
    </message>
    <message>
        <source>DIB32To24: Keine Unterstützung für OS/2-Bitmaps!</source>
        <translation>DIB32To24: OS/2 bitmaps are not supported!</translation>
    </message>
    <message>
        <source>DIB32To24: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>DIB32To24: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>DIB4To24: Keine DIB vorhanden!</source>
        <translation>DIB4To24: No DIB present!</translation>
    </message>
    <message>
        <source>DIB4To8: Es liegt keine 4-Bit-DIB vor!</source>
        <translation>DIB4To8: This is not a 4-bit DIB!</translation>
    </message>
    <message>
        <source>DIB4To8: Keine DIB vorhanden!</source>
        <translation>DIB4To8: No DIB present!</translation>
    </message>
    <message>
        <source>DIB4To8: Keine Unterstützung für OS/2-Bitmaps!</source>
        <translation>DIB4To8: OS/2 bitmaps are not supported!</translation>
    </message>
    <message>
        <source>DIB4To8: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>DIB4To8: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>DIB4to8: Es liegt eine RLE-DIB vor!</source>
        <translation>DIB4to8: This is an RLE DIB!</translation>
    </message>
    <message>
        <source>DIB8To24: Es liegt eine RLE-DIB vor!</source>
        <translation>DIB8To24: This is an RLE DIB!</translation>
    </message>
    <message>
        <source>DIB8To24: Es liegt keine 8-Bit-DIB vor!</source>
        <translation>DIB8To24: This is not a 8-bit DIB!</translation>
    </message>
    <message>
        <source>DIB8To24: Keine DIB vorhanden!</source>
        <translation>DIB8To24: No DIB present!</translation>
    </message>
    <message>
        <source>DIB8To24: Keine Unterstützung für OS/2-Bitmaps!</source>
        <translation>DIB8To24: OS/2 bitmaps are not supported!</translation>
    </message>
    <message>
        <source>DIB8To24: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>DIB8To24: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>DIBtoDDB: Keine DIB vorhanden!</source>
        <translation>DIBtoDDB: No DIB present!</translation>
    </message>
    <message>
        <source>Die Aufteilung in Farbebenen wird nicht unterstützt!</source>
        <translation>Separate color planes are not supported!</translation>
    </message>
    <message>
        <source>Dieser Bildaufbau (Tiled Image) wird nicht unterstützt!</source>
        <translation>This picture layout (tiled image) is not supported!</translation>
    </message>
    <message>
        <source>Dieser Datenaufbau (Fillorder != 1) wird nicht unterstützt!</source>
        <translation>This data layout (Fillorder != 1) is not supported!</translation>
    </message>
    <message>
        <source>ExtraSamples werden nicht unterstützt!</source>
        <translation>ExtraSamples are not supported!</translation>
    </message>
    <message>
        <source>Falsche Bildgröße in der TIFF-Datei!</source>
        <translation>Wrong picture size in the TIFF file!</translation>
    </message>
    <message>
        <source>Falsche Byte-Reihenfolge!
Keine TIFF-Datei!</source>
        <translation>Wrong byte order!
Not a TIFF file!</translation>
    </message>
    <message>
        <source>Falsche TIFF-Kennung!</source>
        <translation>Wrong TIFF identifier!</translation>
    </message>
    <message>
        <source>Falsches Farbformat in der PCX-Datei!</source>
        <translation>Wrong color format in the PCX file!</translation>
    </message>
    <message>
        <source>Falsches Farbformat in der TIFF-Datei!</source>
        <translation>Wrong color format in the TIFF file!</translation>
    </message>
    <message>
        <source>Farbpalette (ColorMap) fehlt in der TIFF-Datei!</source>
        <translation>The color palette (ColorMap) is missing in the TIFF file!</translation>
    </message>
    <message>
        <source>Fehler beim Dekodieren der PCD-Datei!</source>
        <translation>Error decoding the PCD file!</translation>
    </message>
    <message>
        <source>Fehler beim Dekodieren der PCX-Datei!</source>
        <translation>Error decoding the PCX file!</translation>
    </message>
    <message>
        <source>Fehler beim Dekodieren der TIFF-Datei!</source>
        <translation>Error decoding the TIFF file!</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der PCD-Datei!</source>
        <translation>Error reading the PCD file!</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der PCX-Datei!</source>
        <translation>Error reading the PCX file!</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der TIFF-Datei!</source>
        <translation>Error reading the TIFF file!</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der PCX-Bilddaten!</source>
        <translation>Error writing the PCX picture data!</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der TIFF-Datei!</source>
        <translation>Error writing the TIFF file!</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der TIFF-Datei</source>
        <translation>Error writing the TIFF file</translation>
    </message>
    <message>
        <source>Fehler in 16-Bit-DIB!</source>
        <translation>Error in 16-bit DIB!</translation>
    </message>
    <message>
        <source>Fehler in 32-Bit-DIB!</source>
        <translation>Error in 32-bit DIB!</translation>
    </message>
    <message>
        <source>Fehler in Bitmap!</source>
        <translation>Error in bitmap!</translation>
    </message>
    <message>
        <source>Fehler in RLE-Bitmap!</source>
        <translation>Error in RLE bitmap!</translation>
    </message>
    <message>
        <source>GetDIBBitPerPixel: Keine DIB vorhanden!</source>
        <translation>GetDIBBitPerPixel: No DIB present!</translation>
    </message>
    <message>
        <source>GetDIBHeight: Keine DIB vorhanden!</source>
        <translation>GetDIBHeight: No DIB present!</translation>
    </message>
    <message>
        <source>GetDIBWidth: Keine DIB vorhanden!</source>
        <translation>GetDIBWidth: No DIB present!</translation>
    </message>
    <message>
        <source>GetDIBXPelsPerMeter: Keine DIB vorhanden!</source>
        <translation>GetDIBXPelsPerMeter: No DIB present!</translation>
    </message>
    <message>
        <source>GetDIBYPelsPerMeter: Keine DIB vorhanden!</source>
        <translation>GetDIBYPelsPerMeter: No DIB present!</translation>
    </message>
    <message>
        <source>GrayDIB: Keine DIB vorhanden!</source>
        <translation>GrayDIB: No DIB present!</translation>
    </message>
    <message>
        <source>GrayDIB: Keine Unterstützung für OS/2-Bitmaps!</source>
        <translation>GrayDIB: OS/2 bitmaps are not supported!</translation>
    </message>
    <message>
        <source>GrayDIB: Keine Unterstützung für RLE-Bitmaps!</source>
        <translation>GrayDIB: RLE bitmaps are not supported!</translation>
    </message>
    <message>
        <source>Gruppe 3 Fax-Format wird nicht unterstützt!</source>
        <translation>Group 3 fax format is not supported!</translation>
    </message>
    <message>
        <source>Gruppe 4 Fax-Format wird nicht unterstützt!</source>
        <translation>Group 4 fax format is not supported!</translation>
    </message>
    <message>
        <source>IFD liegt außerhalb der TIFF-Datei!</source>
        <translation>The IFD lies outside the TIFF file!</translation>
    </message>
    <message>
        <source>JPEG-Format wird nicht unterstützt!</source>
        <translation>JPEG format is not supported!</translation>
    </message>
    <message>
        <source>Kein IFD-Eintrag!</source>
        <translation>No IFD entry!</translation>
    </message>
    <message>
        <source>Kein Zeiger auf lpPCDStruct vorhanden!</source>
        <translation>No pointer to lpPCDStruct!</translation>
    </message>
    <message>
        <source>Kein Zeiger auf lpTIFStruct vorhanden!</source>
        <translation>No pointer to lpTIFStruct!</translation>
    </message>
    <message>
        <source>Keine DIB vorhanden!</source>
        <translation>No DIB present!</translation>
    </message>
    <message>
        <source>Keine PCX- oder SCR-Datei!</source>
        <translation>Not a PCX or SCR file!</translation>
    </message>
    <message>
        <source>Keine Unterstützung für OS/2-Bitmap!</source>
        <translation>OS/2 bitmaps are not supported!</translation>
    </message>
    <message>
        <source>Keine gültige PCD-Datei!</source>
        <translation>Not a valid PCD file!</translation>
    </message>
    <message>
        <source>Kennung der Farbpalette ist fehlerhaft!</source>
        <translation>The color palette identifier is wrong!</translation>
    </message>
    <message>
        <source>PCD-Datei nicht lesbar!</source>
        <translation>PCD file not readable!</translation>
    </message>
    <message>
        <source>PCX-Datei konnte nicht erzeugt werden!</source>
        <translation>The PCX file could not be created!</translation>
    </message>
    <message>
        <source>PCX-Datei nicht lesbar!</source>
        <translation>PCX file not readable!</translation>
    </message>
    <message>
        <source>Predictor wird für dieses Farbformat nicht unterstützt!</source>
        <translation>Predictor is not supported for this color format!</translation>
    </message>
    <message>
        <source>RLEtoDIB: Es liegt keine RLE-Bitmap vor!</source>
        <translation>RLEtoDIB: This is not an RLE bitmap!</translation>
    </message>
    <message>
        <source>RLEtoDIB: Keine DIB vorhanden!</source>
        <translation>RLEtoDIB: No DIB present!</translation>
    </message>
    <message>
        <source>RLEtoDIB: Keine Unterstützung für OS/2-Bitmaps!</source>
        <translation>RLEtoDIB: OS/2 bitmaps are not supported!</translation>
    </message>
    <message>
        <source>RLEtoDIB: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>RLEtoDIB: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>ReadDIB: Fehler beim Lesen der BMP-Datei!</source>
        <translation>ReadDIB: Error reading the BMP file!</translation>
    </message>
    <message>
        <source>ReadDIB: Fehler beim Öffnen der Datei!</source>
        <translation>ReadDIB: Error opening the file!</translation>
    </message>
    <message>
        <source>ReadDIB: Keine Dateiname vorhanden!</source>
        <translation>ReadDIB: No file name!</translation>
    </message>
    <message>
        <source>ReadDIB: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>ReadDIB: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>ReadDIBInfo: Fehler beim Lesen des BMP-Dateikopfs!</source>
        <translation>ReadDIBInfo: Error reading the BMP file header!</translation>
    </message>
    <message>
        <source>ReadDIBInfo: Fehler beim Lesen des DIB-Informationsblocks!</source>
        <translation>ReadDIBInfo: Error reading the DIB information block!</translation>
    </message>
    <message>
        <source>ReadDIBInfo: Keine Gültige Dateihandle vorhanden!</source>
        <translation>ReadDIBInfo: No valid file handle!</translation>
    </message>
    <message>
        <source>ReadDIBInfo: Keine gültige BMP-Datei!</source>
        <translation>ReadDIBInfo: Not a valid BMP file!</translation>
    </message>
    <message>
        <source>ReadDIBInfo: Unbekanntes DIB-Format!</source>
        <translation>ReadDIBInfo: Unknown DIB format!</translation>
    </message>
    <message>
        <source>ReadDIBInfo: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>ReadDIBInfo: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>Schreiben einer PCD-Datei wird nicht unterstützt!</source>
        <translation>Writing a PCD file is not supported!</translation>
    </message>
    <message>
        <source>SetDIBXPelsPerMeter: Keine DIB vorhanden!</source>
        <translation>SetDIBXPelsPerMeter: No DIB present!</translation>
    </message>
    <message>
        <source>SetDIBYPelsPerMeter: Keine DIB vorhanden!</source>
        <translation>SetDIBYPelsPerMeter: No DIB present!</translation>
    </message>
    <message>
        <source>SmallSizeDIB: Es liegt eine RLE-DIB vor!</source>
        <translation>SmallSizeDIB: This is an RLE DIB!</translation>
    </message>
    <message>
        <source>SmallSizeDIB: Keine DIB vorhanden!</source>
        <translation>SmallSizeDIB: No DIB present!</translation>
    </message>
    <message>
        <source>SmallSizeDIB: Keine Unterstützung für OS/2-Bitmaps!</source>
        <translation>SmallSizeDIB: OS/2 bitmaps are not supported!</translation>
    </message>
    <message>
        <source>SmallSizeDIB: Zu wenig Speicher für DIB vorhanden!</source>
        <translation>SmallSizeDIB: Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>Streifentabelle der TIFF-Datei ist fehlerhaft!</source>
        <translation>The strip table of the TIFF file is wrong!</translation>
    </message>
    <message>
        <source>TIFF-Datei konnte nicht erzeugt werden!</source>
        <translation>The TIFF file could not be created!</translation>
    </message>
    <message>
        <source>TIFF-Datei nicht lesbar!</source>
        <translation>TIFF file not readable!</translation>
    </message>
    <message>
        <source>TIFF-Datenbereich ist nicht vorhanden!</source>
        <translation>The TIFF data area is missing!</translation>
    </message>
    <message>
        <source>TIFF-Streifen liegt außerhalb der Datei!</source>
        <translation>A TIFF strip lies outside the file!</translation>
    </message>
    <message>
        <source>Transparenzmasken-Farbformat wird nicht unterstützt!</source>
        <translation>Transparency mask color format is not supported!</translation>
    </message>
    <message>
        <source>Unbekanntes 24-Bit-Format der PCX-Datei</source>
        <translation>Unknown 24-bit format of the PCX file</translation>
    </message>
    <message>
        <source>Unbekanntes 4-Bit-Format der PCX-Datei</source>
        <translation>Unknown 4-bit format of the PCX file</translation>
    </message>
    <message>
        <source>Unbekanntes 8-Bit-Format der PCX-Datei</source>
        <translation>Unknown 8-bit format of the PCX file</translation>
    </message>
    <message>
        <source>Unbekanntes Farbformat in DIB!</source>
        <translation>Unknown color format in DIB!</translation>
    </message>
    <message>
        <source>Unbekanntes Komprimierungsformat!</source>
        <translation>Unknown compression format!</translation>
    </message>
    <message>
        <source>Ungültiger LZW-Code %1!</source>
        <translation>Invalid LZW code %1!</translation>
    </message>
    <message>
        <source>WriteDIB: Fehler beim Erzeugen der Datei!</source>
        <translation>WriteDIB: Error creating the file!</translation>
    </message>
    <message>
        <source>WriteDIB: Fehler beim Schreiben in die Datei!</source>
        <translation>WriteDIB: Error writing to the file!</translation>
    </message>
    <message>
        <source>WriteDIB: Keine DIB vorhanden!</source>
        <translation>WriteDIB: No DIB present!</translation>
    </message>
    <message>
        <source>WriteDIB: Keine Dateiname vorhanden!</source>
        <translation>WriteDIB: No file name!</translation>
    </message>
    <message>
        <source>YCbCr-Farbformat wird nicht unterstützt!</source>
        <translation>YCbCr color format is not supported!</translation>
    </message>
    <message>
        <source>Zu wenig Speicher für Bitmap vorhanden!</source>
        <translation>Not enough memory for the bitmap!</translation>
    </message>
    <message>
        <source>Zu wenig Speicher für DIB vorhanden!</source>
        <translation>Not enough memory for the DIB!</translation>
    </message>
    <message>
        <source>Zu wenig Speicher für LZW-Präfixtabelle vorhanden!</source>
        <translation>Not enough memory for the LZW prefix table!</translation>
    </message>
    <message>
        <source>Zu wenig Speicher für PCX-Bitmap vorhanden</source>
        <translation>Not enough memory for the PCX bitmap</translation>
    </message>
    <message>
        <source>Zu wenig Speicher für TIFF-Datei vorhanden!</source>
        <translation>Not enough memory for the TIFF file!</translation>
    </message>
    <message>
        <source>Zu wenig Speicher für TIFF-Konvertierung vorhanden!</source>
        <translation>Not enough memory for the TIFF conversion!</translation>
    </message>
    <message>
        <source>Zu wenig Speicher für die Dekomprimierung vorhanden!</source>
        <translation>Not enough memory for decompression!</translation>
    </message>
    <message>
        <source>Das Dokument konnte nicht geöffnet werden.</source>
        <translation>The document could not be opened.</translation>
    </message>
    <message>
        <source> Wollen Sie das empfangene Bild senden?</source>
        <translation> Do you want to send the received picture?</translation>
    </message>
    <message>
        <source>Falsches Fileformat</source>
        <translation>Wrong file format</translation>
    </message>
    <message>
        <source> Dieses Fenster wird gesendet</source>
        <translation> This window is being sent</translation>
    </message>
    <message>
        <source> In dieses Fenster wird empfangen</source>
        <translation> This window is receiving</translation>
    </message>
    <message>
        <source>Kein aktueller Datensatz.</source>
        <translation>No current record.</translation>
    </message>
    <message>
        <source>Kein neuer oder bearbeiteter Datensatz.</source>
        <translation>No new or edited record.</translation>
    </message>
    <message>
        <source>Der Datensatz ist nicht mehr da: er wurde inzwischen geändert oder gelöscht. Bitte das Rufzeichen neu eingeben.</source>
        <translation>The record is no longer there: it was changed or deleted meanwhile. Please enter the call sign again.</translation>
    </message>
    <message>
        <source>Der Datensatz ist nicht eindeutig: mehrere Zeilen der Tabelle gleichen ihm. Nichts wurde geändert.</source>
        <translation>The record is not unique: several rows of the table match it. Nothing was changed.</translation>
    </message>
    <message>
        <source>Empfangene Bilder können nicht archiviert werden:</source>
        <translation>Received pictures cannot be archived:</translation>
    </message>
    <message>
        <source>Die Datenquelle &quot;%1&quot; kann nicht geöffnet werden.</source>
        <translation>The data source &quot;%1&quot; cannot be opened.</translation>
    </message>
    <message>
        <source>Die Datenquelle &quot;%1&quot; antwortet nicht.</source>
        <translation>The data source &quot;%1&quot; does not answer.</translation>
    </message>
    <message>
        <source>Der Datensatz ist nicht eindeutig: mehrere Zeilen der Tabelle gleichen ihm. %1 Zeilen wurden geändert; die Datenquelle kann das nicht zurücknehmen.</source>
        <translation>The record is not unique: several rows of the table match it. %1 rows were changed; the data source cannot take that back.</translation>
    </message>
</context>
<context>
    <name>TextSettings</name>
    <message>
        <source>Farbe</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>korva::ui::ConverterProcess</name>
    <message>
        <source>keine Antwort</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>von außen beendet</source>
        <translation>ended from outside</translation>
    </message>
    <message>
        <source>beendet</source>
        <translation>ended</translation>
    </message>
    <message>
        <source>Ende mit Status %1</source>
        <translation>ended with status %1</translation>
    </message>
</context>
<context>
    <name>korva::ui::ReceptionDock</name>
    <message>
        <source>Empfang</source>
        <translation>Reception</translation>
    </message>
    <message>
        <source>Ein Konverter-Gerät meldet keine Empfangswerte: Spektrum, Pegel und Abstimmung zeigt nur der Software-Konverter.</source>
        <translation>A converter box reports no reception figures: spectrum, level and tuning come only from the software converter.</translation>
    </message>
    <message>
        <source>Der Software-Konverter meldet keine Empfangswerte (er läuft nicht, oder ohne Statuskanal).</source>
        <translation>The software converter reports no reception figures (it is not running, or runs without a status channel).</translation>
    </message>
    <message>
        <source>Der Software-Konverter empfängt von keiner Soundkarte (Demo-Konverter mit Testbildern).</source>
        <translation>The software converter receives from no sound card (demo converter with test pictures).</translation>
    </message>
    <message>
        <source>Die Soundkarte des Software-Konverters ist nicht mehr da.</source>
        <translation>The software converter's sound card has gone.</translation>
    </message>
</context>
<context>
    <name>korva::ui::ReceptionPanel</name>
    <message>
        <source>Jetzt starten</source>
        <translation>Start now</translation>
    </message>
    <message>
        <source>Empfängt ein Bild in der eingestellten Betriebsart sofort, ohne auf seinen VIS-Code zu warten; die nächsten Synchronimpulse legen seine Zeilen fest.</source>
        <translation>Receives a picture in the selected mode at once, without waiting for its VIS code; the next syncs place its lines.</translation>
    </message>
    <message>
        <source>Pegel</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>%1 dB</source>
        <translation>%1 dB</translation>
    </message>
    <message>
        <source>kein Signal</source>
        <translation>no signal</translation>
    </message>
    <message>
        <source>Rauschabstand: %1    Ablage: %2 Hz    Sync: %3 %</source>
        <translation>SNR: %1    Offset: %2 Hz    Sync: %3 %</translation>
    </message>
    <message>
        <source>Kein Bild</source>
        <translation>No picture</translation>
    </message>
    <message>
        <source>Bild in %1, Zeile %2 von %3</source>
        <translation>Picture in %1, line %2 of %3</translation>
    </message>
    <message>
        <source>Rauschabstand: –    Ablage: –    Sync: –</source>
        <translation>SNR: –    Offset: –    Sync: –</translation>
    </message>
    <message>
        <source>Kein Empfang</source>
        <translation>Not receiving</translation>
    </message>
</context>
<context>
    <name>korva::ui::SoftwareConverter</name>
    <message>
        <source>Konverter läuft nicht</source>
        <translation>Converter not running</translation>
    </message>
    <message>
        <source>Der Software-Konverter startet nicht: %1</source>
        <translation>The software converter does not start: %1</translation>
    </message>
    <message>
        <source>Konverter läuft</source>
        <translation>Converter running</translation>
    </message>
    <message>
        <source>Der Software-Konverter ist beendet worden (%1) und wird nicht wieder gestartet. &quot;Soundkarte und PTT&quot; startet ihn neu.</source>
        <translation>The software converter has ended (%1) and is not started again. &quot;Sound Card and PTT&quot; starts it anew.</translation>
    </message>
    <message>
        <source>Der Software-Konverter ist beendet worden (%1) und wird neu gestartet.</source>
        <translation>The software converter has ended (%1) and is started again.</translation>
    </message>
</context>
<context>
    <name>korva::ui::WindowList</name>
    <message>
        <source>Weitere Fenster...</source>
        <translation>More Windows...</translation>
    </message>
    <message>
        <source>Fenster auswählen</source>
        <translation>Select Window</translation>
    </message>
</context>
</TS>

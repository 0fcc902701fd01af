<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TFormOptionen</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Basic Adjustments</source>
        <translation>Grundeinstellungen</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Kleinbilder</translation>
    </message>
    <message>
        <source>External DLLs</source>
        <translation>Externe DLLs</translation>
    </message>
    <message>
        <source>Start Folder Left</source>
        <translation>Startverzeichnis links</translation>
    </message>
    <message>
        <source>Start Folder Right</source>
        <translation>Startverzeichnis rechts</translation>
    </message>
    <message>
        <source>Working Directory</source>
        <translation>Arbeitsverzeichnis</translation>
    </message>
    <message>
        <source>Name Of The Log File</source>
        <translation>Name der Protokolldatei</translation>
    </message>
    <message>
        <source>Constant Value For Start Value Button</source>
        <translation>Wert für Start-Wert Taster</translation>
    </message>
    <message>
        <source>Your Own File Extensions</source>
        <translation>Eigene Dateiendungen</translation>
    </message>
    <message>
        <source>Your Own Filter Masks</source>
        <translation>Eigene Filterdefinitionen</translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>Day/Month/Year</source>
        <translation>Tag/Monat/Jahr</translation>
    </message>
    <message>
        <source>Month/Day/Year</source>
        <translation>Monat/Tag/Jahr</translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>24 Hours</source>
        <translation>24 Stunden</translation>
    </message>
    <message>
        <source>12 Hours</source>
        <translation>12 Stunden</translation>
    </message>
    <message>
        <source>Show Hidden Files And Folders</source>
        <translation>Versteckte Dateien / Ordner anzeigen</translation>
    </message>
    <message>
        <source>History Of Runs</source>
        <translation>Verlauf der Läufe</translation>
    </message>
    <message>
        <source>Keep Runs For Days</source>
        <translation>Läufe aufbewahren, Tage</translation>
    </message>
    <message>
        <source>Keep At Most Runs</source>
        <translation>Höchstens aufbewahren, Läufe</translation>
    </message>
    <message>
        <source>No Limit</source>
        <translation>unbegrenzt</translation>
    </message>
    <message>
        <source>PopUp Thumbnail Preview</source>
        <translation>PopUp Kleinbildvorschau</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Size [Pixel]</source>
        <translation>Grösse [Pixel]</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Durchsichtig</translation>
    </message>
    <message>
        <source>Opaque</source>
        <translation>Undurchsichtig</translation>
    </message>
    <message>
        <source>Thumbnail Preview</source>
        <translation>Kleinbildvorschau</translation>
    </message>
    <message>
        <source>Cache</source>
        <translation>Zwischenspeicher</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>Hervorheben</translation>
    </message>
    <message>
        <source>No Highlight</source>
        <translation>nicht hervorheben</translation>
    </message>
    <message>
        <source>Same Color</source>
        <translation>gleiche Farbe</translation>
    </message>
    <message>
        <source>Multi Color</source>
        <translation>verschieden Farben</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Rand</translation>
    </message>
    <message>
        <source>Border Just For Pictures</source>
        <translation>Rand nur bei Bildern verwenden</translation>
    </message>
    <message>
        <source>Hide Caption</source>
        <translation>Beschriftung verstecken</translation>
    </message>
    <message>
        <source>Show Thumbnail With Details</source>
        <translation>Kleinbild mit Details anzeigen</translation>
    </message>
    <message>
        <source>Show Detailed Hint</source>
        <translation>Detaillierten Hinweis anzeigen</translation>
    </message>
    <message>
        <source>Show Small Icon</source>
        <translation>Kleines Icon anzeigen</translation>
    </message>
    <message>
        <source>Show XL Icons (WinXP)</source>
        <translation>XL Icons anzeigen (WinXP)</translation>
    </message>
    <message>
        <source>Load All Thumbs At Once</source>
        <translation>Alle Kleinbilder auf einmal laden</translation>
    </message>
    <message>
        <source>Border Size</source>
        <translation>Randgrösse</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Horizontal Spacing</source>
        <translation>Horizontaler Abstand</translation>
    </message>
    <message>
        <source>Vertical Spacing</source>
        <translation>Vertikaler Abstand</translation>
    </message>
    <message>
        <source>Use Cached Thumbs</source>
        <translation>Kleinbilder speichern</translation>
    </message>
    <message>
        <source>Storage Location</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <source>Central</source>
        <translation>Zentral</translation>
    </message>
    <message>
        <source>Per Folder</source>
        <translation>Pro Verzeichnis</translation>
    </message>
    <message>
        <source>Linked DLLs</source>
        <translation>Eingebundene DLLs</translation>
    </message>
    <message>
        <source>Available DLLs</source>
        <translation>Verfügbare DLLs</translation>
    </message>
    <message>
        <source>Add DLL</source>
        <translation>DLL hinzufügen</translation>
    </message>
    <message>
        <source>Remove DLL</source>
        <translation>DLL enfernen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Select Left Start-Directory</source>
        <translation>Linkes Startverzeichnis auswählen</translation>
    </message>
    <message>
        <source>Select Right Start-Directory</source>
        <translation>Rechtes Startverzeichnis auswählen</translation>
    </message>
    <message>
        <source>Select Working Directory</source>
        <translation>Arbeitsverzeichnis auswählen</translation>
    </message>
    <message>
        <source>Please select the start directory:</source>
        <translation>Bitte wählen Sie das gewünschte Startverzeichnis aus:</translation>
    </message>
    <message>
        <source>Please select the working directory:</source>
        <translation>Bitte wählen Sie das gewünschte Arbeitsverzeichnis aus:</translation>
    </message>
    <message>
        <source>The start value must be a number from 0 to 2147483647.</source>
        <translation>Der Start-Wert muss eine Zahl von 0 bis 2147483647 sein.</translation>
    </message>
    <message>
        <source>Please enter a start value.</source>
        <translation>Bitte geben Sie einen Start-Wert ein.</translation>
    </message>
    <message>
        <source>Please choose a working directory.</source>
        <translation>Bitte wählen Sie ein Arbeitsverzeichnis aus.</translation>
    </message>
    <message>
        <source>Please enter the name of the log file.</source>
        <translation>Bitte geben Sie den Namen der Protokolldatei ein.</translation>
    </message>
    <message>
        <source>The name of the log file must not contain &quot;/&quot;.</source>
        <translation>Der Name der Protokolldatei darf kein &quot;/&quot; enthalten.</translation>
    </message>
    <message>
        <source>The value of %1 is out of range.</source>
        <translation>Der Wert von %1 liegt außerhalb des erlaubten Bereichs.</translation>
    </message>
    <message>
        <source>The settings could not be stored:
%1</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden:
%1</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TFileInfos</name>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Sec.</source>
        <translation>Sek.</translation>
    </message>
    <message>
        <source>Save Adjustments</source>
        <translation>Vorgenommene Änderungen speichern</translation>
    </message>
    <message>
        <source>1.Line: Creation
2.Line: Last Write
3.Line: Last Access</source>
        <translation>1.Zeile: Erstellt
2.Zeile: Geändert am
3.Zeile: Letzter Zugriff</translation>
    </message>
    <message>
        <source>Do you want to save the adjustments?</source>
        <translation>Sollen die vorgenommenen Änderungen gespeichert werden?</translation>
    </message>
    <message>
        <source>Invalid argument to date encode</source>
        <translation>Ungültiges Argument zum Codieren des Datums</translation>
    </message>
    <message>
        <source>The creation date cannot be changed on this system; the other dates were saved.</source>
        <translation>Das Erstellungsdatum kann auf diesem System nicht geändert werden; die anderen Daten wurden gespeichert.</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>Schreibgeschützt</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Versteckt</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Bitmap File Information</source>
        <translation>Informationen über die Bitmap-Datei</translation>
    </message>
    <message>
        <source>Size [Pixel]</source>
        <translation>Abmessungen [Pixel]</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source> Width: </source>
        <translation> Breite: </translation>
    </message>
    <message>
        <source> Height: </source>
        <translation> Höhe: </translation>
    </message>
    <message>
        <source> Bits Per Pixel: </source>
        <translation> Bits pro Pixel: </translation>
    </message>
    <message>
        <source> Max. Number Of Colors: </source>
        <translation> Max. Farbanzahl: </translation>
    </message>
    <message>
        <source> Bitmap Size [Byte]: </source>
        <translation> Bitmap Größe [Byte]: </translation>
    </message>
    <message>
        <source> Horizontal: </source>
        <translation> Horizontal: </translation>
    </message>
    <message>
        <source> Vertical: </source>
        <translation> Vertikal: </translation>
    </message>
    <message>
        <source>Color Palette</source>
        <translation>Farbpalette</translation>
    </message>
    <message>
        <source>Bitmap Color-Palette</source>
        <translation>Bitmap Farb-Palette</translation>
    </message>
    <message>
        <source>Here you can see the color palette of the choosen bitmap file.
If the number of colors is greater than 256 then only the
first 256 colors are displayed.</source>
        <translation>Hier wird die Farbpalette der ausgewählten Bitmap-Datei angezeigt.
Ist die Anzahl der Farben größer als 256 werden nur die
ersten 256 Farben dargestellt.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>EXIF</source>
        <translation>EXIF</translation>
    </message>
    <message>
        <source>IPTC</source>
        <translation>IPTC</translation>
    </message>
    <message>
        <source>JPEG File Information</source>
        <translation>Informationen über die JPEG-Datei</translation>
    </message>
    <message>
        <source>Thumbnail Size [Pixel]</source>
        <translation>Thumbnailabmessungen [Pixel]</translation>
    </message>
    <message>
        <source> Comment: </source>
        <translation> Kommentar: </translation>
    </message>
    <message>
        <source> Number Of Components: </source>
        <translation> Komponentenanzahl: </translation>
    </message>
    <message>
        <source> JFIF Version: </source>
        <translation> JFIF Version: </translation>
    </message>
    <message>
        <source>Resolution [%1]</source>
        <translation>Auflösung [%1]</translation>
    </message>
    <message>
        <source>EXIF Data Stored In The JPEG-File</source>
        <translation>In der JPEG-Datei gespeicherte EXIF Daten</translation>
    </message>
    <message>
        <source>Verbose Trace</source>
        <translation>Erweiterte Darstellung</translation>
    </message>
    <message>
        <source>IPTC Info Stored In The JPEG-File</source>
        <translation>In der JPEG-Datei gespeicherte IPTC Info</translation>
    </message>
    <message>
        <source>Choose Tags</source>
        <translation>Tags auswählen</translation>
    </message>
    <message>
        <source>Write Tags ...</source>
        <translation>Tags speichern ...</translation>
    </message>
    <message>
        <source> No IPTC info detected.</source>
        <translation> Es wurde keine IPTC Information gefunden.</translation>
    </message>
    <message>
        <source>Save picture as:</source>
        <translation>Bild speichern unter:</translation>
    </message>
    <message>
        <source>You haven`t entered a name for the picture file yet.
Do you want to enter a name now?</source>
        <translation>Sie haben noch keinen Namen für die Bilddatei eingegeben.
Möchten Sie jetzt einen Namen eingeben?</translation>
    </message>
    <message>
        <source>Write the changed IPTC tags into the picture %1 itself?

A new file is written and checked first; the old file is moved to the trash.</source>
        <translation>Die geänderten IPTC-Tags in das Bild %1 selbst schreiben?

Zuerst wird eine neue Datei geschrieben und geprüft; die alte Datei kommt in den Papierkorb.</translation>
    </message>
    <message>
        <source>IPTC tags written into %1; the old file is in the trash.</source>
        <translation>IPTC-Tags in %1 geschrieben; die alte Datei liegt im Papierkorb.</translation>
    </message>
    <message>
        <source>A file with the name selected by you already exists.</source>
        <translation>Es existiert bereits eine Datei mit dem von Ihnen gewählten Namen.</translation>
    </message>
    <message>
        <source>Choices Dialogue</source>
        <translation>Tag Auswahl-Dialog</translation>
    </message>
    <message>
        <source>Tags Available</source>
        <translation>Vorhandene Tags</translation>
    </message>
    <message>
        <source>Used Tags</source>
        <translation>Verwendete Tags</translation>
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
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source> File Name: </source>
        <translation> Dateiname: </translation>
    </message>
    <message>
        <source> Folder Name: </source>
        <translation> Ordnername: </translation>
    </message>
    <message>
        <source> File Size [Byte]: </source>
        <translation> Dateigrösse [Byte]: </translation>
    </message>
</context>
<context>
    <name>TFontTTFInfo</name>
    <message>
        <source>TrueType Font Information</source>
        <translation>TrueType Font Informationen</translation>
    </message>
    <message>
        <source> Name Of Style: </source>
        <translation> Name des Stils: </translation>
    </message>
    <message>
        <source> Complete Name: </source>
        <translation> Kompletter Name: </translation>
    </message>
    <message>
        <source>The font file cannot be opened.</source>
        <translation>Die Schriftdatei kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>This file holds no font names that can be read.</source>
        <translation>Diese Datei enthält keine lesbaren Schriftnamen.</translation>
    </message>
    <message>
        <source>The font file is too large to draw a sample.</source>
        <translation>Die Schriftdatei ist zu groß, um ein Beispiel zu zeigen.</translation>
    </message>
    <message>
        <source>The font cannot be drawn: the file is damaged or not a TrueType font.</source>
        <translation>Die Schrift kann nicht gezeigt werden: die Datei ist beschädigt oder keine TrueType-Schrift.</translation>
    </message>
</context>
</TS>

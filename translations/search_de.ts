<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TFileSearch</name>
    <message>
        <source>Name And Location</source>
        <translation>Name und Ort</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Containing Text</source>
        <translation>Enthaltener Text</translation>
    </message>
    <message>
        <source>Case Sensitive</source>
        <translation>Schreibung beachten</translation>
    </message>
    <message>
        <source>Location To Search</source>
        <translation>Suchort</translation>
    </message>
    <message>
        <source>Search Directories Recursive</source>
        <translation>Verzeichnisse rekursiv durchsuchen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Find Files</source>
        <translation>Dateien suchen</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Accessed</source>
        <translation>Zugriff</translation>
    </message>
    <message>
        <source>After Date</source>
        <translation>Nach Datum</translation>
    </message>
    <message>
        <source>After Time</source>
        <translation>Nach Zeit</translation>
    </message>
    <message>
        <source>Before Date</source>
        <translation>Vor Datum</translation>
    </message>
    <message>
        <source>Before Time</source>
        <translation>Vor Zeit</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Readonly</source>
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
        <source>Directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>Attributes Must Exactly Match</source>
        <translation>Attribute müssen exakt übereinstimmen</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>At Least</source>
        <translation>Mindestgrösse</translation>
    </message>
    <message>
        <source>At Most</source>
        <translation>Maximalgrösse</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Verzeichnis auswählen</translation>
    </message>
    <message>
        <source>Please select the directory to be scanned:</source>
        <translation>Bitte wählen Sie das zu durchsuchende Verzeichnis aus:</translation>
    </message>
    <message>
        <source>%1 folder(s) searched and %2 file(s) found - %3 second(s)</source>
        <translation>%1 Verzeichnis(se) durchsucht und %2 Datei(en) gefunden - %3 Sekunde(n)</translation>
    </message>
    <message>
        <source>Search aborted - </source>
        <translation>Suche wurde unterbrochen - </translation>
    </message>
    <message>
        <source>Names to look for, several separated by &quot;;&quot; (for example *.txt;*.doc)</source>
        <translation>Gesuchte Namen, mehrere durch &quot;;&quot; getrennt (zum Beispiel *.txt;*.doc)</translation>
    </message>
    <message>
        <source>Text the files must contain</source>
        <translation>Text, den die Dateien enthalten müssen</translation>
    </message>
    <message>
        <source>Folder to search</source>
        <translation>Zu durchsuchendes Verzeichnis</translation>
    </message>
    <message>
        <source>Search As You Type From The Catalog</source>
        <translation>Beim Tippen im Katalog suchen</translation>
    </message>
    <message>
        <source>Names are looked up in the catalog of the location while they are typed</source>
        <translation>Die Namen werden schon beim Tippen im Katalog des Suchorts gesucht</translation>
    </message>
    <message>
        <source>Build Catalog</source>
        <translation>Katalog aufbauen</translation>
    </message>
    <message>
        <source>Reads every name below the location (the home folder for &quot;/&quot;) into the catalog</source>
        <translation>Liest alle Namen unterhalb des Suchorts (bei &quot;/&quot; des Benutzerordners) in den Katalog</translation>
    </message>
    <message>
        <source>Stop Building</source>
        <translation>Aufbau anhalten</translation>
    </message>
    <message>
        <source>from the catalog</source>
        <translation>aus dem Katalog</translation>
    </message>
    <message>
        <source>The saved catalog was refused (%1); build it again.</source>
        <translation>Der gespeicherte Katalog wurde abgelehnt (%1); bitte neu aufbauen.</translation>
    </message>
    <message>
        <source>Building the catalog was stopped.</source>
        <translation>Der Aufbau des Katalogs wurde angehalten.</translation>
    </message>
    <message>
        <source>The location could not be read: %1</source>
        <translation>Der Suchort konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The catalog could not be saved: %1</source>
        <translation>Der Katalog konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Building the catalog: %1 folders, %2 names</source>
        <translation>Katalog wird aufgebaut: %1 Verzeichnisse, %2 Namen</translation>
    </message>
    <message>
        <source>Reading the catalog...</source>
        <translation>Katalog wird gelesen ...</translation>
    </message>
    <message>
        <source>No catalog yet: build one of the location.</source>
        <translation>Noch kein Katalog: bitte einen des Suchorts aufbauen.</translation>
    </message>
    <message>
        <source>The catalog does not hold this location: build one of it.</source>
        <translation>Der Katalog enthält diesen Suchort nicht: bitte einen davon aufbauen.</translation>
    </message>
    <message>
        <source>Catalog: %1 names, current</source>
        <translation>Katalog: %1 Namen, aktuell</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 Std.</translation>
    </message>
    <message>
        <source>%1 d</source>
        <translation>%1 Tg.</translation>
    </message>
    <message>
        <source>Catalog: %1 names, checked %2 ago</source>
        <translation>Katalog: %1 Namen, geprüft vor %2</translation>
    </message>
    <message>
        <source>The first %1 names found in the catalog - %2 ms; Find shows all</source>
        <translation>Die ersten %1 im Katalog gefundenen Namen - %2 ms; Suchen zeigt alle</translation>
    </message>
    <message>
        <source>%1 name(s) found in the catalog - %2 ms</source>
        <translation>%1 Name(n) im Katalog gefunden - %2 ms</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>Metadaten</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Taken From</source>
        <translation>Aufgenommen ab</translation>
    </message>
    <message>
        <source>Taken Until</source>
        <translation>Aufgenommen bis</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Make or model of the camera (EXIF), a part of it is enough</source>
        <translation>Hersteller oder Modell der Kamera (EXIF), ein Teil davon genügt</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Width of the picture in pixels; an empty field is no bound</source>
        <translation>Breite des Bildes in Pixeln; ein leeres Feld ist keine Grenze</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Height of the picture in pixels; an empty field is no bound</source>
        <translation>Höhe des Bildes in Pixeln; ein leeres Feld ist keine Grenze</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>Stichwort</translation>
    </message>
    <message>
        <source>A keyword of the picture (IPTC), a part of it is enough</source>
        <translation>Ein Stichwort des Bildes (IPTC), ein Teil davon genügt</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Bildunterschrift</translation>
    </message>
    <message>
        <source>The caption of the picture (IPTC)</source>
        <translation>Die Bildunterschrift (IPTC)</translation>
    </message>
    <message>
        <source>By-line</source>
        <translation>Urheber</translation>
    </message>
    <message>
        <source>The author of the picture (IPTC by-line)</source>
        <translation>Der Urheber des Bildes (IPTC By-line)</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Artist of the MP3 file (ID3 tag)</source>
        <translation>Interpret der MP3-Datei (ID3-Tag)</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Album of the MP3 file (ID3 tag)</source>
        <translation>Album der MP3-Datei (ID3-Tag)</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Title of the MP3 file (ID3 tag)</source>
        <translation>Titel der MP3-Datei (ID3-Tag)</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Genre of the MP3 file (ID3 tag)</source>
        <translation>Genre der MP3-Datei (ID3-Tag)</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Year of the MP3 file (ID3 tag); an empty field is no bound</source>
        <translation>Jahr der MP3-Datei (ID3-Tag); ein leeres Feld ist keine Grenze</translation>
    </message>
    <message>
        <source>Family</source>
        <translation>Familie</translation>
    </message>
    <message>
        <source>Family name of the TrueType font, a part of it is enough</source>
        <translation>Familienname der TrueType-Schrift, ein Teil davon genügt</translation>
    </message>
    <message>
        <source>Only files that carry these fields are read: JPEG and TIFF pictures, MP3 files, TrueType fonts.</source>
        <translation>Gelesen werden nur Dateien, die diese Felder tragen: JPEG- und TIFF-Bilder, MP3-Dateien, TrueType-Schriften.</translation>
    </message>
</context>
<context>
    <name>TIconExtraction</name>
    <message>
        <source>Search Icons</source>
        <translation>Icons suchen</translation>
    </message>
    <message>
        <source>Save Icons</source>
        <translation>Icons speichern</translation>
    </message>
    <message>
        <source>Save Icons as BMP</source>
        <translation>Icons als BMP speichern</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Search Directories Recursive</source>
        <translation>Verzeichnisse rekursiv durchsuchen</translation>
    </message>
    <message>
        <source>Destination Directory</source>
        <translation>Zielverzeichnis</translation>
    </message>
    <message>
        <source>Set destination directory. Please click !!!</source>
        <translation>Zielverzeichnis festlegen. Bitte klicken !!!</translation>
    </message>
    <message>
        <source>No file marked yet !</source>
        <translation>Es wurde noch keine Datei ausgewählt !</translation>
    </message>
    <message>
        <source>No file found !</source>
        <translation>Keine Datei gefunden !</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Das Verzeichnis %1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The journal cannot be written, the icons were not saved:
%1</source>
        <translation>Das Journal kann nicht geschrieben werden, die Icons wurden nicht gespeichert:
%1</translation>
    </message>
    <message>
        <source>%1 of %2 icons could not be saved into %3.</source>
        <translation>%1 von %2 Icons konnten nicht in %3 gespeichert werden.</translation>
    </message>
    <message>
        <source>Selection of a destination directory</source>
        <translation>Auswahl eines Zielverzeichnisses</translation>
    </message>
    <message>
        <source>To call the dialog for the selection of a destination directory
please click once with the left mouse button into this field.</source>
        <translation>Um den Dialog für die Auswahl eines Zielverzeichnisses aufzurufen
klicken Sie bitte einmal mit der linken Maustaste in dieses Feld.</translation>
    </message>
</context>
</TS>

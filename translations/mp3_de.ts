<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TMp3Layer</name>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Sort after artist saved in id3 tag</source>
        <translation>nach im ID3-Tag gespeicherten Interpreten sortieren</translation>
    </message>
    <message>
        <source>Set ID3 Tags</source>
        <translation>ID3 Tags schreiben</translation>
    </message>
    <message>
        <source>Write id3 tags to mp3 - files</source>
        <translation>ID3 Tags in MP3 - Dateien übertragen</translation>
    </message>
    <message>
        <source>Show possible adjustments</source>
        <translation>Einstellmöglichkeiten einblenden</translation>
    </message>
    <message>
        <source>Hide possible adjustments</source>
        <translation>Einstellmöglichkeiten ausblenden</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Title saved in id3 tag</source>
        <translation>Im ID3 Tag gespeicherter Titel</translation>
    </message>
    <message>
        <source>Artist saved in id3 tag</source>
        <translation>Im ID3 Tag gespeicherter Interpret</translation>
    </message>
    <message>
        <source>Album saved in id3 tag</source>
        <translation>Im ID3 Tag gespeichertes Album</translation>
    </message>
    <message>
        <source>Year of publishing saved in id3 tag</source>
        <translation>Im ID3 Tag gespeichertes Erscheinungsjahr</translation>
    </message>
    <message>
        <source>Comment saved in id3 tag</source>
        <translation>Im ID3 Tag gespeicherter Kommentar</translation>
    </message>
    <message>
        <source>Genre saved in id3 tag</source>
        <translation>Im ID3 Tag gespeichertes Genre</translation>
    </message>
    <message>
        <source>Track number saved in id3 tag</source>
        <translation>Im ID3 Tag gespeicherter Track</translation>
    </message>
    <message>
        <source> ID3 Tag </source>
        <translation> ID3 Tag </translation>
    </message>
    <message>
        <source>ID3 Tag Version</source>
        <translation>ID3 Tag Version</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Remove ID3 Tag</source>
        <translation>ID3 Tag entfernen</translation>
    </message>
    <message>
        <source>Do you want to save the changes ?</source>
        <translation>Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>Data couldn`t be changed.
Maybe the file %1
is write protected or in use.</source>
        <translation>Daten konnten nicht geändert werden.
Möglicherweise ist die Datei %1
schreibgeschützt oder in Gebrauch.</translation>
    </message>
    <message>
        <source>The file %1
is not MPEG audio; no tag was written.</source>
        <translation>Die Datei %1
ist keine MPEG-Audiodatei; es wurde kein Tag geschrieben.</translation>
    </message>
</context>
<context>
    <name>TMP3TagAdjustments</name>
    <message>
        <source>Set Album Tags</source>
        <translation>Album Tags setzen</translation>
    </message>
    <message>
        <source>Filename -&gt; ID3 Tag</source>
        <translation>Dateiname -&gt; ID3 Tag</translation>
    </message>
    <message>
        <source>Delete Entries</source>
        <translation>Einträge löschen</translation>
    </message>
    <message>
        <source>Name of the album</source>
        <translation>Name des Albums</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Name of artist/group</source>
        <translation>Name des Künstlers/der Künstlerin/ der Gruppe</translation>
    </message>
    <message>
        <source>List of artists/groups</source>
        <translation>Liste der Künstler/Künstlerinnen/Gruppen</translation>
    </message>
    <message>
        <source>List of titles available</source>
        <translation>Liste der vorhandenen Titel</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Year of publishing</source>
        <translation>Erscheinungsjahr</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>ID3 Tag Version</source>
        <translation>ID3 Tag Version</translation>
    </message>
    <message>
        <source>Here you can choose the id3 tag version</source>
        <translation>Hier können Sie die gewünschte ID3 Tag Version einstellen</translation>
    </message>
    <message>
        <source>At version 1.1 the 1. titel in the list will get the trackno. 1, the 2. trackno 2 aso.</source>
        <translation>Bei Version 1.1 erhält der 1. Titel in der Liste die Tracknr 1, der 2. die Tracknr 2 usw.</translation>
    </message>
    <message>
        <source>Number of data fields per filename</source>
        <translation>Anzahl Datenfelder / Dateiname</translation>
    </message>
    <message>
        <source>Here you can choose the number of data fields contained within the filenames.</source>
        <translation>Hier können Sie auswählen wieviele Datenfelder die Dateinamen enthalten.</translation>
    </message>
    <message>
        <source>Here you can choose the content of the first data field.</source>
        <translation>Hier können Sie den Inhalt des ersten Datenfeldes auswählen.</translation>
    </message>
    <message>
        <source>Here you can choose the content of the second data field.</source>
        <translation>Hier können Sie den Inhalt des zweiten Datenfeldes auswählen.</translation>
    </message>
    <message>
        <source>Here you can choose the content of the third data field.</source>
        <translation>Hier können Sie den Inhalt des dritten Datenfeldes auswählen.</translation>
    </message>
    <message>
        <source>Here you can choose the content of the fourth data field.</source>
        <translation>Hier können Sie den Inhalt des vierten Datenfeldes auswählen.</translation>
    </message>
    <message>
        <source>Here you can choose the content of the fifth data field.</source>
        <translation>Hier können Sie den Inhalt des fünften Datenfeldes auswählen.</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>Cut-Off Sign</source>
        <translation>Trennzeichen</translation>
    </message>
    <message>
        <source>This field is already used in a diffrent position.</source>
        <translation>Dieses Feld wurde schon an einer anderen Position verwendet.</translation>
    </message>
</context>
<context>
    <name>TFileRename</name>
    <message>
        <source>You haven`t entered a cut-off sign yet !</source>
        <translation>Es wurde noch kein Trennzeichen angegeben !</translation>
    </message>
    <message>
        <source>You haven`t selected the content for all data fields yet !</source>
        <translation>Sie haben noch nicht für alle Datenfelder den Inhalt definiert !</translation>
    </message>
    <message>
        <source>You haven`t selected a genre yet !
Do you want to retrieve that now ?</source>
        <translation>Sie haben noch kein Genre ausgewählt.
Möchten Sie das jetzt nachholen ?</translation>
    </message>
    <message>
        <source>You haven`t entered a comment yet !
Do you want to retrieve that now ?</source>
        <translation>Sie haben noch keinen Kommentar eingegeben.
Möchten Sie das jetzt nachholen ?</translation>
    </message>
    <message>
        <source>There are not enough titles
in the title list !</source>
        <translation>Es wurden zu wenige Titel
in die Titelliste eingetragen !</translation>
    </message>
    <message>
        <source>There are not enough artists
in the artist list !</source>
        <translation>Es wurden zu wenige Interpreten
in die Interpretenliste eingetragen !</translation>
    </message>
    <message>
        <source>ID3 Tag couldn`t be inserted.
Maybe the file %1
is write protected or in use.</source>
        <translation>ID3 Tag konnte nicht übertragen werden.
Möglicherweise ist die Datei %1
schreibgeschützt oder in Gebrauch.</translation>
    </message>
    <message>
        <source>Writing ID3 tags ...</source>
        <translation>ID3 Tags werden geschrieben ...</translation>
    </message>
    <message>
        <source>These files are not MPEG audio or their tag cannot be read; no tag was written:</source>
        <translation>Diese Dateien sind keine MPEG-Audiodateien oder ihr Tag kann nicht gelesen werden; es wurde kein Tag geschrieben:</translation>
    </message>
    <message>
        <source>Reading ID3 tags ...</source>
        <translation>ID3 Tags werden gelesen ...</translation>
    </message>
</context>
</TS>

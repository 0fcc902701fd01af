<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TFolderRename</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Here you can choose the desired criterion</source>
        <translation>Hier können Sie das gewünschte Kriterium auswählen</translation>
    </message>
    <message>
        <source>Replace Symbol Series</source>
        <translation>Zeichen(-kette) ersetzen</translation>
    </message>
    <message>
        <source>Insert Symbol Series</source>
        <translation>Zeichen(-kette) einsetzen</translation>
    </message>
    <message>
        <source>Cut Out Symbol Series</source>
        <translation>Zeichen(-kette) ausschneiden</translation>
    </message>
    <message>
        <source>Upper/Lower Case</source>
        <translation>Groß-/Kleinschreibung</translation>
    </message>
    <message>
        <source>Shorten Existing Folder Names</source>
        <translation>Ordnernamen kürzen</translation>
    </message>
    <message>
        <source>Symbol Series</source>
        <translation>Zeichenkette</translation>
    </message>
    <message>
        <source>Replace Through</source>
        <translation>ersetzen durch</translation>
    </message>
    <message>
        <source>Here you can enter the symbol series to be replaced.</source>
        <translation>Hier können Sie die Zeichenkette eingeben die ersetzt werden soll.</translation>
    </message>
    <message>
        <source>Here you can enter the new symbol series.</source>
        <translation>Hier können Sie die neue Zeichenkette eingeben.</translation>
    </message>
    <message>
        <source>Sign Series To Be Inserted</source>
        <translation>Einzufügende Zeichenkette</translation>
    </message>
    <message>
        <source>Here you can enter the sign series which shall be inserted into the directory names</source>
        <translation>Hier können Sie die Zeichenkette eingeben die in die Ordnernamen eingefügt werden sollen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Position where the sign series shall be inserted.</source>
        <translation>Position an der die Zeichenkette eingefügt werden soll.</translation>
    </message>
    <message>
        <source>Position From The</source>
        <translation>Position vom</translation>
    </message>
    <message>
        <source>Beginning Of The Folder Names</source>
        <translation>Anfang der Ordnernamen</translation>
    </message>
    <message>
        <source>End Of The Folder Names</source>
        <translation>Ende der Ordnernamen</translation>
    </message>
    <message>
        <source>Number Of Signs To Be Removed</source>
        <translation>Anzahl der zu entfernenden Zeichen</translation>
    </message>
    <message>
        <source>Number of signs to be removed</source>
        <translation>Anzahl der zu entfernenden Zeichen</translation>
    </message>
    <message>
        <source>Position where the signs shall be removed</source>
        <translation>Position an der die Zeichen entfernt werden sollen</translation>
    </message>
    <message>
        <source>Here you can choose which modification shall be undertaken</source>
        <translation>Hier können Sie auswählen welche Veränderung vorgenommen werden soll</translation>
    </message>
    <message>
        <source>Capitalize</source>
        <translation>Anfangsbuchstabe groß</translation>
    </message>
    <message>
        <source>Upper Word Beginnings</source>
        <translation>Wortanfänge groß</translation>
    </message>
    <message>
        <source>Upper Case</source>
        <translation>alles groß</translation>
    </message>
    <message>
        <source>Lower Case</source>
        <translation>alles klein</translation>
    </message>
    <message>
        <source>Invert Cases</source>
        <translation>vertauschen</translation>
    </message>
    <message>
        <source>Number Of Digits To Which The Directory Names Shall Be Shortened</source>
        <translation>Anzahl der Stellen auf die die Ordnernamen gekürzt werden sollen</translation>
    </message>
    <message>
        <source>Remove Digits From The</source>
        <translation>Stellen vom</translation>
    </message>
    <message>
        <source>Search Directories Recursive</source>
        <translation>Verzeichnisse rekursiv durchsuchen</translation>
    </message>
    <message>
        <source>Here you can choose whether to search the sub-directories as well</source>
        <translation>Hier können Sie festlegen ob auch die Unterverzeichnisse durchsucht werden sollen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>No folder marked yet !</source>
        <translation>Es wurde noch kein Verzeichnis ausgewählt !</translation>
    </message>
    <message>
        <source>You haven`t yet entered a
symbol series to be replaced !</source>
        <translation>Es wurde noch keine Zeichenkette angegeben
die ersetzt werden soll !</translation>
    </message>
    <message>
        <source>Do you really want to rename the folders ?
Undo is just possible
right after action.</source>
        <translation>Möchten Sie die Verzeichnisse wirklich umbenennen ?
Vorgang kann nur unmittelbar nach
Ausführung rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Folder couldn`t be renamed.
Maybe the folder %1
is write protected or in use.</source>
        <translation>Verzeichnis konnte nicht umbenannt werden.
Möglicherweise ist das Verzeichnis %1
schreibgeschützt oder in Gebrauch.</translation>
    </message>
    <message>
        <source>%1 more folders couldn`t be renamed.</source>
        <translation>%1 weitere Verzeichnisse konnten nicht umbenannt werden.</translation>
    </message>
    <message>
        <source>Nothing was renamed: the log cannot be written.</source>
        <translation>Nichts wurde umbenannt: das Protokoll kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Renaming folders ...</source>
        <translation>Verzeichnisse werden umbenannt ...</translation>
    </message>
    <message>
        <source>Restoring names ...</source>
        <translation>Namen werden wiederhergestellt ...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TFolderSeries</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Mainname of the directories.</source>
        <translation>Stammname der Ordner.</translation>
    </message>
    <message>
        <source>+Number+</source>
        <translation>+Nummer+</translation>
    </message>
    <message>
        <source>Startvalue</source>
        <translation>Startwert</translation>
    </message>
    <message>
        <source>Endvalue</source>
        <translation>Endwert</translation>
    </message>
    <message>
        <source>Fill Up With Zeros</source>
        <translation>mit Nullen auffüllen</translation>
    </message>
    <message>
        <source>Create Directory Series</source>
        <translation>Ordnerserie erstellen</translation>
    </message>
    <message>
        <source>Create the directory series in destination directory or in current directory.</source>
        <translation>Ordnerserie im Zielverzeichnis oder im aktuellen Verzeichnis erstellen.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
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
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Do you really want to create %1 directories ?</source>
        <translation>Wollen Sie wirklich %1 Verzeichnisse erstellen ?</translation>
    </message>
    <message>
        <source>Creating directories ...</source>
        <translation>Verzeichnisse werden erstellt ...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The directory</source>
        <translation>Das Verzeichnis</translation>
    </message>
    <message>
        <source>couldn`t be created !</source>
        <translation>konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Nothing was created: the journal cannot be written.</source>
        <translation>Es wurde nichts erstellt: das Journal kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Stopped: the journal cannot be written. The directories created before are on record.</source>
        <translation>Abgebrochen: das Journal kann nicht geschrieben werden. Die zuvor erstellten Verzeichnisse sind verzeichnet.</translation>
    </message>
</context>
<context>
    <name>TFolderStructure</name>
    <message>
        <source>Load Tree</source>
        <translation>Baum einlesen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Insert a directory</source>
        <translation>Hinzufügen eines Verzeichnisses</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Delete the marked directory and its subdirectories.</source>
        <translation>Entfernen des markierten Verzeichnisses samt Unterverzeichnissen.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Rename the marked directory</source>
        <translation>Umbenennen des markierten Ordners.</translation>
    </message>
    <message>
        <source>Unselect</source>
        <translation>Deselektieren</translation>
    </message>
    <message>
        <source>Unselect marked directory so that it is possible to place a new directory into root.</source>
        <translation>Markierten Ordner deselektieren um wieder ein Verzeichnis ins Rootverzeichnis hinzufügen zu können.</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>Clear the directory structure.</source>
        <translation>Links angezeigte Verzeichnisstruktur löschen.</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Name der Datei</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save directory structure</source>
        <translation>Ordnerstruktur speichern</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Load directory structure.</source>
        <translation>Ordnerstruktur laden</translation>
    </message>
    <message>
        <source>Create Directory Structure</source>
        <translation>Ordnerstruktur erstellen</translation>
    </message>
    <message>
        <source>Create the directory structure in destination directory or in current directory.</source>
        <translation>Ordnerstruktur im Zielverzeichnis oder im aktuellen Verzeichnis erstellen.</translation>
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
        <source>Select Directory</source>
        <translation>Verzeichnis auswählen</translation>
    </message>
    <message>
        <source>Please select the directory to be read in:</source>
        <translation>Bitte wählen Sie das einzulesende Verzeichnis aus:</translation>
    </message>
    <message>
        <source>New Directory</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Name of the new directory:</source>
        <translation>Name des Neuen Ordners:</translation>
    </message>
    <message>
        <source>Rename Directory</source>
        <translation>Ordner umbenennen</translation>
    </message>
    <message>
        <source>New name of the directory:</source>
        <translation>Neuer Name des Ordners:</translation>
    </message>
    <message>
        <source>A directory with the name %1 is already present!</source>
        <translation>Ein Ordner mit dem Namen %1 ist bereits vorhanden!</translation>
    </message>
    <message>
        <source>A directory name can neither be "." nor ".." nor contain "/".</source>
        <translation>Ein Ordnername darf weder "." noch ".." sein noch "/" enthalten.</translation>
    </message>
    <message>
        <source>There is no directory marked yet !</source>
        <translation>Es wurde noch kein Ordner ausgewählt !</translation>
    </message>
    <message>
        <source>You haven`t inserted a filename yet !</source>
        <translation>Es wurde noch kein Dateiname angegeben !</translation>
    </message>
    <message>
        <source>The file %1 could not be saved.</source>
        <translation>Die Datei %1 konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The file %1 could not be read completely.</source>
        <translation>Die Datei %1 konnte nicht vollständig gelesen werden.</translation>
    </message>
    <message>
        <source>The directory %1 could not be read.</source>
        <translation>Das Verzeichnis %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Reading directories ...</source>
        <translation>Verzeichnisse werden eingelesen ...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Creating directories ...</source>
        <translation>Verzeichnisse werden erstellt ...</translation>
    </message>
    <message>
        <source>%1 directories created, %2 existed already.</source>
        <translation>%1 Verzeichnisse erstellt, %2 waren schon vorhanden.</translation>
    </message>
    <message>
        <source>These directories couldn`t be created:</source>
        <translation>Diese Verzeichnisse konnten nicht erstellt werden:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>These directory names are not kept exactly in the file (each unknown character is written as "?"):</source>
        <translation>Diese Verzeichnisnamen werden nicht genau in der Datei gespeichert (jedes unbekannte Zeichen wird als "?" geschrieben):</translation>
    </message>
    <message>
        <source>Nothing was created: the journal cannot be written.</source>
        <translation>Es wurde nichts erstellt: das Journal kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Stopped: the journal cannot be written. The directories created before are on record.</source>
        <translation>Abgebrochen: das Journal kann nicht geschrieben werden. Die zuvor erstellten Verzeichnisse sind verzeichnet.</translation>
    </message>
    <message>
        <source>Aborted.</source>
        <translation>Abgebrochen.</translation>
    </message>
</context>
<context>
    <name>TFolderStatistic</name>
    <message>
        <source>Folder Name</source>
        <translation>Ordnername</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Directory Fill Level</source>
        <translation>Ordner Füllstand</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Read in directory names</source>
        <translation>Ordnernamen einlesen</translation>
    </message>
    <message>
        <source>Read in directory data [%1 of %2] ...</source>
        <translation>Ordnerdaten einlesen [%1 von %2] ...</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>Sonstige</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>Only what grew or is new</source>
        <translation>Nur Gewachsenes und Neues</translation>
    </message>
    <message>
        <source>%1 since %2 (new)</source>
        <translation>%1 seit %2 (neu)</translation>
    </message>
    <message>
        <source>%1 since %2</source>
        <translation>%1 seit %2</translation>
    </message>
    <message>
        <source>Changes since the last scan on %1</source>
        <translation>Änderungen seit dem letzten Einlesen am %1</translation>
    </message>
    <message>
        <source>First scan of this folder: the next one shows what changed.</source>
        <translation>Erstes Einlesen dieses Ordners: das nächste zeigt, was sich geändert hat.</translation>
    </message>
    <message>
        <source>The last scan of this folder cannot be read: %1</source>
        <translation>Das letzte Einlesen dieses Ordners kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>This scan cannot be kept for the next comparison: %1</source>
        <translation>Dieses Einlesen kann nicht für den nächsten Vergleich behalten werden: %1</translation>
    </message>
    <message>
        <source>Needs an earlier scan of the folder to compare with.</source>
        <translation>Braucht ein früheres Einlesen des Ordners zum Vergleich.</translation>
    </message>
    <message>
        <source>%1 (removed)</source>
        <translation>%1 (entfernt)</translation>
    </message>
    <message>
        <source>%1 (new)</source>
        <translation>%1 (neu)</translation>
    </message>
</context>
</TS>

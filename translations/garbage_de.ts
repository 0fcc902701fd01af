<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TFileDuplicates</name>
    <message>
        <source>Folderpathes to be scaned</source>
        <translation>Zu durchsuchende Verzeichnispfade</translation>
    </message>
    <message>
        <source>In this listbox you can enter the folderpathes which
shall be scanned for duplicates / empty folders.</source>
        <translation>In dieses Listenfeld können Sie die Verzeichnispfade eintragen
die nach Duplikaten / leeren Ordnern durchsucht werden sollen.</translation>
    </message>
    <message>
        <source>Add Path</source>
        <translation>Pfad hinzufügen</translation>
    </message>
    <message>
        <source>Remove Path</source>
        <translation>Pfad entfernen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Alle abwählen</translation>
    </message>
    <message>
        <source>Search Duplicates</source>
        <translation>Duplikate suchen</translation>
    </message>
    <message>
        <source>View Result</source>
        <translation>Ergebnis betrachten</translation>
    </message>
    <message>
        <source>Delete Empty Folders</source>
        <translation>Leere Verzeichnisse löschen</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Files To Test</source>
        <translation>Zu prüfende Dateien</translation>
    </message>
    <message>
        <source>Possible Duplicates</source>
        <translation>Mögliche Duplikate</translation>
    </message>
    <message>
        <source>Found Duplicates</source>
        <translation>Gefundene Duplikate</translation>
    </message>
    <message>
        <source>Folders To Test</source>
        <translation>Zu prüfende Verzeichnisse</translation>
    </message>
    <message>
        <source>Tested Folders</source>
        <translation>Geprüfte Verzeichnisse</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Verzeichnis auswählen</translation>
    </message>
    <message>
        <source>Please select the directory you want to add to the list:</source>
        <translation>Bitte wählen Sie das hinzuzufügende Verzeichnis aus:</translation>
    </message>
    <message>
        <source>You haven`t marked a folderpath yet !</source>
        <translation>Sie haben noch keinen Verzeichnispfad markiert !</translation>
    </message>
    <message>
        <source>No folderpath selected yet !</source>
        <translation>Es wurde noch kein Verzeichnispfad angegeben / markiert !</translation>
    </message>
    <message>
        <source>Get file path</source>
        <translation>Dateipfade einlesen</translation>
    </message>
    <message>
        <source>Identity test: </source>
        <translation>Test auf Identität: </translation>
    </message>
    <message>
        <source>Get folder path</source>
        <translation>Verzeichnispfade einlesen</translation>
    </message>
    <message>
        <source>Scan folders</source>
        <translation>Verzeichnisse prüfen</translation>
    </message>
    <message>
        <source>Aborted.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>%1 file(s) could not be read and were left out.</source>
        <translation>%1 Datei(en) konnten nicht gelesen werden und wurden ausgelassen.</translation>
    </message>
    <message>
        <source>No empty folders found.</source>
        <translation>Es wurden keine leeren Ordner gefunden.</translation>
    </message>
    <message>
        <source> empty folder(s) found.
Do you really want to delete the folder(s) ?</source>
        <translation> leere Ordner gefunden.
Möchten Sie die Ordner wirklich löschen ?</translation>
    </message>
    <message>
        <source>%1 folder(s) moved to the trash, %2 folder(s) left in place:</source>
        <translation>%1 Verzeichnis(se) in den Papierkorb verschoben, %2 Verzeichnis(se) nicht angetastet:</translation>
    </message>
</context>
<context>
    <name>TShowFoundDuplicatesDlg</name>
    <message>
        <source>Groups of identical files</source>
        <translation>Gruppen gleicher Dateien</translation>
    </message>
    <message>
        <source>Files of the group</source>
        <translation>Dateien der Gruppe</translation>
    </message>
    <message>
        <source>Mark duplicates for deletion</source>
        <translation>Duplikate zum Löschen markieren</translation>
    </message>
    <message>
        <source>Delete Marked Duplicates</source>
        <translation>Markierte Duplikate löschen</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Marked: %1 file(s), %2 to be freed</source>
        <translation>Markiert: %1 Datei(en), %2 werden frei</translation>
    </message>
    <message>
        <source>There are no marked files yet !</source>
        <translation>Es wurden noch keine Dateien markiert !</translation>
    </message>
    <message>
        <source>Do you really want to delete the file ?</source>
        <translation>Möchten Sie die Datei wirklich löschen ?</translation>
    </message>
    <message>
        <source>Do you really want to delete the files ?</source>
        <translation>Möchten Sie die Dateien wirklich löschen ?</translation>
    </message>
    <message>
        <source>In %1 group(s) every file is marked, so no copy of that content would be left.
Delete these last copies too ?

Yes: delete them, No: keep the first file of each such group, Cancel: delete nothing.</source>
        <translation>In %1 Gruppe(n) sind alle Dateien markiert, es bliebe keine Kopie dieses Inhalts übrig.
Auch diese letzten Kopien löschen ?

Ja: löschen, Nein: die erste Datei jeder solchen Gruppe behalten, Abbrechen: nichts löschen.</translation>
    </message>
    <message>
        <source>%1 file(s) moved to the trash, %2 file(s) left in place:</source>
        <translation>%1 Datei(en) in den Papierkorb verschoben, %2 Datei(en) nicht angetastet:</translation>
    </message>
    <message>
        <source>Move to the trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Replace by shared copies (reflink)</source>
        <translation>Durch geteilte Kopien ersetzen (Reflink)</translation>
    </message>
    <message>
        <source>Replace by hard links</source>
        <translation>Durch harte Links ersetzen</translation>
    </message>
    <message>
        <source>Replace Marked Duplicates</source>
        <translation>Markierte Duplikate ersetzen</translation>
    </message>
    <message>
        <source>Warning: a hard link makes the files one file under several names; a change to one then changes all of them.</source>
        <translation>Warnung: Ein harter Link macht die Dateien zu einer Datei unter mehreren Namen; eine Änderung an einer ändert dann alle.</translation>
    </message>
    <message>
        <source>Each copy shares the kept file&apos;s space and stays a file of its own; undo in the history.</source>
        <translation>Jede Kopie teilt den Platz der behaltenen Datei und bleibt eine eigene Datei; rückgängig im Verlauf.</translation>
    </message>
    <message>
        <source>Shared copies (reflink) are not available: %1</source>
        <translation>Geteilte Kopien (Reflink) sind nicht möglich: %1</translation>
    </message>
    <message>
        <source>Do you really want to replace the marked files by hard links to the kept file of their group ?

Warning: the files are then one file under several names; a change to one changes all of them.</source>
        <translation>Wollen Sie die markierten Dateien wirklich durch harte Links auf die behaltene Datei ihrer Gruppe ersetzen ?

Warnung: Die Dateien sind dann eine Datei unter mehreren Namen; eine Änderung an einer ändert alle.</translation>
    </message>
    <message>
        <source>Do you really want to replace the marked files by shared copies (reflinks) of the kept file of their group ?</source>
        <translation>Wollen Sie die markierten Dateien wirklich durch geteilte Kopien (Reflinks) der behaltenen Datei ihrer Gruppe ersetzen ?</translation>
    </message>
    <message>
        <source>Nothing was replaced: %1</source>
        <translation>Nichts wurde ersetzt: %1</translation>
    </message>
    <message>
        <source>%1 file(s) replaced, %2 file(s) left as they were:</source>
        <translation>%1 Datei(en) ersetzt, %2 Datei(en) unverändert gelassen:</translation>
    </message>
</context>
<context>
    <name>TFileJpegTester</name>
    <message>
        <source>Search Invalid JPEGs</source>
        <translation>Defekte JPEGs suchen</translation>
    </message>
    <message>
        <source>Reduce JPEGs</source>
        <translation>JPEGs verkleinern</translation>
    </message>
    <message>
        <source>Invalid Files</source>
        <translation>Defekte Dateien in Zielverzeichnis</translation>
    </message>
    <message>
        <source>Copy To Destination Directory</source>
        <translation>kopieren</translation>
    </message>
    <message>
        <source>Move To Destination Directory</source>
        <translation>verschieben</translation>
    </message>
    <message>
        <source>Search Invalid Files</source>
        <translation>Defekte Dateien suchen</translation>
    </message>
    <message>
        <source>Start search for invalid files</source>
        <translation>Suche nach defekten Dateien starten</translation>
    </message>
    <message>
        <source>View Search Result</source>
        <translation>Ergebnis betrachten</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Reduce Original Files</source>
        <translation>Originaldateien verkleinern</translation>
    </message>
    <message>
        <source>Reduce Copies</source>
        <translation>Kopien verkleinern</translation>
    </message>
    <message>
        <source>Remove Entries Of Graphic-Programs</source>
        <translation>Einträge von Grafikprogrammen entfernen</translation>
    </message>
    <message>
        <source>Remove Comments</source>
        <translation>Kommentare entfernen</translation>
    </message>
    <message>
        <source>Remove Linked Entries</source>
        <translation>Angehängte Einträge entfernen</translation>
    </message>
    <message>
        <source>Reduce Files</source>
        <translation>Dateien verkleinern</translation>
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
        <source>Selection of a destination directory</source>
        <translation>Auswahl eines Zielverzeichnisses</translation>
    </message>
    <message>
        <source>To call the dialog for the selection of a destination directory
please click once with the left mouse button into this field.</source>
        <translation>Um den Dialog für die Auswahl eines Zielverzeichnisses aufzurufen
klicken Sie bitte einmal mit der linken Maustaste in dieses Feld.</translation>
    </message>
    <message>
        <source>Files To Test</source>
        <translation>Zu prüfende Dateien</translation>
    </message>
    <message>
        <source>Tested Files</source>
        <translation>Getestete Dateien</translation>
    </message>
    <message>
        <source>Number Of Invalid Files</source>
        <translation>Anzahl der defekten Dateien</translation>
    </message>
    <message>
        <source>Actuell Savings [Byte]</source>
        <translation>Aktuelle Einsparung [Byte]</translation>
    </message>
    <message>
        <source>Progress Visualization</source>
        <translation>Fortschrittsanzeige</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>There are no marked files yet !</source>
        <translation>Es wurden noch keine Dateien markiert !</translation>
    </message>
    <message>
        <source>No Files Found !</source>
        <translation>Es wurden keine Dateien gefunden !</translation>
    </message>
    <message>
        <source>You haven`t choosen the data which shall be removed, yet !</source>
        <translation>Sie haben noch nicht ausgewählt welche Daten entfernt werden sollen !</translation>
    </message>
    <message>
        <source>You haven`t entered a destination directory yet !</source>
        <translation>Es wurde noch kein Zielverzeichnis angegeben !</translation>
    </message>
    <message>
        <source>If you are not sure whether your graficprogram is able to display
the reduced files, please choose the function `reduce copies`
first or test it with backup files.

Press abort to make the necessary adjustments.</source>
        <translation>Wenn Sie sich nicht sicher sind ob Ihr Grafikprogramm die Dateien
nach dem Verkleinern noch anzeigen kann, verwenden Sie bitte die
Funktion Kopien verkleinern oder lassen Sie zuerst einmal nur
Sicherheitskopien verkleinern.
Drücken Sie Abbrechen um die nötigen Einstellungen vorzunehmen.</translation>
    </message>
    <message>
        <source>The reduction of the jpeg-files has been aborted.</source>
        <translation>Die Verkleinerung der JPEG-Dateien wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The journal cannot be written, no file was changed:
%1</source>
        <translation>Das Journal kann nicht geschrieben werden, keine Datei wurde geändert:
%1</translation>
    </message>
    <message>
        <source>The reduction stopped: the journal cannot be written (%1). The files reduced before are on record and can be undone.</source>
        <translation>Die Verkleinerung wurde angehalten: das Journal kann nicht geschrieben werden (%1). Die zuvor verkleinerten Dateien sind verzeichnet und können rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>The reduction of the jpeg-files is ready.</source>
        <translation>Die Verkleinerung der JPEG-Dateien ist abgeschlossen.</translation>
    </message>
    <message>
        <source>The undo record could not be written, the run stopped there; the files moved before can be moved back:</source>
        <translation>Die Rückgängig-Datei konnte nicht geschrieben werden, der Vorgang wurde dort angehalten; die vorher verschobenen Dateien können zurückverschoben werden:</translation>
    </message>
    <message>
        <source>The undo record cannot be read, nothing was moved back:</source>
        <translation>Die Rückgängig-Datei kann nicht gelesen werden, es wurde nichts zurückverschoben:</translation>
    </message>
    <message>
        <source>The undo record holds no move, nothing was moved back.</source>
        <translation>Die Rückgängig-Datei enthält keine Verschiebung, es wurde nichts zurückverschoben.</translation>
    </message>
    <message>
        <source>The undo record could not be written, the moves cannot be undone:</source>
        <translation>Die Rückgängig-Datei konnte nicht geschrieben werden, die Verschiebungen können nicht rückgängig gemacht werden:</translation>
    </message>
    <message>
        <source>%1 file(s) could not be handled:</source>
        <translation>%1 Datei(en) konnten nicht bearbeitet werden:</translation>
    </message>
    <message>
        <source>%1 file(s) could not be moved back:</source>
        <translation>%1 Datei(en) konnten nicht zurückverschoben werden:</translation>
    </message>
    <message>
        <source>The scratch file could not be created in the working directory.</source>
        <translation>Die Zwischenspeicherdatei konnte im Arbeitsverzeichnis nicht angelegt werden.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>TFormHaupt</name>
    <message>
        <source>History of Runs ...</source>
        <translation>Verlauf der Läufe ...</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Change Language</source>
        <translation>Sprache auswählen</translation>
    </message>
    <message>
        <source>Uninstall Program</source>
        <translation>Programm deinstallieren</translation>
    </message>
    <message>
        <source>Quit Program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Info ...</source>
        <translation>Info ...</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>New File</source>
        <translation>Neue Datei</translation>
    </message>
    <message>
        <source>New Text Document.txt</source>
        <translation>Neues Textdokument.txt</translation>
    </message>
    <message>
        <source>Name of the new folder:</source>
        <translation>Name des neuen Ordners:</translation>
    </message>
    <message>
        <source>Name of the new file:</source>
        <translation>Name der neuen Datei:</translation>
    </message>
    <message>
        <source>The folder could not be created.</source>
        <translation>Der Ordner konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The file could not be created.</source>
        <translation>Die Datei konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Single view</source>
        <translation>Einzelansicht</translation>
    </message>
    <message>
        <source>Double view</source>
        <translation>Doppelansicht</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>Betrachter</translation>
    </message>
    <message>
        <source>Folder statistic</source>
        <translation>Verzeichnisstatistik</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Rename Files</source>
        <translation>Dateien umbenennen</translation>
    </message>
    <message>
        <source>Rename Folders</source>
        <translation>Verzeichnisse umbenennen</translation>
    </message>
    <message>
        <source>Change Attributes</source>
        <translation>Attribute ändern</translation>
    </message>
    <message>
        <source>Sort Files</source>
        <translation>Dateien sortieren</translation>
    </message>
    <message>
        <source>Sort Folder</source>
        <translation>Verzeichnisse sortieren</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Mark All Files</source>
        <translation>Alle Dateien markieren</translation>
    </message>
    <message>
        <source>Mark All Folders</source>
        <translation>Alle Verzeichnisse markieren</translation>
    </message>
    <message>
        <source>Undo: </source>
        <translation>Rückgängig: </translation>
    </message>
    <message>
        <source>&amp;Undo: Rename</source>
        <translation>&amp;Rückgängig: Umbenennen</translation>
    </message>
    <message>
        <source>Reestablish old names</source>
        <translation>Alte Namen wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Undo: Sort</source>
        <translation>&amp;Rückgängig: Sortieren</translation>
    </message>
    <message>
        <source>Move files back to their starting location</source>
        <translation>Dateien wieder an ihren ursprünglichen Platz verschieben</translation>
    </message>
    <message>
        <source>&amp;Undo: Change Attributes</source>
        <translation>&amp;Rückgängig: Attribute ändern</translation>
    </message>
    <message>
        <source>Reestablish old attributes</source>
        <translation>Alte Attribute wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Undo: Move</source>
        <translation>&amp;Rückgängig: Verschieben</translation>
    </message>
    <message>
        <source>Undo last moving event.</source>
        <translation>Letzten Verschiebungsvorgang wiederrufen.</translation>
    </message>
    <message>
        <source>Computer Info</source>
        <translation>Computer Info</translation>
    </message>
    <message>
        <source>File Info</source>
        <translation>Datei Info</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Verzeichnisse</translation>
    </message>
    <message>
        <source>Data Garbage</source>
        <translation>Daten Müll</translation>
    </message>
    <message>
        <source>Miscellaneous</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Serien</translation>
    </message>
    <message>
        <source>Foldertrees</source>
        <translation>Verzeichnisbäume</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>Duplikate</translation>
    </message>
    <message>
        <source>Search Results</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <source>This tool is not available yet.</source>
        <translation>Dieses Werkzeug ist noch nicht verfügbar.</translation>
    </message>
    <message>
        <source>The help file could not be found:</source>
        <translation>Die Hilfedatei wurde nicht gefunden:</translation>
    </message>
    <message>
        <source>Do you really want to quit the program ?</source>
        <translation>Möchten Sie das Programm wirklich beenden ?</translation>
    </message>
    <message>
        <source>New Shortcut</source>
        <translation>Neue Verknüpfung</translation>
    </message>
    <message>
        <source>Item the shortcut points to:</source>
        <translation>Ziel der Verknüpfung:</translation>
    </message>
    <message>
        <source>There is no file or folder of this name.</source>
        <translation>Eine Datei oder ein Verzeichnis dieses Namens gibt es nicht.</translation>
    </message>
    <message>
        <source>The shortcut could not be created.</source>
        <translation>Die Verknüpfung konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Do you really want to uninstall the program ?</source>
        <translation>Möchten Sie das Programm wirklich deinstallieren ?</translation>
    </message>
    <message>
        <source>The program could not be uninstalled:</source>
        <translation>Das Programm konnte nicht deinstalliert werden:</translation>
    </message>
    <message>
        <source>Your settings and data are removed. The program itself was installed by the package manager; remove the package &quot;vantorim&quot; with it.</source>
        <translation>Ihre Einstellungen und Daten sind entfernt. Das Programm selbst wurde mit der Paketverwaltung installiert; entfernen Sie dort das Paket &quot;vantorim&quot;.</translation>
    </message>
    <message>
        <source>Your own files in the working folder (%1 files: folder trees, renaming libraries, lists, logs) are kept.
Remove them as well?</source>
        <translation>Ihre eigenen Dateien im Arbeitsverzeichnis (%1 Dateien: Verzeichnisbäume, Umbenennungsbibliotheken, Listen, Protokolle) bleiben erhalten.
Sollen sie ebenfalls entfernt werden?</translation>
    </message>
    <message>
        <source>Your settings and data are removed. No record of the installed files was found, so the program&apos;s files stay; delete them yourself:</source>
        <translation>Ihre Einstellungen und Daten sind entfernt. Es wurde kein Verzeichnis der installierten Dateien gefunden, daher bleiben die Dateien des Programms erhalten; löschen Sie sie selbst:</translation>
    </message>
    <message>
        <source>These files were changed since the installation and are kept:</source>
        <translation>Diese Dateien wurden seit der Installation geändert und bleiben erhalten:</translation>
    </message>
</context>
<context>
    <name>ExplorerPane</name>
    <message>
        <source>Move the dropped items to &quot;%1&quot;? (No: copy them)</source>
        <translation>Die abgelegten Elemente nach &quot;%1&quot; verschieben? (Nein: kopieren)</translation>
    </message>
    <message>
        <source>The item could not be moved.</source>
        <translation>Das Element konnte nicht verschoben werden.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist. Create it?</source>
        <translation>Der Ordner &quot;%1&quot; existiert nicht. Soll er angelegt werden?</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Persönlicher Ordner</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>Large icons</source>
        <translation>Große Symbole</translation>
    </message>
    <message>
        <source>Small icons</source>
        <translation>Kleine Symbole</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturansichten</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Number: </source>
        <translation>Anzahl: </translation>
    </message>
    <message>
        <source>Marked: </source>
        <translation>Markiert: </translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>The folder could not be read: %1</source>
        <translation>Der Ordner konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Copying ...</source>
        <translation>Kopieren ...</translation>
    </message>
    <message>
        <source>Moving ...</source>
        <translation>Verschieben ...</translation>
    </message>
    <message>
        <source>Moving to the trash ...</source>
        <translation>In den Papierkorb verschieben ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stopped: %1 items were done. Undo in the history takes them back.</source>
        <translation>Abgebrochen: %1 Elemente wurden erledigt. Rückgängig im Verlauf nimmt sie zurück.</translation>
    </message>
    <message>
        <source>The item could not be renamed:</source>
        <translation>Das Element konnte nicht umbenannt werden:</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>E&amp;infügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Rena&amp;me</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>&amp;Eigenschaften</translation>
    </message>
    <message>
        <source>Folders can only be moved.</source>
        <translation>Ordner können nur verschoben werden.</translation>
    </message>
    <message>
        <source>Do you want to move &quot;%1&quot; to the trash?</source>
        <translation>Möchten Sie &quot;%1&quot; in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <source>Do you want to move these %1 items to the trash?</source>
        <translation>Möchten Sie diese %1 Elemente in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>schreibgeschützt</translation>
    </message>
    <message>
        <source>hidden</source>
        <translation>versteckt</translation>
    </message>
    <message>
        <source>system</source>
        <translation>System</translation>
    </message>
    <message>
        <source>archive</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>Folder: </source>
        <translation>Ordner: </translation>
    </message>
    <message>
        <source>Size: </source>
        <translation>Größe: </translation>
    </message>
    <message>
        <source>Modified: </source>
        <translation>Geändert: </translation>
    </message>
    <message>
        <source>Attributes: </source>
        <translation>Attribute: </translation>
    </message>
    <message>
        <source>New &amp;Folder</source>
        <translation>Neues &amp;Verzeichnis</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Name of the new folder:</source>
        <translation>Name des neuen Verzeichnisses:</translation>
    </message>
    <message>
        <source>A name must not be empty, &quot;.&quot; or &quot;..&quot; and must not contain &quot;/&quot;.</source>
        <translation>Ein Name darf nicht leer, &quot;.&quot; oder &quot;..&quot; sein und kein &quot;/&quot; enthalten.</translation>
    </message>
    <message>
        <source>The folder could not be created.</source>
        <translation>Das Verzeichnis konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Shortcut to</source>
        <translation>Verknüpfung zu</translation>
    </message>
    <message>
        <source>Shortcut (%d) to</source>
        <translation>Verknüpfung (%d) zu</translation>
    </message>
</context>
<context>
    <name>SearchResultList</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>In Folder</source>
        <translation>Im Ordner</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>Metadaten</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Do you want to move these %1 items to the trash?</source>
        <translation>Möchten Sie diese %1 Elemente in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <source>It isn`t possible to create shortcuts here.&#xd;&#xa;Do you want to create shortcuts on the desktop instead ?</source>
        <translation>Es ist nicht möglich hier eine Verknüpfung anzulegen.&#xd;&#xa;Möchten Sie stattdessen auf dem Desktop Verknüpfungen anlegen ?</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Create &amp;Shortcut</source>
        <translation>&amp;Verknüpfung erstellen</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>&amp;Eigenschaften</translation>
    </message>
    <message>
        <source>These shortcuts could not be created:</source>
        <translation>Diese Verknüpfungen konnten nicht angelegt werden:</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
</context>
<context>
    <name>TFormInfo</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schliessen</translation>
    </message>
</context>
<context>
    <name>THistoryDialog</name>
    <message>
        <source>Why not: %1</source>
        <translation>Warum nicht: %1</translation>
    </message>
    <message>
        <source>History of runs</source>
        <translation>Verlauf der Läufe</translation>
    </message>
    <message>
        <source>Runs</source>
        <translation>Läufe</translation>
    </message>
    <message>
        <source>Where did this file go?</source>
        <translation>Wo ist diese Datei hin?</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Werkzeug</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Elemente</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>Back to</source>
        <translation>Zurück nach</translation>
    </message>
    <message>
        <source>Why not</source>
        <translation>Warum nicht</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Lauf</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Old path</source>
        <translation>Alter Pfad</translation>
    </message>
    <message>
        <source>New path</source>
        <translation>Neuer Pfad</translation>
    </message>
    <message>
        <source>What the undo of the selected run does</source>
        <translation>Was das Rückgängigmachen des gewählten Laufs bewirkt</translation>
    </message>
    <message>
        <source>&amp;Undo run</source>
        <translation>Lauf &amp;rückgängig machen</translation>
    </message>
    <message>
        <source>Turns back every change of the selected run that still verifies; the undo is a run of its own and can be undone again.</source>
        <translation>Nimmt jede Änderung des gewählten Laufs zurück, die sich noch prüfen lässt; das Rückgängigmachen ist ein eigener Lauf und lässt sich ebenfalls rückgängig machen.</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schliessen</translation>
    </message>
    <message>
        <source>&amp;File name or part of its path:</source>
        <translation>&amp;Dateiname oder Teil seines Pfads:</translation>
    </message>
    <message>
        <source>e.g. holiday.jpg</source>
        <translation>z. B. urlaub.jpg</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Undo of run %1</source>
        <translation>Rückgängig: Lauf %1</translation>
    </message>
    <message>
        <source>Rename files</source>
        <translation>Dateien umbenennen</translation>
    </message>
    <message>
        <source>Rename folders</source>
        <translation>Ordner umbenennen</translation>
    </message>
    <message>
        <source>Sort files</source>
        <translation>Dateien sortieren</translation>
    </message>
    <message>
        <source>Sort by artist</source>
        <translation>Nach Interpret sortieren</translation>
    </message>
    <message>
        <source>Change attributes</source>
        <translation>Attribute ändern</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>Duplikate</translation>
    </message>
    <message>
        <source>Empty folders</source>
        <translation>Leere Ordner</translation>
    </message>
    <message>
        <source>Move faulty JPEGs</source>
        <translation>Fehlerhafte JPEGs verschieben</translation>
    </message>
    <message>
        <source>Folder series</source>
        <translation>Ordnerserie</translation>
    </message>
    <message>
        <source>Folder tree</source>
        <translation>Ordnerbaum</translation>
    </message>
    <message>
        <source>ID3 tags</source>
        <translation>ID3-Tags</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>beendet</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>gestoppt</translation>
    </message>
    <message>
        <source>did not end</source>
        <translation>nicht zu Ende gelaufen</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>verschoben</translation>
    </message>
    <message>
        <source>folder made</source>
        <translation>Ordner angelegt</translation>
    </message>
    <message>
        <source>folder removed</source>
        <translation>Ordner entfernt</translation>
    </message>
    <message>
        <source>file made</source>
        <translation>Datei angelegt</translation>
    </message>
    <message>
        <source>into the trash</source>
        <translation>in den Papierkorb</translation>
    </message>
    <message>
        <source>out of the trash</source>
        <translation>aus dem Papierkorb</translation>
    </message>
    <message>
        <source>attributes</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>kopiert</translation>
    </message>
    <message>
        <source>undone by run %1</source>
        <translation>rückgängig gemacht durch Lauf %1</translation>
    </message>
    <message>
        <source>nothing to undo</source>
        <translation>nichts rückgängig zu machen</translation>
    </message>
    <message>
        <source>The journal of runs cannot be opened: %1</source>
        <translation>Das Journal der Läufe kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>No run has changed files yet.</source>
        <translation>Noch kein Lauf hat Dateien geändert.</translation>
    </message>
    <message>
        <source>Run %1 was undone by run %2; undoing run %2 carries it out again.</source>
        <translation>Lauf %1 wurde durch Lauf %2 rückgängig gemacht; wer Lauf %2 rückgängig macht, führt ihn erneut aus.</translation>
    </message>
    <message>
        <source>back</source>
        <translation>zurück</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>abgelehnt</translation>
    </message>
    <message>
        <source>(removed)</source>
        <translation>(entfernt)</translation>
    </message>
    <message>
        <source>(into the trash)</source>
        <translation>(in den Papierkorb)</translation>
    </message>
    <message>
        <source>(bytes held as before)</source>
        <translation>(Bytes wie vorher gehalten)</translation>
    </message>
    <message>
        <source>shared copy</source>
        <translation>geteilte Kopie</translation>
    </message>
    <message>
        <source>undoable</source>
        <translation>rückgängig machbar</translation>
    </message>
    <message>
        <source>partly undoable: %1 of %2 (why: %3)</source>
        <translation>teilweise rückgängig machbar: %1 von %2 (warum: %3)</translation>
    </message>
    <message>
        <source>not undoable (why: %1)</source>
        <translation>nicht rückgängig machbar (warum: %1)</translation>
    </message>
    <message>
        <source>Run %1 changed nothing that could be undone.</source>
        <translation>Lauf %1 hat nichts geändert, was sich rückgängig machen liesse.</translation>
    </message>
    <message>
        <source>Run %1 (%2): %3 of %4 changes would go back, %5 refused.</source>
        <translation>Lauf %1 (%2): %3 von %4 Änderungen gingen zurück, %5 abgelehnt.</translation>
    </message>
    <message>
        <source>Undoing the run ...</source>
        <translation>Lauf wird rückgängig gemacht ...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The run could not be undone; nothing was changed.</source>
        <translation>Der Lauf konnte nicht rückgängig gemacht werden; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>The journal could not be written, so the undo stopped there (%1). %2 changes were turned back.</source>
        <translation>Das Journal konnte nicht geschrieben werden, das Rückgängigmachen hielt dort an (%1). %2 Änderungen wurden zurückgenommen.</translation>
    </message>
    <message>
        <source>The undo was cancelled; %1 changes were turned back.</source>
        <translation>Das Rückgängigmachen wurde abgebrochen; %1 Änderungen wurden zurückgenommen.</translation>
    </message>
    <message>
        <source>%1 changes were turned back; these were not:</source>
        <translation>%1 Änderungen wurden zurückgenommen; diese nicht:</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>No change in the journal holds this text.</source>
        <translation>Keine Änderung im Journal enthält diesen Text.</translation>
    </message>
    <message>
        <source>%1 changes found; double-click one to see its run.</source>
        <translation>%1 Änderungen gefunden; ein Doppelklick zeigt ihren Lauf.</translation>
    </message>
    <message>
        <source>%1 done, %2 failed</source>
        <translation>%1 erledigt, %2 fehlgeschlagen</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TFileAttributes</name>
    <message>
        <source>Change</source>
        <translation>ändern:</translation>
    </message>
    <message>
        <source>Here you can choose what you would like to change.</source>
        <translation>Hier können Sie auswählen was geändert werden soll.</translation>
    </message>
    <message>
        <source>Search directories recursive</source>
        <translation>Verzeichnisse rekursiv durchsuchen</translation>
    </message>
    <message>
        <source>Here you can choose whether to search the sub-directories as well.</source>
        <translation>Hier können Sie festlegen ob auch die Unterverzeichnisse durchsucht werden sollen.</translation>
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
        <source>File Attributes</source>
        <translation>Dateiattribute</translation>
    </message>
    <message>
        <source>File Date</source>
        <translation>Dateidatum</translation>
    </message>
    <message>
        <source>File Time</source>
        <translation>Dateizeit</translation>
    </message>
    <message>
        <source>File Date/Time</source>
        <translation>Dateidatum/-zeit</translation>
    </message>
    <message>
        <source>File Attributes/Date/Time</source>
        <translation>Dateiattribute/-datum/-zeit</translation>
    </message>
    <message>
        <source>Folder Attributes</source>
        <translation>Verzeichnisattribute</translation>
    </message>
    <message>
        <source>Folder Date</source>
        <translation>Verzeichnisdatum</translation>
    </message>
    <message>
        <source>Folder Time</source>
        <translation>Verzeichniszeit</translation>
    </message>
    <message>
        <source>Folder Date/Time</source>
        <translation>Verzeichnisdatum/-zeit</translation>
    </message>
    <message>
        <source>Folder Attributes/Date/Time</source>
        <translation>Verzeichnisattribute/-datum/-zeit</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Last Write</source>
        <translation>Geändert am</translation>
    </message>
    <message>
        <source>Last Access</source>
        <translation>Letzter Zugriff</translation>
    </message>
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
        <source>Increment</source>
        <translation>Schrittweite</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Stunden</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Date / Time</source>
        <translation>Datum / Zeit</translation>
    </message>
    <message>
        <source>No file marked yet !</source>
        <translation>Es wurde noch keine Datei ausgewählt !</translation>
    </message>
    <message>
        <source>No folder marked yet !</source>
        <translation>Es wurde noch kein Verzeichnis ausgewählt !</translation>
    </message>
    <message>
        <source>No file found !</source>
        <translation>Keine Datei gefunden !</translation>
    </message>
    <message>
        <source>No folder found !</source>
        <translation>Kein Verzeichnis gefunden !</translation>
    </message>
    <message>
        <source>Do you really want to change the file attributes ?</source>
        <translation>Möchten Sie die Dateiattribute wirklich ändern ?</translation>
    </message>
    <message>
        <source>Do you really want to change the folder attributes ?</source>
        <translation>Möchten Sie die Verzeichnisattribute wirklich ändern ?</translation>
    </message>
    <message>
        <source>Undo is just possible</source>
        <translation>Vorgang kann nur unmittelbar nach</translation>
    </message>
    <message>
        <source>right after action.</source>
        <translation>Ausführung rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>These items could not be changed:</source>
        <translation>Diese Einträge konnten nicht geändert werden:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Changing attributes ...</source>
        <translation>Attribute werden geändert ...</translation>
    </message>
    <message>
        <source>Restoring attributes ...</source>
        <translation>Attribute werden wiederhergestellt ...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Nothing was changed:</source>
        <translation>Es wurde nichts geändert:</translation>
    </message>
    <message>
        <source>%1 items were left unchanged: their date does not exist.</source>
        <translation>%1 Einträge blieben unverändert: ihr Datum gibt es nicht.</translation>
    </message>
    <message>
        <source>%1 items fall in local time the clocks skip: their steps were taken in real time, so their local times are later than the steps alone would give.</source>
        <translation>%1 Einträge fallen in eine Ortszeit, die beim Umstellen der Uhren übersprungen wird: ihre Schritte wurden in echter Zeit gezählt, daher liegen ihre Ortszeiten später, als die Schritte allein ergäben.</translation>
    </message>
    <message>
        <source>The file system keeps no system or archive attribute; they were not set.</source>
        <translation>Das Dateisystem kennt kein System- oder Archivattribut; sie wurden nicht gesetzt.</translation>
    </message>
    <message>
        <source>The creation time cannot be changed on this system; the other times were set.</source>
        <translation>Das Erstelldatum kann auf diesem System nicht geändert werden; die anderen Zeiten wurden gesetzt.</translation>
    </message>
    <message>
        <source>The undo record could not be written, so the run was stopped. The items changed until then can be undone.</source>
        <translation>Das Protokoll konnte nicht geschrieben werden, daher wurde der Vorgang angehalten. Die bis dahin geänderten Einträge können rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>The undo record cannot be used; nothing was changed:</source>
        <translation>Das Protokoll ist nicht verwendbar; es wurde nichts geändert:</translation>
    </message>
    <message>
        <source>The undo record ends in an entry cut while it was written; it was left out, its item had not been changed.</source>
        <translation>Das Protokoll endet mit einem beim Schreiben abgeschnittenen Eintrag; er wurde ausgelassen, sein Element war nicht geändert worden.</translation>
    </message>
    <message>
        <source>The rest of the undo record cannot be read; the items named there were not restored:</source>
        <translation>Der Rest des Protokolls ist nicht lesbar; die dort genannten Einträge wurden nicht wiederhergestellt:</translation>
    </message>
    <message>
        <source>These items could not be restored:</source>
        <translation>Diese Einträge konnten nicht wiederhergestellt werden:</translation>
    </message>
</context>
<context>
    <name>TFileSorting</name>
    <message>
        <source>Sort according to</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>Radiogroup `Sort according to`:</source>
        <translation>Auswahlbox `Sortieren nach`:</translation>
    </message>
    <message>
        <source>Here you can choose how the files shall be sorted.</source>
        <translation>Hier können Sie festlegen nach welchen Kriterien die Dateien sortiert werden sollen.</translation>
    </message>
    <message>
        <source>Initial Letter / Number</source>
        <translation>Anfangsbuchstaben (-zahlen)</translation>
    </message>
    <message>
        <source>Symbol Series In Filename</source>
        <translation>im Dateinamen enthaltener Zeichenkette</translation>
    </message>
    <message>
        <source>Type Of File</source>
        <translation>Dateitypen</translation>
    </message>
    <message>
        <source>Size Of File</source>
        <translation>Dateigrösse</translation>
    </message>
    <message>
        <source>File Date</source>
        <translation>Dateidatum</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Here you can choose what shall happen with the files to be sorted.</source>
        <translation>Hier können Sie festlegen was mit den zu sortierenden Dateien geschehen soll.</translation>
    </message>
    <message>
        <source>Move and Sort</source>
        <translation>verschieben und sortieren</translation>
    </message>
    <message>
        <source>Copy and Sort</source>
        <translation>kopieren und sortieren</translation>
    </message>
    <message>
        <source>Initial Signs</source>
        <translation>Anfangszeichen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>From ... To ...</source>
        <translation>von ... bis ...</translation>
    </message>
    <message>
        <source>Minimum Length Of The Filenames [Signs]</source>
        <translation>Mindestlänge der Dateinamen [Zeichen]</translation>
    </message>
    <message>
        <source>Here you can choose the minimum length of the filenames.</source>
        <translation>Hier können Sie die Mindestlänge der Dateinamen festlegen.</translation>
    </message>
    <message>
        <source>Symbol Series</source>
        <translation>Zeichenkette</translation>
    </message>
    <message>
        <source>In filename included symbol series.</source>
        <translation>Im Dateinamen enthaltene Zeichenkette.</translation>
    </message>
    <message>
        <source>Minimum Filesize</source>
        <translation>Dateigrösse Untergrenze</translation>
    </message>
    <message>
        <source>Maximum Filesize</source>
        <translation>Dateigrösse Obergrenze</translation>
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
        <source>Search directories recursive</source>
        <translation>Verzeichnisse rekursiv durchsuchen</translation>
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
        <source>Select Directory</source>
        <translation>Verzeichnis auswählen</translation>
    </message>
    <message>
        <source>Please select the destination directory:</source>
        <translation>Bitte wählen Sie das gewünschte Zielverzeichnis aus:</translation>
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
        <source>Minimum size is bigger then maximum size !</source>
        <translation>Untergrenze ist größer als Obergrenze !</translation>
    </message>
    <message>
        <source>Do you really want to sort the files ?</source>
        <translation>Möchten Sie die Dateien wirklich sortieren lassen ?</translation>
    </message>
    <message>
        <source>Undo is just possible</source>
        <translation>Vorgang kann nur unmittelbar nach</translation>
    </message>
    <message>
        <source>right after action.</source>
        <translation>Ausführung rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>This action cannot be canceled !</source>
        <translation>Dieser Vorgang kann nicht rückgängig gemacht werden !</translation>
    </message>
    <message>
        <source>Sorting files ...</source>
        <translation>Dateien werden sortiert ...</translation>
    </message>
    <message>
        <source>Moving files back ...</source>
        <translation>Dateien werden zurückverschoben ...</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>These files could not be sorted:</source>
        <translation>Diese Dateien konnten nicht sortiert werden:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Nothing was moved:</source>
        <translation>Es wurde nichts verschoben:</translation>
    </message>
    <message>
        <source>The log could not be written; the sort cannot be undone.</source>
        <translation>Das Protokoll konnte nicht geschrieben werden; die Sortierung kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>These files could not be moved back:</source>
        <translation>Diese Dateien konnten nicht zurückverschoben werden:</translation>
    </message>
    <message>
        <source>This symbol series cannot name a folder; nothing was sorted:</source>
        <translation>Diese Zeichenkette kann kein Verzeichnis benennen; es wurde nichts sortiert:</translation>
    </message>
    <message>
        <source>No symbol series is given: no file was sorted.</source>
        <translation>Es ist keine Zeichenkette angegeben: es wurde keine Datei sortiert.</translation>
    </message>
    <message>
        <source>The sort stopped: its record could not be written. Every file moved before is on record.</source>
        <translation>Die Sortierung wurde angehalten: ihr Protokoll konnte nicht geschrieben werden. Jede zuvor verschobene Datei ist protokolliert.</translation>
    </message>
    <message>
        <source>The log could not be read; nothing was undone.</source>
        <translation>Das Protokoll konnte nicht gelesen werden; es wurde nichts rückgängig gemacht.</translation>
    </message>
    <message>
        <source>The log ends in an entry that was cut off; only its complete entries were undone.</source>
        <translation>Das Protokoll endet mit einem abgeschnittenen Eintrag; nur seine vollständigen Einträge wurden rückgängig gemacht.</translation>
    </message>
    <message>
        <source>Date Taken (EXIF) Where A Photo Has It</source>
        <translation>Aufnahmedatum (EXIF), wo ein Foto eines hat</translation>
    </message>
    <message>
        <source>Photos go into the folder of the day they were taken; other files into that of their last change.</source>
        <translation>Fotos kommen in den Ordner des Tages, an dem sie aufgenommen wurden; andere Dateien in den ihrer letzten Änderung.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
</context>
</TS>

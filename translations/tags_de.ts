<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TMp3Layer</name>
    <message>
        <source> Rename to: </source>
        <translation> umbenennen nach: </translation>
    </message>
    <message>
        <source>Artist + Title</source>
        <translation>Interpret + Titel</translation>
    </message>
    <message>
        <source>Title + Artist</source>
        <translation>Titel + Interpret</translation>
    </message>
    <message>
        <source>Track + Artist + Title</source>
        <translation>Track + Interpret + Titel</translation>
    </message>
    <message>
        <source>Track + Title + Artist</source>
        <translation>Track + Titel + Interpret</translation>
    </message>
    <message>
        <source>Here you can choose the form of the new filename.</source>
        <translation>Hier könnnen Sie einstellen welche Form der neue Dateiname haben soll.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>TTtfLayer</name>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Name Of Style</source>
        <translation>Name des Stils</translation>
    </message>
    <message>
        <source>Complete Name</source>
        <translation>kompletter Name</translation>
    </message>
    <message>
        <source>Warning !</source>
        <translation>Warnung !</translation>
    </message>
    <message>
        <source>Do not rename ttf-files that are already installed. Otherwise it is possible that the system can not find the installed ttf-files any more.</source>
        <translation>Lassen Sie nur die Namen von noch nicht installierten TTF-Fonts ändern. Ansonsten kann es dazu führen das das System die TTF-Dateien nicht mehr findet.</translation>
    </message>
</context>
</TS>

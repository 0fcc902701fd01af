<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TFileViewer</name>
    <message>
        <source>Movies and sound cannot be played here.</source>
        <translation>Filme und Töne können hier nicht abgespielt werden.</translation>
    </message>
    <message>
        <source>This type of file cannot be shown here:</source>
        <translation>Dieser Dateityp kann hier nicht angezeigt werden:</translation>
    </message>
    <message>
        <source>This file cannot be played:</source>
        <translation>Diese Datei kann nicht abgespielt werden:</translation>
    </message>
</context>
</TS>

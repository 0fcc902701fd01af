<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>vantorim::rename</name>
    <message>
        <source>You haven`t selected a renaming function yet !</source>
        <translation>Sie haben noch keine Umbenennungsfunktion ausgewählt !</translation>
    </message>
    <message>
        <source>You haven`t selected a valid number of positions !</source>
        <translation>Sie haben noch keine gültige Stellenanzahl angegeben !</translation>
    </message>
    <message>
        <source>You haven`t inserted a valid sign yet !</source>
        <translation>Sie haben noch kein gültiges Zeichen eingegeben !</translation>
    </message>
    <message>
        <source>The function ZED has no text to search for !</source>
        <translation>Die Funktion ZED hat keine Zeichenkette, nach der gesucht werden soll !</translation>
    </message>
    <message>
        <source>The function ZED needs a &quot;;&quot; between the text to search for and its replacement !</source>
        <translation>Die Funktion ZED braucht ein &quot;;&quot; zwischen der gesuchten Zeichenkette und ihrem Ersatz !</translation>
    </message>
    <message>
        <source>Unknown function &quot;%1&quot; !</source>
        <translation>Unbekannte Funktion &quot;%1&quot; !</translation>
    </message>
    <message>
        <source>The last function is not closed with &quot;&gt;&quot; !</source>
        <translation>Die letzte Funktion ist nicht mit &quot;&gt;&quot; abgeschlossen !</translation>
    </message>
    <message>
        <source>Function or DLL not found !</source>
        <translation>Funktion oder DLL nicht gefunden !</translation>
    </message>
    <message>
        <source>The library %1 is not used:
it or its folder can be changed by other users.</source>
        <translation>Die Bibliothek %1 wird nicht verwendet:
sie oder ihr Ordner kann von anderen Benutzern geändert werden.</translation>
    </message>
    <message>
        <source>The library %1 is not used:
libraries are loaded from the program folder and the plugin folder only.</source>
        <translation>Die Bibliothek %1 wird nicht verwendet:
Bibliotheken werden nur aus dem Programmordner und dem Plugin-Ordner geladen.</translation>
    </message>
</context>
</TS>

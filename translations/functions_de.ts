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
libraries are loaded from the program folder, the folder of the shipped libraries and the plugin folder only.</source>
        <translation>Die Bibliothek %1 wird nicht verwendet:
Bibliotheken werden nur aus dem Programmordner, dem Ordner der mitgelieferten Bibliotheken und dem Plugin-Ordner geladen.</translation>
    </message>
</context>
<context>
    <name>TFunctionsLayer</name>
    <message>
        <source>Available functions</source>
        <translation>Zur Verfügung stehende Funktionen</translation>
    </message>
    <message>
        <source>- Numbers -------------------------------------------------</source>
        <translation>- Zahlen -------------------------------------------------</translation>
    </message>
    <message>
        <source>fill up all numbers to x places</source>
        <translation>alle Zahlen auf x Stellen auffüllen</translation>
    </message>
    <message>
        <source>- Signs --------------------------------------------------</source>
        <translation>- Zeichen -----------------------------------------------</translation>
    </message>
    <message>
        <source>replace [?] through [?]</source>
        <translation>[?] durch [?] ersetzen</translation>
    </message>
    <message>
        <source>- Special character ------------------------------------</source>
        <translation>- Sonderzeichen ------------------------------------</translation>
    </message>
    <message>
        <source>remove</source>
        <translation>entfernen</translation>
    </message>
    <message>
        <source>replace umlauts and ß</source>
        <translation>Umlaute und ß ersetzen</translation>
    </message>
    <message>
        <source>- Space -----------------------------------------------</source>
        <translation>- Leerzeichen ----------------------------------------</translation>
    </message>
    <message>
        <source>remove leading and attached</source>
        <translation>führende und angehängte entfernen</translation>
    </message>
    <message>
        <source>before every upper case</source>
        <translation>vor jedem Großbuchstaben</translation>
    </message>
    <message>
        <source>before every [?]</source>
        <translation>vor jedem [?]</translation>
    </message>
    <message>
        <source>The substitute symbol x must be replaced by a numerical value, ? by one or more signs. The functions can be selected via doubleclick.</source>
        <translation>Der Platzhalter x muss durch einen Zahlenwert, ? durch ein oder mehrere Zeichen ersetzt werden. Die Funktionen können mittels Doppelklick ausgewählt werden.</translation>
    </message>
    <message>
        <source>Computation function for new names</source>
        <translation>Berechnungsfunktion für neue Namen</translation>
    </message>
</context>
<context>
    <name>TLibraryPage</name>
    <message>
        <source>External DLL To Use</source>
        <translation>Zu verwendende externe DLL</translation>
    </message>
    <message>
        <source>Description Of Function</source>
        <translation>Funktionsbeschreibung</translation>
    </message>
    <message>
        <source>Show Description Of Function</source>
        <translation>Funktionsbeschreibung anzeigen</translation>
    </message>
</context>
<context>
    <name>TFileList</name>
    <message>
        <source>File List</source>
        <translation>Datei-Liste</translation>
    </message>
    <message>
        <source>Move marked files into list</source>
        <translation>Markierte Dateien in Liste eintragen</translation>
    </message>
    <message>
        <source>Logical sorting after the first number within the file name</source>
        <translation>Logische Sortierung nach erster im Dateinamen vorkommender Zahl</translation>
    </message>
    <message>
        <source>Delete &amp;List</source>
        <translation>&amp;Liste löschen</translation>
    </message>
    <message>
        <source>Delete whole list</source>
        <translation>Gesamte Liste löschen</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Aufwärts</translation>
    </message>
    <message>
        <source>Move entry one row upwards</source>
        <translation>Eintrag um eine Zeile nach oben verschieben</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>A&amp;bwärts</translation>
    </message>
    <message>
        <source>Move entry one row downwards</source>
        <translation>Eintrag um eine Zeile nach unten verschieben</translation>
    </message>
    <message>
        <source>Delete &amp;Entry</source>
        <translation>&amp;Eintrag löschen</translation>
    </message>
    <message>
        <source>Delete entry from list</source>
        <translation>Eintrag aus der Liste löschen</translation>
    </message>
    <message>
        <source>Do you really want to delete this entry ?</source>
        <translation>Möchten Sie den Eintrag wirklich löschen ?</translation>
    </message>
</context>
</TS>

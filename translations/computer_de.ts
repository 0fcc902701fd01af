<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TDriveDetail</name>
    <message>
        <source>Name: </source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>Serialnumber: </source>
        <translation>Seriennummer: </translation>
    </message>
    <message>
        <source>Total Volume</source>
        <translation>Gesamtgröße</translation>
    </message>
    <message>
        <source>Free Memory</source>
        <translation>Freier Speicher</translation>
    </message>
    <message>
        <source>Filesystem: </source>
        <translation>Dateisystem: </translation>
    </message>
    <message>
        <source>Number Of Clusters: </source>
        <translation>Clusteranzahl: </translation>
    </message>
    <message>
        <source>Free Clusters: </source>
        <translation>Freie Cluster: </translation>
    </message>
    <message>
        <source>Sectors Per Cluster: </source>
        <translation>Sektoren pro Cluster: </translation>
    </message>
    <message>
        <source>Bytes Per Sector:</source>
        <translation>Bytes pro Sektor:</translation>
    </message>
</context>
<context>
    <name>TDriveInfo</name>
    <message>
        <source>Level</source>
        <translation>Füllstand</translation>
    </message>
    <message>
        <source>Minimum threshold value may not be larger than the maximum threshold value!</source>
        <translation>Minimaler Schwellenwert darf nicht größer sein als der maximale Schwellenwert!</translation>
    </message>
    <message>
        <source>Maximum threshold value may not be smaller than the minimum threshold value!</source>
        <translation>Maximaler Schwellenwert darf nicht kleiner sein als der minimale Schwellenwert!</translation>
    </message>
</context>
<context>
    <name>TSystemInfos</name>
    <message>
        <source>S&amp;ystem</source>
        <translation>S&amp;ystem</translation>
    </message>
    <message>
        <source>&amp;Operating System</source>
        <translation>&amp;Betriebssystem</translation>
    </message>
    <message>
        <source>C&amp;PU</source>
        <translation>C&amp;PU</translation>
    </message>
    <message>
        <source> Usage </source>
        <translation> Auslastung </translation>
    </message>
    <message>
        <source> CPU: </source>
        <translation> CPU: </translation>
    </message>
    <message>
        <source> Memory: </source>
        <translation> Speicher: </translation>
    </message>
    <message>
        <source> Physical Memory (KB) </source>
        <translation> Physikalischer Speicher (KB) </translation>
    </message>
    <message>
        <source> Virtual Memory (KB) </source>
        <translation> Virtueller Speicher (KB) </translation>
    </message>
    <message>
        <source> Total </source>
        <translation> Insgesamt </translation>
    </message>
    <message>
        <source> Available </source>
        <translation> Verfügbar </translation>
    </message>
    <message>
        <source> Information </source>
        <translation> Informationen </translation>
    </message>
    <message>
        <source> Registered for: </source>
        <translation> Registriert für: </translation>
    </message>
    <message>
        <source> CPU Data </source>
        <translation> CPU Daten </translation>
    </message>
    <message>
        <source> Speed:</source>
        <translation> Geschwindigkeit:</translation>
    </message>
    <message>
        <source> Supports MMX:</source>
        <translation> Unterstützt MMX:</translation>
    </message>
    <message>
        <source>Unknown Prozessor</source>
        <translation>Unbekannter Prozessor</translation>
    </message>
    <message>
        <source>Yes </source>
        <translation>Ja </translation>
    </message>
    <message>
        <source>No </source>
        <translation>Nein </translation>
    </message>
</context>
<context>
    <name>TComputerInfo</name>
    <message>
        <source>&amp;Drives</source>
        <translation>&amp;Laufwerke</translation>
    </message>
    <message>
        <source>&amp;Harddrives</source>
        <translation>&amp;Festplatten</translation>
    </message>
    <message>
        <source>&amp;System</source>
        <translation>&amp;System</translation>
    </message>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Dateien</translation>
    </message>
    <message>
        <source>&amp;Table</source>
        <translation>&amp;Tabelle</translation>
    </message>
    <message>
        <source>&amp;Grafic</source>
        <translation>&amp;Grafik</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Free Capacity</source>
        <translation>Freie Kapazität</translation>
    </message>
    <message>
        <source>Used Capacity</source>
        <translation>Belegte Kapazität</translation>
    </message>
    <message>
        <source>Filetype</source>
        <translation>Dateityp</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>MByte</source>
        <translation>MByte</translation>
    </message>
    <message>
        <source>Fixed Disk Occupation</source>
        <translation>Festplattenbelegung</translation>
    </message>
    <message>
        <source>Unknown Drives</source>
        <translation>Unbekannte Laufwerke</translation>
    </message>
    <message>
        <source>Not Exists</source>
        <translation>Nicht Existente Laufwerke</translation>
    </message>
    <message>
        <source>Removables</source>
        <translation>Wechselmedien</translation>
    </message>
    <message>
        <source>Local Drives</source>
        <translation>Lokale Datenträger</translation>
    </message>
    <message>
        <source>Remote Drives</source>
        <translation>Netzlaufwerke</translation>
    </message>
    <message>
        <source>CD-ROM Drives</source>
        <translation>CD-ROM Laufwerke</translation>
    </message>
    <message>
        <source>RAM Drives</source>
        <translation>RAM Laufwerke</translation>
    </message>
    <message>
        <source>First Call Of Files Tab</source>
        <translation>Erster Aufruf des Reiters Dateien</translation>
    </message>
    <message>
        <source>After the first call of the tab ´Files´ after the program start
it could take some time until the necessary information is arranged.</source>
        <translation>Beim ersten Aufruf des Reiters Dateien nach dem Programmstart
kann es eine Weile Dauern bis die benötigten Informationen
zusammengestellt sind.</translation>
    </message>
    <message>
        <source>Covering Of The Fixed Disks</source>
        <translation>Belegung des Festplattenspeichers</translation>
    </message>
    <message>
        <source>Here you receive an overview of the
file types which occupy your fixed disks.</source>
        <translation>Hier erhalten Sie einen Überblick darüber
welche Dateitypen Ihren Festplattenspeicher belegen.</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstige</translation>
    </message>
    <message>
        <source>Used</source>
        <translation>Belegt</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>System Capacity</source>
        <translation>Gesamtkapazität</translation>
    </message>
    <message>
        <source>Free Harddisk Capacity: </source>
        <translation>Freie Festplattenkapazität: </translation>
    </message>
    <message>
        <source>Used Harddisk Capacity: </source>
        <translation>Belegte Festplattenkapazität: </translation>
    </message>
    <message>
        <source>No information available yet!
Please be patient.</source>
        <translation>Es sind noch keine Informationen verfügbar.
Bitte haben Sie noch etwas Geduld.</translation>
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
        <source>First scan of this drive: the next one shows what changed.</source>
        <translation>Erstes Einlesen dieses Laufwerks: das nächste zeigt, was sich geändert hat.</translation>
    </message>
    <message>
        <source>The last scan of this drive cannot be read: %1</source>
        <translation>Das letzte Einlesen dieses Laufwerks kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>This scan cannot be kept for the next comparison: %1</source>
        <translation>Dieses Einlesen kann nicht für den nächsten Vergleich behalten werden: %1</translation>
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

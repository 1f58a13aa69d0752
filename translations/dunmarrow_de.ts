<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AgePanel</name>
    <message>
        <location filename="../src/map/AgePanel.cpp" line="+60"/>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message numerus="yes">
        <location line="+15"/>
        <source>Older than %n month(s)</source>
        <translation>
            <numerusform>Älter als %n Monat</numerusform>
            <numerusform>Älter als %n Monate</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Older than %n year(s)</source>
        <translation>
            <numerusform>Älter als %n Jahr</numerusform>
            <numerusform>Älter als %n Jahre</numerusform>
        </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
</context>
<context>
    <name>CapacityGaugeView</name>
    <message>
        <location filename="../src/gauges/CapacityGaugeView.cpp" line="+33"/>
        <source>No percentage</source>
        <translation>Kein Prozentwert</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../src/shell/CommandLine.cpp" line="+66"/>
        <source>Shows what takes up the space on your disks.</source>
        <translation>Zeigt, was den Platz auf Ihren Datenträgern belegt.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Open a scan file (ncdu JSON export, also gzip-compressed); give it several times to see several scans together.</source>
        <translation>Öffnet eine Scandatei (ncdu-JSON-Export, auch gzip-komprimiert); mehrfach angeben, um mehrere Scans zusammen anzuzeigen.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The folder to select and scan at once.</source>
        <translation>Der Ordner, der sofort ausgewählt und gescannt wird.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>dunmarrow: opening the scan files; the folder is not scanned.</source>
        <translation>dunmarrow: Die Scandateien werden geöffnet; der Ordner wird nicht gescannt.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>dunmarrow: give at most one folder; starting without one.</source>
        <translation>dunmarrow: Geben Sie höchstens einen Ordner an; Start ohne Ordner.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>dunmarrow: &quot;%1&quot; is not an existing folder; starting without it.</source>
        <translation>dunmarrow: „%1“ ist kein vorhandener Ordner; Start ohne ihn.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>“%1”, given on the command line, is not an existing folder. Choose a folder to scan instead.</source>
        <translation>„%1“, auf der Befehlszeile angegeben, ist kein vorhandener Ordner. Wählen Sie stattdessen einen Ordner zum Scannen.</translation>
    </message>
</context>
<context>
    <name>ConfigurationAppIntent</name>
    <message>
        <location filename="../src/widget/ConfigurationAppIntent.cpp" line="+14"/>
        <source>Update Interval (minutes)</source>
        <translation>Aktualisierungsintervall (Minuten)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Show Percent Full</source>
        <translation>Prozent belegt anzeigen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unchecked, values in the gauge will display the percentage of free space. Checked, it will display the percentage of used space.</source>
        <translation>Nicht angehakt zeigt die Anzeige den Anteil des freien Speicherplatzes in Prozent. Angehakt zeigt sie den Anteil des belegten Speicherplatzes.</translation>
    </message>
</context>
<context>
    <name>DialogFolderPicker</name>
    <message>
        <location filename="../src/platform/gui/DialogFolderPicker.cpp" line="+16"/>
        <source>Choose a Folder to Scan</source>
        <translation>Ordner zum Scannen wählen</translation>
    </message>
</context>
<context>
    <name>EmptyFaceView</name>
    <message>
        <location filename="../src/results/EmptyFaceView.cpp" line="+41"/>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Begin</source>
        <translation>Starten</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Scanning file sizes...</source>
        <translation>Dateigrößen werden gescannt …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select folder and click Begin</source>
        <translation>Ordner auswählen und auf „Starten“ klicken</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Current Directory: %1</source>
        <translation>Aktueller Ordner: %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Selected Folder: %1</source>
        <translation>Ausgewählter Ordner: %1</translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <location filename="../src/map/EntryList.cpp" line="+42"/>
        <source>Copy as CSV</source>
        <translation>Als CSV kopieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save as CSV…</source>
        <translation>Als CSV speichern …</translation>
    </message>
    <message numerus="yes">
        <location line="+44"/>
        <source>%n entries, %1</source>
        <translation>
            <numerusform>%n Eintrag, %1</numerusform>
            <numerusform>%n Einträge, %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EntryListModel</name>
    <message>
        <location filename="../src/map/EntryListModel.cpp" line="+106"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <location filename="../src/map/FileKinds.cpp" line="+72"/>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Archives</source>
        <translation>Archive</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Code</source>
        <translation>Quelltext</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Executables and libraries</source>
        <translation>Programme und Bibliotheken</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Other</source>
        <translation>Sonstige</translation>
    </message>
</context>
<context>
    <name>FileTypesPanel</name>
    <message>
        <location filename="../src/map/FileTypesPanel.cpp" line="+36"/>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>By kind</source>
        <translation>Nach Art</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>By extension</source>
        <translation>Nach Endung</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Copy as CSV</source>
        <translation>Als CSV kopieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save as CSV…</source>
        <translation>Als CSV speichern …</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
</context>
<context>
    <name>FolderItemModel</name>
    <message>
        <location filename="../src/results/FolderItemModel.cpp" line="+159"/>
        <source>Another name of a file counted where it was met first; removing this name frees no space.</source>
        <translation>Ein weiterer Name einer Datei, die dort gezählt wird, wo sie zuerst gefunden wurde; das Entfernen dieses Namens gibt keinen Platz frei.</translation>
    </message>
</context>
<context>
    <name>FolderRowDelegate</name>
    <message>
        <location filename="../src/results/FolderRowDelegate.cpp" line="+30"/>
        <source>(hard link)</source>
        <translation>(harter Link)</translation>
    </message>
</context>
<context>
    <name>FreeSpaceLineView</name>
    <message>
        <location filename="../src/results/FreeSpaceLineView.cpp" line="+54"/>
        <source>Free space on selected volume [%1]: %2 / %3</source>
        <translation>Freier Speicher auf dem ausgewählten Volume [%1]: %2 / %3</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1% free</source>
        <extracomment>%1 is a whole number of percent</extracomment>
        <translation>%1 % frei</translation>
    </message>
</context>
<context>
    <name>GrowthColoring</name>
    <message>
        <location filename="../src/map/GrowthColoring.cpp" line="+52"/>
        <source>Shrunk by half or more</source>
        <translation>Um die Hälfte oder mehr geschrumpft</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shrunk</source>
        <translation>Geschrumpft</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Grown</source>
        <translation>Gewachsen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Grown by half or more</source>
        <translation>Um die Hälfte oder mehr gewachsen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Too small to show</source>
        <translation>Zu klein zur Anzeige</translation>
    </message>
</context>
<context>
    <name>HelpListView</name>
    <message>
        <location filename="../src/shell/HelpListView.cpp" line="+27"/>
        <source>No articles available</source>
        <translation>Keine Artikel vorhanden</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>App Help</source>
        <translation>Hilfe zur App</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Widget Help</source>
        <translation>Hilfe zu Widgets</translation>
    </message>
</context>
<context>
    <name>HelpView</name>
    <message>
        <location filename="../src/shell/HelpView.cpp" line="+19"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>InformationPanelView</name>
    <message>
        <location filename="../src/results/InformationPanelView.cpp" line="+37"/>
        <source>Select New Folder</source>
        <translation>Neuen Ordner auswählen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Rescan Current Folder</source>
        <translation>Aktuellen Ordner neu scannen</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Selected folder: %1</source>
        <translation>Ausgewählter Ordner: %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Volume of selected folder: %1</source>
        <translation>Volume des ausgewählten Ordners: %1</translation>
    </message>
</context>
<context>
    <name>ItemActions</name>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="+56"/>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+104"/>
        <source>Nothing is selected.</source>
        <translation>Es ist nichts ausgewählt.</translation>
    </message>
    <message>
        <location line="-96"/>
        <location line="+103"/>
        <source>Its path is %1 bytes long, longer than the %2 bytes the system accepts (PATH_MAX).</source>
        <translation>Der Pfad des Eintrags ist %1 Byte lang, länger als die %2 Byte, die das System annimmt (PATH_MAX).</translation>
    </message>
    <message>
        <location line="-98"/>
        <source>Its path is not valid UTF-8, so it cannot be handed on without changing the name.</source>
        <translation>Der Pfad des Eintrags ist kein gültiges UTF-8 und kann daher nicht weitergegeben werden, ohne den Namen zu verändern.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>It is no longer there: it was moved or deleted after the scan.</source>
        <translation>Der Eintrag ist nicht mehr vorhanden: Er wurde nach dem Scan verschoben oder gelöscht.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>It cannot be reached: %1.</source>
        <translation>Der Eintrag ist nicht erreichbar: %1.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>It has changed since the scan: it is now a folder.</source>
        <translation>Der Eintrag hat sich seit dem Scan geändert: Er ist jetzt ein Ordner.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>It has changed since the scan: it is no longer a folder.</source>
        <translation>Der Eintrag hat sich seit dem Scan geändert: Er ist kein Ordner mehr.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot open the item</source>
        <translation>Eintrag kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+2"/>
        <source>Cannot open %1</source>
        <translation>%1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No application is set up to open it.</source>
        <translation>Zum Öffnen ist keine Anwendung eingerichtet.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot show the item</source>
        <translation>Eintrag kann nicht angezeigt werden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cannot show %1 in the file manager</source>
        <translation>%1 kann nicht in der Dateiverwaltung angezeigt werden</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No file manager answered.</source>
        <translation>Keine Dateiverwaltung hat geantwortet.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot copy the path</source>
        <translation>Pfad kann nicht kopiert werden</translation>
    </message>
    <message>
        <location line="+69"/>
        <location line="+55"/>
        <location line="+24"/>
        <location line="+84"/>
        <location line="+12"/>
        <source>%1 items</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <location line="-173"/>
        <location line="+56"/>
        <source>Cannot delete %1</source>
        <translation>%1 kann nicht gelöscht werden</translation>
    </message>
    <message>
        <location line="-31"/>
        <location line="+113"/>
        <location line="+84"/>
        <source>No thread could be started for it.</source>
        <translation>Dafür konnte kein Thread gestartet werden.</translation>
    </message>
    <message>
        <location line="-182"/>
        <source>%1 cannot be reached: %2.</source>
        <translation>%1 ist nicht erreichbar: %2.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 is no longer there: it was moved or deleted after the scan.</source>
        <translation>%1 ist nicht mehr vorhanden: Der Eintrag wurde nach dem Scan verschoben oder gelöscht.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 has changed since the scan: it was %2 and is now %3.</source>
        <translation>%1 hat sich seit dem Scan geändert: Es war %2 und ist jetzt %3.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 is not what the scan file recorded, so it is not the item shown.</source>
        <translation>%1 ist nicht das, was die Scandatei verzeichnet, also nicht der angezeigte Eintrag.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Changed since the scan.</source>
        <translation>Seit dem Scan geändert.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Delete %1 permanently? This frees %2 and cannot be undone.</source>
        <translation>%1 endgültig löschen? Das gibt %2 frei und kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>… and %1 more</source>
        <translation>… und %1 weitere</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: the scan saw %2 %3, now it is %4.</source>
        <translation>%1: Der Scan sah %2 %3, jetzt ist es %4.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>It goes to the trash in %1.</source>
        <translation>Es kommt in den Papierkorb in %1.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>That is the own trash of the volume at %1: the space returns only when that trash is emptied.</source>
        <translation>Das ist der eigene Papierkorb des Volumes unter %1: Der Platz wird erst frei, wenn dieser Papierkorb geleert wird.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Stopped before it was moved.</source>
        <translation>Angehalten, bevor es verschoben wurde.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>It changed again just now; it was left as it is.</source>
        <translation>Es hat sich gerade eben wieder geändert und wurde gelassen, wie es ist.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Cannot move to the trash</source>
        <translation>Verschieben in den Papierkorb nicht möglich</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>No trash can take %1. Delete it permanently instead? This frees %2 and cannot be undone.</source>
        <translation>Kein Papierkorb kann %1 aufnehmen. Stattdessen endgültig löschen? Das gibt %2 frei und kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Stopped. </source>
        <translation>Angehalten. </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Deleted: %1 entries (%2), gone from the result. Not deleted: %3 recorded entries, still there.</source>
        <translation>Gelöscht: %1 Einträge (%2), aus dem Ergebnis entfernt. Nicht gelöscht: %3 verzeichnete Einträge, noch vorhanden.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Not everything was deleted</source>
        <translation>Nicht alles wurde gelöscht</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Cannot delete</source>
        <translation>Löschen nicht möglich</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>The scan file names its folder “%1”, which is no path on this machine.</source>
        <translation>Die Scandatei nennt ihren Ordner „%1“, was kein Pfad auf diesem Rechner ist.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Checking whether the scanned folder is on this machine…</source>
        <translation>Es wird geprüft, ob der gescannte Ordner auf diesem Rechner liegt …</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The scanned folder %1 is not on this machine.</source>
        <translation>Der gescannte Ordner %1 liegt nicht auf diesem Rechner.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The scanned folder could not be checked.</source>
        <translation>Der gescannte Ordner konnte nicht geprüft werden.</translation>
    </message>
    <message>
        <location line="-292"/>
        <location line="+56"/>
        <location line="+107"/>
        <source>Cannot move %1 to the trash</source>
        <translation>%1 kann nicht in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <location line="-181"/>
        <source>It is the scanned folder itself.</source>
        <translation>Das ist der gescannte Ordner selbst.</translation>
    </message>
    <message>
        <location line="+99"/>
        <source>Move %1 (%2) to the trash?</source>
        <translation>%1 (%2) in den Papierkorb verschieben?</translation>
    </message>
</context>
<context>
    <name>ItemFacts</name>
    <message>
        <location filename="../src/map/ItemFacts.cpp" line="+42"/>
        <source>size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>allocated size</source>
        <translation>belegte Größe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>inode</source>
        <translation>Inode</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>modified</source>
        <translation>Änderungszeit</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>not there</source>
        <translation>nicht vorhanden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a file</source>
        <translation>eine Datei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a link or special file</source>
        <translation>ein Link oder eine Spezialdatei</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>kind</source>
        <translation>Art</translation>
    </message>
</context>
<context>
    <name>KindColoring</name>
    <message>
        <location filename="../src/map/KindColoring.cpp" line="+32"/>
        <source>Too small to show</source>
        <translation>Zu klein zur Anzeige</translation>
    </message>
</context>
<context>
    <name>LargestFilesPanel</name>
    <message>
        <location filename="../src/map/LargestFilesPanel.cpp" line="+21"/>
        <source>Largest files below the folder shown:</source>
        <translation>Größte Dateien unter dem gezeigten Ordner:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="+51"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Begin Scan</source>
        <translation>Scan starten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rescan Selected Folder</source>
        <translation>Ausgewählten Ordner neu scannen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Settings...</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>S&amp;can</source>
        <translation>&amp;Scan</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stop Scan</source>
        <translation>Scan abbrechen</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show Map</source>
        <translation>Karte anzeigen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Developer Website</source>
        <translation>Website des Entwicklers</translation>
    </message>
    <message>
        <location filename="../src/state/ScanMeasureSettings.cpp" line="+12"/>
        <source>Follow Links to Folders</source>
        <translation>Verknüpfungen zu Ordnern folgen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Count Hard Links Once</source>
        <translation>Harte Verknüpfungen nur einmal zählen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Show Disk Usage</source>
        <translation>Belegten Platz auf dem Datenträger anzeigen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Stay on This File System</source>
        <translation>Auf diesem Dateisystem bleiben</translation>
    </message>
</context>
<context>
    <name>MapColumns</name>
    <message>
        <location filename="../src/map/MapColumns.cpp" line="+37"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Items</source>
        <translation>Objekte</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
</context>
<context>
    <name>MapWindow</name>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="+352"/>
        <location line="+9"/>
        <location line="+167"/>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <location line="-437"/>
        <location line="+329"/>
        <source>No scan result yet</source>
        <translation>Noch kein Scan-Ergebnis</translation>
    </message>
    <message>
        <location line="-276"/>
        <source>Tree</source>
        <translation>Baum</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Largest Files</source>
        <translation>Größte Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File Types</source>
        <translation>Dateitypen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Age</source>
        <translation>Alter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <location line="+23"/>
        <location line="+14"/>
        <location line="+7"/>
        <source>Save as CSV</source>
        <translation>Als CSV speichern</translation>
    </message>
    <message>
        <location line="-21"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Could not save the list.</source>
        <translation>Die Liste konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Could not start saving.</source>
        <translation>Das Speichern konnte nicht begonnen werden.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show in File Manager</source>
        <translation>In der Dateiverwaltung anzeigen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move to Trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete Permanently</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+89"/>
        <source>Refresh This Folder</source>
        <translation>Diesen Ordner aktualisieren</translation>
    </message>
    <message>
        <location line="-85"/>
        <source>Stop Refreshing</source>
        <translation>Aktualisieren abbrechen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Up One Level</source>
        <translation>Eine Ebene nach oben</translation>
    </message>
    <message>
        <location line="+83"/>
        <source>“%1” could not be scanned again.</source>
        <translation>„%1“ konnte nicht erneut gescannt werden.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Go Ahead</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>Scanning “%1” again… (Esc stops)</source>
        <translation>„%1“ wird erneut gescannt … (Esc bricht ab)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 entries in the result</source>
        <translation>%1 Einträge im Ergebnis</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 items selected, %2</source>
        <translation>%1 Objekte ausgewählt, %2</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>%1 folders could not be read</source>
        <translation>%1 Ordner konnten nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>%1 — Map</source>
        <translation>%1 — Karte</translation>
    </message>
    <message>
        <location line="-87"/>
        <source>, %1 of its folder</source>
        <translation>, %1 des übergeordneten Ordners</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>, %1 of all</source>
        <translation>, %1 der Gesamtgröße</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Scan stopped: folders it had not reached are missing from the result</source>
        <translation>Scan angehalten: Ordner, die er nicht mehr erreicht hat, fehlen im Ergebnis</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>Working on the disk…</source>
        <translation>Arbeit auf dem Datenträger …</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
</context>
<context>
    <name>ScanFileCommands</name>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="+35"/>
        <source>Binary scan files (*%1)</source>
        <translation>Binäre Scandateien (*%1)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Scan files (*.json *.json.gz *.gz);;All files (*)</source>
        <translation>Scandateien (*.json *.json.gz *.gz);;Alle Dateien (*)</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Open Scan File</source>
        <translation>Scandatei öffnen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save Scan As</source>
        <translation>Scan speichern unter</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Compare with Scan File</source>
        <translation>Mit Scandatei vergleichen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Open Scan File...</source>
        <translation>Scandatei öffnen …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save Scan As...</source>
        <translation>Scan speichern unter …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Compare with Scan File...</source>
        <translation>Mit Scandatei vergleichen …</translation>
    </message>
    <message>
        <location line="+47"/>
        <location line="+37"/>
        <source>Cannot Open Scan File</source>
        <translation>Scandatei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location line="-23"/>
        <source>%1 — Dunmarrow</source>
        <translation>%1 — Dunmarrow</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>No thread could be started to read it.</source>
        <translation>Zum Lesen konnte kein Thread gestartet werden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Reading the scan file…</source>
        <translation>Die Scandatei wird gelesen …</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Cannot Save Scan</source>
        <translation>Scan kann nicht gespeichert werden</translation>
    </message>
    <message>
        <location line="+22"/>
        <location line="+5"/>
        <source>Cannot Compare with Scan File</source>
        <translation>Vergleich mit Scandatei nicht möglich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ScanProgressStatus</name>
    <message>
        <location filename="../src/map/ScanProgressStatus.cpp" line="+17"/>
        <source>Scanning: %1 entries, %2</source>
        <translation>Scan läuft: %1 Einträge, %2</translation>
    </message>
</context>
<context>
    <name>SearchPanel</name>
    <message>
        <location filename="../src/map/SearchPanel.cpp" line="+16"/>
        <source>Name contains… (or a pattern with * and ?), then Enter</source>
        <translation>Name enthält … (oder ein Muster mit * und ?), dann Eingabe</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <location filename="../src/shell/SettingsView.cpp" line="+19"/>
        <source>Show Volumes Info Panel</source>
        <translation>Infobereich der Volumes anzeigen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Show Percent Full</source>
        <translation>Prozent belegt anzeigen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>App Settings</source>
        <translation>App-Einstellungen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Info Panel</source>
        <translation>Infobereich</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>SHOWING GAUGES AS PERCENT FULL</source>
        <translation>ANZEIGEN IN PROZENT BELEGT</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SHOWING GAUGES AS PERCENT FREE</source>
        <translation>ANZEIGEN IN PROZENT FREI</translation>
    </message>
</context>
<context>
    <name>SortOrder</name>
    <message>
        <location filename="../src/results/SortPickerView.cpp" line="+14"/>
        <source>Name Ascending (A-Z)</source>
        <translation>Name aufsteigend (A–Z)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Name Descending (Z-A)</source>
        <translation>Name absteigend (Z–A)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Size Ascending (Smallest First)</source>
        <translation>Größe aufsteigend (kleinste zuerst)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Size Descending (Largest First)</source>
        <translation>Größe absteigend (größte zuerst)</translation>
    </message>
</context>
<context>
    <name>SortPickerView</name>
    <message>
        <location line="+12"/>
        <source>Sort By</source>
        <translation>Sortieren nach</translation>
    </message>
</context>
<context>
    <name>TrashCan</name>
    <message>
        <location filename="../src/map/TrashCan.cpp" line="+78"/>
        <source>No trash can take it on its volume: the volume has no trash this user may use, and none can be made there.</source>
        <translation>Kein Papierkorb kann es auf seinem Volume aufnehmen: Das Volume hat keinen Papierkorb, den dieser Benutzer nutzen darf, und dort lässt sich keiner anlegen.</translation>
    </message>
</context>
<context>
    <name>TreeDeletion</name>
    <message>
        <location filename="../src/map/TreeDeletion.cpp" line="+107"/>
        <source>it is on another device</source>
        <translation>es liegt auf einem anderen Gerät</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it has changed since the scan</source>
        <translation>es hat sich seit dem Scan geändert</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>it holds entries the scan did not see</source>
        <translation>es enthält Einträge, die der Scan nicht gesehen hat</translation>
    </message>
</context>
<context>
    <name>TreemapView</name>
    <message>
        <location filename="../src/map/TreemapView.cpp" line="+287"/>
        <source> · %1 of its folder</source>
        <translation> · %1 des übergeordneten Ordners</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> · %1 of all</source>
        <translation> · %1 der Gesamtgröße</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>(entries too small to show one by one)</source>
        <translation>(Einträge, zu klein für die Einzelanzeige)</translation>
    </message>
</context>
<context>
    <name>VolumeCellView</name>
    <message>
        <location filename="../src/gauges/VolumeCellView.cpp" line="+19"/>
        <source>%1
%2 free</source>
        <extracomment>A volume&apos;s capacity, then on a line of its own its free space</extracomment>
        <translation>%1
%2 frei</translation>
    </message>
</context>
<context>
    <name>VolumePanelView</name>
    <message>
        <location filename="../src/results/VolumePanelView.cpp" line="+27"/>
        <source>Percent full - all mounted volumes</source>
        <translation>Prozent belegt – alle eingehängten Volumes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Percent free - all mounted volumes</source>
        <translation>Prozent frei – alle eingehängten Volumes</translation>
    </message>
</context>
<context>
    <name>WidgetFamily</name>
    <message>
        <location filename="../src/widgethost/FamilyName.cpp" line="+12"/>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Extra Large</source>
        <translation>Extragroß</translation>
    </message>
</context>
<context>
    <name>dunmarrow::Dunmarrow_WidgetEntryView</name>
    <message>
        <location filename="../src/widget/Dunmarrow_WidgetEntryView.cpp" line="+40"/>
        <source>PERCENT FULL</source>
        <translation>PROZENT BELEGT</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>PERCENT FREE</source>
        <translation>PROZENT FREI</translation>
    </message>
</context>
<context>
    <name>dunmarrow::HostTrayIcon</name>
    <message>
        <location filename="../src/widgethost/HostTrayIcon.cpp" line="+37"/>
        <source>Edit Widgets...</source>
        <translation>Widgets bearbeiten …</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Dunmarrow widgets</source>
        <translation>Dunmarrow-Widgets</translation>
    </message>
</context>
<context>
    <name>dunmarrow::IntentEditorDialog</name>
    <message>
        <location filename="../src/widgethost/IntentEditorDialog.cpp" line="+72"/>
        <source>Edit %1</source>
        <translation>%1 bearbeiten</translation>
    </message>
</context>
<context>
    <name>dunmarrow::WidgetGallery</name>
    <message>
        <location filename="../src/widgethost/WidgetGallery.cpp" line="+22"/>
        <source>Add Widgets</source>
        <translation>Widgets hinzufügen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No widget is on the desktop. Closing this window quits Dunmarrow Widgets; start it again to come back.</source>
        <translation>Kein Widget liegt auf dem Schreibtisch. Wenn Sie dieses Fenster schließen, wird Dunmarrow Widgets beendet; starten Sie es erneut, um zurückzukehren.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Search Widgets</source>
        <translation>Widgets suchen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No widgets are installed.</source>
        <translation>Es sind keine Widgets installiert.</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>No widget matches “%1”.</source>
        <translation>Kein Widget passt zu „%1“.</translation>
    </message>
</context>
<context>
    <name>dunmarrow::WidgetHost</name>
    <message>
        <location filename="../src/widgethost/WidgetHost.cpp" line="+107"/>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>dunmarrow::WidgetWindow</name>
    <message>
        <location filename="../src/widgethost/WidgetWindow.cpp" line="+46"/>
        <source>Edit Widget...</source>
        <translation>Widget bearbeiten …</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Remove Widget</source>
        <translation>Widget entfernen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Edit Widgets...</source>
        <translation>Widgets bearbeiten …</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/shell/main.cpp" line="+40"/>
        <source>Folder Not Found</source>
        <translation>Ordner nicht gefunden</translation>
    </message>
</context>
</TS>

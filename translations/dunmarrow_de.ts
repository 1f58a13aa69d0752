<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AgePanel</name>
    <message>
        <location filename="../src/map/AgePanel.cpp" line="59"/>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/map/AgePanel.cpp" line="74"/>
        <source>Older than %n month(s)</source>
        <translation>
            <numerusform>Älter als %n Monat</numerusform>
            <numerusform>Älter als %n Monate</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../src/map/AgePanel.cpp" line="75"/>
        <source>Older than %n year(s)</source>
        <translation>
            <numerusform>Älter als %n Jahr</numerusform>
            <numerusform>Älter als %n Jahre</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../src/map/AgePanel.cpp" line="78"/>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
</context>
<context>
    <name>CapacityGaugeView</name>
    <message>
        <location filename="../src/gauges/CapacityGaugeView.cpp" line="33"/>
        <source>No percentage</source>
        <translation>Kein Prozentwert</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../src/shell/CommandLine.cpp" line="66"/>
        <source>Shows what takes up the space on your disks.</source>
        <translation>Zeigt, was den Platz auf Ihren Datenträgern belegt.</translation>
    </message>
    <message>
        <location filename="../src/shell/CommandLine.cpp" line="71"/>
        <source>Open a scan file (ncdu JSON export, also gzip-compressed); give it several times to see several scans together.</source>
        <translation>Öffnet eine Scandatei (ncdu-JSON-Export, auch gzip-komprimiert); mehrfach angeben, um mehrere Scans zusammen anzuzeigen.</translation>
    </message>
    <message>
        <location filename="../src/shell/CommandLine.cpp" line="78"/>
        <source>The folder to select and scan at once.</source>
        <translation>Der Ordner, der sofort ausgewählt und gescannt wird.</translation>
    </message>
    <message>
        <location filename="../src/shell/CommandLine.cpp" line="87"/>
        <source>dunmarrow: opening the scan files; the folder is not scanned.</source>
        <translation>dunmarrow: Die Scandateien werden geöffnet; der Ordner wird nicht gescannt.</translation>
    </message>
    <message>
        <location filename="../src/shell/CommandLine.cpp" line="92"/>
        <source>dunmarrow: give at most one folder; starting without one.</source>
        <translation>dunmarrow: Geben Sie höchstens einen Ordner an; Start ohne Ordner.</translation>
    </message>
    <message>
        <location filename="../src/shell/CommandLine.cpp" line="97"/>
        <source>dunmarrow: &quot;%1&quot; is not an existing folder; starting without it.</source>
        <translation>dunmarrow: „%1“ ist kein vorhandener Ordner; Start ohne ihn.</translation>
    </message>
    <message>
        <location filename="../src/shell/CommandLine.cpp" line="102"/>
        <source>“%1”, given on the command line, is not an existing folder. Choose a folder to scan instead.</source>
        <translation>„%1“, auf der Befehlszeile angegeben, ist kein vorhandener Ordner. Wählen Sie stattdessen einen Ordner zum Scannen.</translation>
    </message>
</context>
<context>
    <name>ConfigurationAppIntent</name>
    <message>
        <location filename="../src/widget/ConfigurationAppIntent.cpp" line="14"/>
        <source>Update Interval (minutes)</source>
        <translation>Aktualisierungsintervall (Minuten)</translation>
    </message>
    <message>
        <location filename="../src/widget/ConfigurationAppIntent.cpp" line="23"/>
        <source>Show Percent Full</source>
        <translation>Prozent belegt anzeigen</translation>
    </message>
    <message>
        <location filename="../src/widget/ConfigurationAppIntent.cpp" line="24"/>
        <source>Unchecked, values in the gauge will display the percentage of free space. Checked, it will display the percentage of used space.</source>
        <translation>Nicht angehakt zeigt die Anzeige den Anteil des freien Speicherplatzes in Prozent. Angehakt zeigt sie den Anteil des belegten Speicherplatzes.</translation>
    </message>
</context>
<context>
    <name>DialogFolderPicker</name>
    <message>
        <location filename="../src/platform/gui/DialogFolderPicker.cpp" line="16"/>
        <source>Choose a Folder to Scan</source>
        <translation>Ordner zum Scannen wählen</translation>
    </message>
</context>
<context>
    <name>EmptyFaceView</name>
    <message>
        <location filename="../src/results/EmptyFaceView.cpp" line="41"/>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <location filename="../src/results/EmptyFaceView.cpp" line="44"/>
        <source>Begin</source>
        <translation>Starten</translation>
    </message>
    <message>
        <location filename="../src/results/EmptyFaceView.cpp" line="64"/>
        <source>Scanning file sizes...</source>
        <translation>Dateigrößen werden gescannt …</translation>
    </message>
    <message>
        <location filename="../src/results/EmptyFaceView.cpp" line="65"/>
        <source>Select folder and click Begin</source>
        <translation>Ordner auswählen und auf „Starten“ klicken</translation>
    </message>
    <message>
        <location filename="../src/results/EmptyFaceView.cpp" line="85"/>
        <source>Current Directory: %1</source>
        <translation>Aktueller Ordner: %1</translation>
    </message>
    <message>
        <location filename="../src/results/EmptyFaceView.cpp" line="85"/>
        <source>Selected Folder: %1</source>
        <translation>Ausgewählter Ordner: %1</translation>
    </message>
</context>
<context>
    <name>EntryList</name>
    <message>
        <location filename="../src/map/EntryList.cpp" line="42"/>
        <source>Copy as CSV</source>
        <translation>Als CSV kopieren</translation>
    </message>
    <message>
        <location filename="../src/map/EntryList.cpp" line="43"/>
        <source>Save as CSV…</source>
        <translation>Als CSV speichern …</translation>
    </message>
    <message numerus="yes">
        <location filename="../src/map/EntryList.cpp" line="87"/>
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
        <location filename="../src/map/EntryListModel.cpp" line="106"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../src/map/EntryListModel.cpp" line="108"/>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location filename="../src/map/EntryListModel.cpp" line="110"/>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <location filename="../src/map/EntryListModel.cpp" line="112"/>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <location filename="../src/map/FileKinds.cpp" line="72"/>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <location filename="../src/map/FileKinds.cpp" line="73"/>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <location filename="../src/map/FileKinds.cpp" line="74"/>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <location filename="../src/map/FileKinds.cpp" line="75"/>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <location filename="../src/map/FileKinds.cpp" line="76"/>
        <source>Archives</source>
        <translation>Archive</translation>
    </message>
    <message>
        <location filename="../src/map/FileKinds.cpp" line="77"/>
        <source>Code</source>
        <translation>Quelltext</translation>
    </message>
    <message>
        <location filename="../src/map/FileKinds.cpp" line="78"/>
        <source>Executables and libraries</source>
        <translation>Programme und Bibliotheken</translation>
    </message>
    <message>
        <location filename="../src/map/FileKinds.cpp" line="79"/>
        <source>Other</source>
        <translation>Sonstige</translation>
    </message>
</context>
<context>
    <name>FileTypesPanel</name>
    <message>
        <location filename="../src/map/FileTypesPanel.cpp" line="36"/>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
    <message>
        <location filename="../src/map/FileTypesPanel.cpp" line="64"/>
        <source>By kind</source>
        <translation>Nach Art</translation>
    </message>
    <message>
        <location filename="../src/map/FileTypesPanel.cpp" line="64"/>
        <source>By extension</source>
        <translation>Nach Endung</translation>
    </message>
    <message>
        <location filename="../src/map/FileTypesPanel.cpp" line="72"/>
        <source>Copy as CSV</source>
        <translation>Als CSV kopieren</translation>
    </message>
    <message>
        <location filename="../src/map/FileTypesPanel.cpp" line="143"/>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location filename="../src/map/FileTypesPanel.cpp" line="143"/>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <location filename="../src/map/FileTypesPanel.cpp" line="143"/>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location filename="../src/map/FileTypesPanel.cpp" line="143"/>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
</context>
<context>
    <name>FolderItemModel</name>
    <message>
        <location filename="../src/results/FolderItemModel.cpp" line="157"/>
        <source>Another name of a file counted where it was met first; removing this name frees no space.</source>
        <translation>Ein weiterer Name einer Datei, die dort gezählt wird, wo sie zuerst gefunden wurde; das Entfernen dieses Namens gibt keinen Platz frei.</translation>
    </message>
</context>
<context>
    <name>FolderRowDelegate</name>
    <message>
        <location filename="../src/results/FolderRowDelegate.cpp" line="30"/>
        <source>(hard link)</source>
        <translation>(harter Link)</translation>
    </message>
</context>
<context>
    <name>FreeSpaceLineView</name>
    <message>
        <location filename="../src/results/FreeSpaceLineView.cpp" line="54"/>
        <source>Free space on selected volume [%1]: %2 / %3</source>
        <translation>Freier Speicher auf dem ausgewählten Volume [%1]: %2 / %3</translation>
    </message>
    <message>
        <location filename="../src/results/FreeSpaceLineView.cpp" line="61"/>
        <source>%1% free</source>
        <extracomment>%1 is a whole number of percent</extracomment>
        <translation>%1 % frei</translation>
    </message>
</context>
<context>
    <name>GrowthColoring</name>
    <message>
        <location filename="../src/map/GrowthColoring.cpp" line="52"/>
        <source>Shrunk by half or more</source>
        <translation>Um die Hälfte oder mehr geschrumpft</translation>
    </message>
    <message>
        <location filename="../src/map/GrowthColoring.cpp" line="53"/>
        <source>Shrunk</source>
        <translation>Geschrumpft</translation>
    </message>
    <message>
        <location filename="../src/map/GrowthColoring.cpp" line="54"/>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <location filename="../src/map/GrowthColoring.cpp" line="55"/>
        <source>Grown</source>
        <translation>Gewachsen</translation>
    </message>
    <message>
        <location filename="../src/map/GrowthColoring.cpp" line="56"/>
        <source>Grown by half or more</source>
        <translation>Um die Hälfte oder mehr gewachsen</translation>
    </message>
    <message>
        <location filename="../src/map/GrowthColoring.cpp" line="57"/>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <location filename="../src/map/GrowthColoring.cpp" line="58"/>
        <source>Too small to show</source>
        <translation>Zu klein zur Anzeige</translation>
    </message>
</context>
<context>
    <name>HelpArticle</name>
    <message>
        <location filename="../src/shell/HelpArticle.cpp" line="10"/>
        <source>Dunmarrow helps you keep track of the space on your disks. It scans the contents of a folder you choose and shows the size of every folder and file in it, so you can see what takes up the space. It also shows the percentage of space used on each mounted volume, such as hard drives and external drives.

How to Use

1.    Select a Folder to Scan:
    •    Click the “Select Folder” button on the main screen.
    •    A dialog opens in which you choose a folder.
    •    The path of the chosen folder is then shown on the main screen.

2.    Begin the Scan:
    •    Click the “Begin” button.
    •    All files and subfolders inside the folder are scanned and the size of each is calculated.
    •    The sizes are shown with a bar that represents each size as a percentage.

3.    Viewing Results:
    •    After the scan, a detailed list of the names of the scanned items and their sizes is shown.
    •    The results are sorted by name or by size, as chosen in the “Sort By” dropdown.
    •    The bar of each item shows its share of the total size of the selected folder.

4.    Volume Information:
    •    Gauges at the top of the screen show the percent full of all mounted volumes.
    •    Each volume is listed with its total capacity and its free space.

5.    Rescan or Select New Folder:
    •    The “Rescan Current Folder” button refreshes the results when the contents of the folder have changed.
    •    The “Select New Folder” button lets you choose another folder, after which the process repeats.</source>
        <translation>Dunmarrow hilft Ihnen, den Überblick über den Platz auf Ihren Datenträgern zu behalten. Es scannt den Inhalt eines Ordners Ihrer Wahl und zeigt die Größe jedes Ordners und jeder Datei darin, damit Sie sehen, was den Platz belegt. Außerdem zeigt es, wie viel Prozent jedes eingehängten Volumes belegt sind, etwa von Festplatten und externen Laufwerken.

So geht es

1.    Ordner zum Scannen auswählen:
    •    Klicken Sie im Hauptfenster auf „Ordner auswählen“.
    •    Es öffnet sich ein Dialog, in dem Sie einen Ordner wählen.
    •    Der Pfad des gewählten Ordners wird dann im Hauptfenster angezeigt.

2.    Scan starten:
    •    Klicken Sie auf „Starten“.
    •    Alle Dateien und Unterordner im Ordner werden gescannt und ihre Größen berechnet.
    •    Jede Größe wird mit einem Balken gezeigt, der ihren Anteil in Prozent darstellt.

3.    Ergebnisse ansehen:
    •    Nach dem Scan wird eine ausführliche Liste mit den Namen der gescannten Einträge und ihren Größen angezeigt.
    •    Die Ergebnisse sind nach Name oder Größe sortiert, wie in der Auswahl „Sortieren nach“ eingestellt.
    •    Der Balken jedes Eintrags zeigt seinen Anteil an der Gesamtgröße des ausgewählten Ordners.

4.    Informationen zu den Volumes:
    •    Anzeigen oben im Fenster zeigen, wie viel Prozent aller eingehängten Volumes belegt sind.
    •    Zu jedem Volume werden seine Gesamtkapazität und sein freier Speicher angegeben.

5.    Neu scannen oder neuen Ordner auswählen:
    •    „Aktuellen Ordner neu scannen“ aktualisiert die Ergebnisse, wenn sich der Inhalt des Ordners geändert hat.
    •    Mit „Neuen Ordner auswählen“ wählen Sie einen anderen Ordner; danach beginnt der Ablauf von vorn.</translation>
    </message>
    <message>
        <location filename="../src/shell/HelpArticle.cpp" line="39"/>
        <source>Toggling the &quot;Show Volumes Info Panel&quot; checkbox under the &quot;App Settings&quot; tab shows the volume info panel at the top of the scan results screen when it is checked, and hides it when it is unchecked.

When that panel is shown, toggling the &quot;Show Percent Full&quot; checkbox under the &quot;Info Panel&quot; tab makes the gauges show the percentage of space used when it is checked, and the percentage of free space when it is unchecked.</source>
        <translation>Ist das Kästchen „Infobereich der Volumes anzeigen“ auf der Seite „App-Einstellungen“ angehakt, erscheint der Infobereich der Volumes oben im Ergebnisfenster; ist es nicht angehakt, wird er ausgeblendet.

Wenn dieser Bereich angezeigt wird, bestimmt das Kästchen „Prozent belegt anzeigen“ auf der Seite „Infobereich“, ob die Anzeigen den belegten Speicher in Prozent zeigen (angehakt) oder den freien Speicher in Prozent (nicht angehakt).</translation>
    </message>
    <message>
        <location filename="../src/shell/HelpArticle.cpp" line="45"/>
        <source>1. What does the app do?

It scans a folder you choose and shows the size of every file and subfolder in it. It also shows the overall percentage of disk space used on all mounted volumes.

2. How do I select a folder to scan?

Click the “Select Folder” button on the main screen and choose a folder in the dialog. Its path is then shown on the main screen.

3. What does the percentage gauge represent?

It shows the storage used on each mounted volume, internal or external drives alike. Each gauge shows the percentage used together with the free space available.

4. Can I sort the results?

Yes. Sort them by name or by size with the “Sort By” dropdown in the main window.

5. How can I view updated results after modifying the contents of a folder?

Click the “Rescan Current Folder” button.

6. What does the progress bar next to each folder/file represent?

It shows the share of the total size of the selected folder that the item occupies.

7. How can I see storage usage as a percentage for mounted volumes?

Make sure the “Show Percent Full” checkbox is selected in the “Info Panel” settings.

8. Can I scan a different folder?

Yes. Click the “Select New Folder” button and choose another folder; its scan starts as soon as you confirm it. A folder that is selected but not scanned yet is scanned with “Begin”.

9. What does the “Show Volumes Info Panel” setting do?

When it is enabled, the panel with the details of the mounted volumes is shown at the top of the main window. When it is disabled, the panel is hidden.</source>
        <translation>1. Was macht die App?

Sie scannt einen Ordner Ihrer Wahl und zeigt die Größe jeder Datei und jedes Unterordners darin. Außerdem zeigt sie, wie viel Prozent des Speichers auf allen eingehängten Volumes belegt sind.

2. Wie wähle ich einen Ordner zum Scannen aus?

Klicken Sie im Hauptfenster auf „Ordner auswählen“ und wählen Sie im Dialog einen Ordner. Sein Pfad wird dann im Hauptfenster angezeigt.

3. Was zeigt die Prozentanzeige?

Sie zeigt den belegten Speicher jedes eingehängten Volumes, ob internes oder externes Laufwerk. Jede Anzeige nennt den belegten Anteil in Prozent zusammen mit dem freien Speicher.

4. Kann ich die Ergebnisse sortieren?

Ja. Sortieren Sie sie im Hauptfenster mit der Auswahl „Sortieren nach“ nach Name oder Größe.

5. Wie sehe ich aktuelle Ergebnisse, nachdem sich der Inhalt eines Ordners geändert hat?

Klicken Sie auf „Aktuellen Ordner neu scannen“.

6. Was zeigt der Balken neben jedem Ordner und jeder Datei?

Er zeigt den Anteil des Eintrags an der Gesamtgröße des ausgewählten Ordners.

7. Wie sehe ich die Belegung der eingehängten Volumes in Prozent?

Haken Sie in den Einstellungen auf der Seite „Infobereich“ das Kästchen „Prozent belegt anzeigen“ an.

8. Kann ich einen anderen Ordner scannen?

Ja. Klicken Sie auf „Neuen Ordner auswählen“ und wählen Sie einen anderen Ordner; sein Scan beginnt, sobald Sie ihn bestätigen. Ein ausgewählter, noch nicht gescannter Ordner wird mit „Starten“ gescannt.

9. Was bewirkt die Einstellung „Infobereich der Volumes anzeigen“?

Ist sie eingeschaltet, erscheint oben im Hauptfenster der Bereich mit den Angaben zu den eingehängten Volumes. Ist sie ausgeschaltet, wird der Bereich ausgeblendet.</translation>
    </message>
    <message>
        <location filename="../src/shell/HelpArticle.cpp" line="81"/>
        <source>To add a widget, right-click a Dunmarrow widget on the desktop, or the icon of the Dunmarrow widget host in the system tray, and choose &apos;Edit Widgets...&apos;. While no widget is placed, the widget gallery opens by itself when the widget host starts.

Scroll through the list or search for &apos;Dunmarrow&apos;.

There are three sizes:
    •    Small: shows the system volume only (the volume the system lists first).
    •    Medium: shows the system volume and up to 3 more mounted volumes, in the order the system lists them.
    •    Large: shows the system volume and up to 7 more mounted volumes, in the order the system lists them.

Clicking a widget adds it to the desktop at the first free place, starting from the top left corner of the main screen. Drag it onto the desktop instead to place it wherever you like.</source>
        <translation>Um ein Widget hinzuzufügen, klicken Sie mit der rechten Maustaste auf ein Dunmarrow-Widget auf dem Schreibtisch oder auf das Symbol des Dunmarrow-Widget-Hosts im Systembereich der Leiste und wählen „Widgets bearbeiten …“. Solange kein Widget platziert ist, öffnet sich die Widget-Galerie beim Start des Widget-Hosts von selbst.

Blättern Sie durch die Liste oder suchen Sie nach „Dunmarrow“.

Es gibt drei Größen:
    •    Klein: zeigt nur das Systemvolume (das Volume, das das System zuerst aufführt).
    •    Mittel: zeigt das Systemvolume und bis zu 3 weitere eingehängte Volumes in der Reihenfolge, in der das System sie aufführt.
    •    Groß: zeigt das Systemvolume und bis zu 7 weitere eingehängte Volumes in der Reihenfolge, in der das System sie aufführt.

Ein Klick auf ein Widget legt es an der ersten freien Stelle auf den Schreibtisch, beginnend in der oberen linken Ecke des Hauptbildschirms. Ziehen Sie es stattdessen auf den Schreibtisch, um es an eine Stelle Ihrer Wahl zu legen.</translation>
    </message>
    <message>
        <location filename="../src/shell/HelpArticle.cpp" line="112"/>
        <source>Overview</source>
        <translation>Überblick</translation>
    </message>
    <message>
        <location filename="../src/shell/HelpArticle.cpp" line="113"/>
        <source>App Settings</source>
        <translation>App-Einstellungen</translation>
    </message>
    <message>
        <location filename="../src/shell/HelpArticle.cpp" line="114"/>
        <source>FAQ</source>
        <translation>Häufige Fragen</translation>
    </message>
    <message>
        <location filename="../src/shell/HelpArticle.cpp" line="119"/>
        <source>Adding Widget</source>
        <translation>Widget hinzufügen</translation>
    </message>
</context>
<context>
    <name>HelpListView</name>
    <message>
        <location filename="../src/shell/HelpListView.cpp" line="27"/>
        <source>No articles available</source>
        <translation>Keine Artikel vorhanden</translation>
    </message>
    <message>
        <location filename="../src/shell/HelpListView.cpp" line="49"/>
        <source>App Help</source>
        <translation>Hilfe zur App</translation>
    </message>
    <message>
        <location filename="../src/shell/HelpListView.cpp" line="50"/>
        <source>Widget Help</source>
        <translation>Hilfe zu Widgets</translation>
    </message>
</context>
<context>
    <name>HelpView</name>
    <message>
        <location filename="../src/shell/HelpView.cpp" line="19"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>InformationPanelView</name>
    <message>
        <location filename="../src/results/InformationPanelView.cpp" line="37"/>
        <source>Select New Folder</source>
        <translation>Neuen Ordner auswählen</translation>
    </message>
    <message>
        <location filename="../src/results/InformationPanelView.cpp" line="40"/>
        <source>Rescan Current Folder</source>
        <translation>Aktuellen Ordner neu scannen</translation>
    </message>
    <message>
        <location filename="../src/results/InformationPanelView.cpp" line="59"/>
        <source>Selected folder: %1</source>
        <translation>Ausgewählter Ordner: %1</translation>
    </message>
    <message>
        <location filename="../src/results/InformationPanelView.cpp" line="71"/>
        <source>Volume of selected folder: %1</source>
        <translation>Volume des ausgewählten Ordners: %1</translation>
    </message>
</context>
<context>
    <name>ItemActions</name>
    <message>
        <location filename="../src/map/DesktopServices.cpp" line="58"/>
        <source>The trash folder %1 cannot be made.</source>
        <translation>Der Papierkorb-Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <location filename="../src/map/DesktopServices.cpp" line="79"/>
        <source>No usable trash was found for it.</source>
        <translation>Für den Eintrag wurde kein nutzbarer Papierkorb gefunden.</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="26"/>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="33"/>
        <source>Nothing is selected.</source>
        <translation>Es ist nichts ausgewählt.</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="41"/>
        <source>Its path is %1 bytes long, longer than the %2 bytes the system accepts (PATH_MAX).</source>
        <translation>Der Pfad des Eintrags ist %1 Byte lang, länger als die %2 Byte, die das System annimmt (PATH_MAX).</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="46"/>
        <source>Its path is not valid UTF-8, so it cannot be handed on without changing the name.</source>
        <translation>Der Pfad des Eintrags ist kein gültiges UTF-8 und kann daher nicht weitergegeben werden, ohne den Namen zu verändern.</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="53"/>
        <source>It is no longer there: it was moved or deleted after the scan.</source>
        <translation>Der Eintrag ist nicht mehr vorhanden: Er wurde nach dem Scan verschoben oder gelöscht.</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="54"/>
        <source>It cannot be reached: %1.</source>
        <translation>Der Eintrag ist nicht erreichbar: %1.</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="58"/>
        <source>It has changed since the scan: it is now a folder.</source>
        <translation>Der Eintrag hat sich seit dem Scan geändert: Er ist jetzt ein Ordner.</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="59"/>
        <source>It has changed since the scan: it is no longer a folder.</source>
        <translation>Der Eintrag hat sich seit dem Scan geändert: Er ist kein Ordner mehr.</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="65"/>
        <source>Cannot open the item</source>
        <translation>Eintrag kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="70"/>
        <location filename="../src/map/ItemActions.cpp" line="72"/>
        <source>Cannot open %1</source>
        <translation>%1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="73"/>
        <source>No application is set up to open it.</source>
        <translation>Zum Öffnen ist keine Anwendung eingerichtet.</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="78"/>
        <source>Cannot show the item</source>
        <translation>Eintrag kann nicht angezeigt werden</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="81"/>
        <source>Cannot show %1 in the file manager</source>
        <translation>%1 kann nicht in der Dateiverwaltung angezeigt werden</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="85"/>
        <source>No file manager answered.</source>
        <translation>Keine Dateiverwaltung hat geantwortet.</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="90"/>
        <source>Cannot copy the path</source>
        <translation>Pfad kann nicht kopiert werden</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="102"/>
        <source>Cannot move to the trash</source>
        <translation>Verschieben in den Papierkorb nicht möglich</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="105"/>
        <source>Cannot move %1 to the trash</source>
        <translation>%1 kann nicht in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="107"/>
        <source>It is the scanned folder itself.</source>
        <translation>Das ist der gescannte Ordner selbst.</translation>
    </message>
    <message>
        <location filename="../src/map/ItemActions.cpp" line="112"/>
        <source>Move %1 (%2) to the trash?</source>
        <translation>%1 (%2) in den Papierkorb verschieben?</translation>
    </message>
</context>
<context>
    <name>KindColoring</name>
    <message>
        <location filename="../src/map/KindColoring.cpp" line="32"/>
        <source>Too small to show</source>
        <translation>Zu klein zur Anzeige</translation>
    </message>
</context>
<context>
    <name>LargestFilesPanel</name>
    <message>
        <location filename="../src/map/LargestFilesPanel.cpp" line="20"/>
        <source>Largest files below the folder shown:</source>
        <translation>Größte Dateien unter dem gezeigten Ordner:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="46"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="48"/>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="49"/>
        <source>Begin Scan</source>
        <translation>Scan starten</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="50"/>
        <source>Rescan Selected Folder</source>
        <translation>Ausgewählten Ordner neu scannen</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="61"/>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="68"/>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="69"/>
        <source>Settings...</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="79"/>
        <source>S&amp;can</source>
        <translation>&amp;Scan</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="80"/>
        <source>Stop Scan</source>
        <translation>Scan abbrechen</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="104"/>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="105"/>
        <source>Show Map</source>
        <translation>Karte anzeigen</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="110"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="111"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../src/shell/MainWindow.cpp" line="113"/>
        <source>Developer Website</source>
        <translation>Website des Entwicklers</translation>
    </message>
    <message>
        <location filename="../src/state/ScanMeasureSettings.cpp" line="12"/>
        <source>Follow Links to Folders</source>
        <translation>Verknüpfungen zu Ordnern folgen</translation>
    </message>
    <message>
        <location filename="../src/state/ScanMeasureSettings.cpp" line="15"/>
        <source>Count Hard Links Once</source>
        <translation>Harte Verknüpfungen nur einmal zählen</translation>
    </message>
    <message>
        <location filename="../src/state/ScanMeasureSettings.cpp" line="17"/>
        <source>Show Disk Usage</source>
        <translation>Belegten Platz auf dem Datenträger anzeigen</translation>
    </message>
    <message>
        <location filename="../src/state/ScanMeasureSettings.cpp" line="20"/>
        <source>Stay on This File System</source>
        <translation>Auf diesem Dateisystem bleiben</translation>
    </message>
</context>
<context>
    <name>MapColumns</name>
    <message>
        <location filename="../src/map/MapColumns.cpp" line="37"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../src/map/MapColumns.cpp" line="40"/>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location filename="../src/map/MapColumns.cpp" line="45"/>
        <source>Share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <location filename="../src/map/MapColumns.cpp" line="46"/>
        <source>Items</source>
        <translation>Objekte</translation>
    </message>
    <message>
        <location filename="../src/map/MapColumns.cpp" line="53"/>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <location filename="../src/map/MapColumns.cpp" line="91"/>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
</context>
<context>
    <name>MapWindow</name>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="344"/>
        <location filename="../src/map/MapWindow.cpp" line="451"/>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="87"/>
        <location filename="../src/map/MapWindow.cpp" line="401"/>
        <source>No scan result yet</source>
        <translation>Noch kein Scan-Ergebnis</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="131"/>
        <source>Tree</source>
        <translation>Baum</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="170"/>
        <source>Largest Files</source>
        <translation>Größte Dateien</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="171"/>
        <source>File Types</source>
        <translation>Dateitypen</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="172"/>
        <source>Age</source>
        <translation>Alter</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="173"/>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="194"/>
        <location filename="../src/map/MapWindow.cpp" line="209"/>
        <location filename="../src/map/MapWindow.cpp" line="216"/>
        <source>Save as CSV</source>
        <translation>Als CSV speichern</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="195"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="210"/>
        <source>Could not save the list.</source>
        <translation>Die Liste konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="216"/>
        <source>Could not start saving.</source>
        <translation>Das Speichern konnte nicht begonnen werden.</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="221"/>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="230"/>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="231"/>
        <source>Show in File Manager</source>
        <translation>In der Dateiverwaltung anzeigen</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="232"/>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="233"/>
        <location filename="../src/map/MapWindow.cpp" line="334"/>
        <location filename="../src/map/MapWindow.cpp" line="337"/>
        <source>Move to Trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="235"/>
        <location filename="../src/map/MapWindow.cpp" line="322"/>
        <source>Refresh This Folder</source>
        <translation>Diesen Ordner aktualisieren</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="239"/>
        <source>Stop Refreshing</source>
        <translation>Aktualisieren abbrechen</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="242"/>
        <source>Up One Level</source>
        <translation>Eine Ebene nach oben</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="323"/>
        <source>“%1” could not be scanned again.</source>
        <translation>„%1“ konnte nicht erneut gescannt werden.</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="403"/>
        <source>Scanning “%1” again… (Esc stops)</source>
        <translation>„%1“ wird erneut gescannt … (Esc bricht ab)</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="405"/>
        <source>%1 entries in the result</source>
        <translation>%1 Einträge im Ergebnis</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="413"/>
        <source>%1 items selected, %2</source>
        <translation>%1 Objekte ausgewählt, %2</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="421"/>
        <source>, %1 of its folder</source>
        <translation>, %1 des übergeordneten Ordners</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="424"/>
        <source>, %1 of all</source>
        <translation>, %1 der Gesamtgröße</translation>
    </message>
    <message>
        <location filename="../src/map/MapWindow.cpp" line="450"/>
        <source>%1 — Map</source>
        <translation>%1 — Karte</translation>
    </message>
</context>
<context>
    <name>ScanFileCommands</name>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="40"/>
        <source>Scan files (*.json *.json.gz *.gz);;All files (*)</source>
        <translation>Scandateien (*.json *.json.gz *.gz);;Alle Dateien (*)</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="51"/>
        <source>Open Scan File</source>
        <translation>Scandatei öffnen</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="56"/>
        <source>Save Scan As</source>
        <translation>Scan speichern unter</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="61"/>
        <source>Compare with Scan File</source>
        <translation>Mit Scandatei vergleichen</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="69"/>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="81"/>
        <source>Open Scan File...</source>
        <translation>Scandatei öffnen …</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="82"/>
        <source>Save Scan As...</source>
        <translation>Scan speichern unter …</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="83"/>
        <source>Compare with Scan File...</source>
        <translation>Mit Scandatei vergleichen …</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="114"/>
        <source>Cannot Open Scan File</source>
        <translation>Scandatei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="128"/>
        <source>%1 — Dunmarrow</source>
        <translation>%1 — Dunmarrow</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="144"/>
        <source>Cannot Save Scan</source>
        <translation>Scan kann nicht gespeichert werden</translation>
    </message>
    <message>
        <location filename="../src/shell/ScanFileCommands.cpp" line="155"/>
        <source>Cannot Compare with Scan File</source>
        <translation>Vergleich mit Scandatei nicht möglich</translation>
    </message>
</context>
<context>
    <name>ScanTitle</name>
    <message>
        <location filename="../src/shell/ScanTitle.cpp" line="16"/>
        <source>Dunmarrow — %1 items, %2</source>
        <translation>Dunmarrow — %1 Objekte, %2</translation>
    </message>
</context>
<context>
    <name>SearchPanel</name>
    <message>
        <location filename="../src/map/SearchPanel.cpp" line="14"/>
        <source>Name contains… (or a pattern with * and ?), then Enter</source>
        <translation>Name enthält … (oder ein Muster mit * und ?), dann Eingabe</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <location filename="../src/shell/SettingsView.cpp" line="19"/>
        <source>Show Volumes Info Panel</source>
        <translation>Infobereich der Volumes anzeigen</translation>
    </message>
    <message>
        <location filename="../src/shell/SettingsView.cpp" line="21"/>
        <source>Show Percent Full</source>
        <translation>Prozent belegt anzeigen</translation>
    </message>
    <message>
        <location filename="../src/shell/SettingsView.cpp" line="25"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../src/shell/SettingsView.cpp" line="31"/>
        <source>App Settings</source>
        <translation>App-Einstellungen</translation>
    </message>
    <message>
        <location filename="../src/shell/SettingsView.cpp" line="32"/>
        <source>Info Panel</source>
        <translation>Infobereich</translation>
    </message>
    <message>
        <location filename="../src/shell/SettingsView.cpp" line="37"/>
        <source>SHOWING GAUGES AS PERCENT FULL</source>
        <translation>ANZEIGEN IN PROZENT BELEGT</translation>
    </message>
    <message>
        <location filename="../src/shell/SettingsView.cpp" line="38"/>
        <source>SHOWING GAUGES AS PERCENT FREE</source>
        <translation>ANZEIGEN IN PROZENT FREI</translation>
    </message>
</context>
<context>
    <name>SortOrder</name>
    <message>
        <location filename="../src/results/SortPickerView.cpp" line="14"/>
        <source>Name Ascending (A-Z)</source>
        <translation>Name aufsteigend (A–Z)</translation>
    </message>
    <message>
        <location filename="../src/results/SortPickerView.cpp" line="16"/>
        <source>Name Descending (Z-A)</source>
        <translation>Name absteigend (Z–A)</translation>
    </message>
    <message>
        <location filename="../src/results/SortPickerView.cpp" line="18"/>
        <source>Size Ascending (Smallest First)</source>
        <translation>Größe aufsteigend (kleinste zuerst)</translation>
    </message>
    <message>
        <location filename="../src/results/SortPickerView.cpp" line="20"/>
        <source>Size Descending (Largest First)</source>
        <translation>Größe absteigend (größte zuerst)</translation>
    </message>
</context>
<context>
    <name>SortPickerView</name>
    <message>
        <location filename="../src/results/SortPickerView.cpp" line="32"/>
        <source>Sort By</source>
        <translation>Sortieren nach</translation>
    </message>
</context>
<context>
    <name>TreemapView</name>
    <message>
        <location filename="../src/map/TreemapView.cpp" line="287"/>
        <source> · %1 of its folder</source>
        <translation> · %1 des übergeordneten Ordners</translation>
    </message>
    <message>
        <location filename="../src/map/TreemapView.cpp" line="289"/>
        <source> · %1 of all</source>
        <translation> · %1 der Gesamtgröße</translation>
    </message>
    <message>
        <location filename="../src/map/TreemapView.cpp" line="291"/>
        <source>(entries too small to show one by one)</source>
        <translation>(Einträge, zu klein für die Einzelanzeige)</translation>
    </message>
</context>
<context>
    <name>VolumeCellView</name>
    <message>
        <location filename="../src/gauges/VolumeCellView.cpp" line="19"/>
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
        <location filename="../src/results/VolumePanelView.cpp" line="27"/>
        <source>Percent full - all mounted volumes</source>
        <translation>Prozent belegt – alle eingehängten Volumes</translation>
    </message>
    <message>
        <location filename="../src/results/VolumePanelView.cpp" line="28"/>
        <source>Percent free - all mounted volumes</source>
        <translation>Prozent frei – alle eingehängten Volumes</translation>
    </message>
</context>
<context>
    <name>WidgetFamily</name>
    <message>
        <location filename="../src/widgethost/FamilyName.cpp" line="12"/>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <location filename="../src/widgethost/FamilyName.cpp" line="14"/>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <location filename="../src/widgethost/FamilyName.cpp" line="16"/>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <location filename="../src/widgethost/FamilyName.cpp" line="18"/>
        <source>Extra Large</source>
        <translation>Extragroß</translation>
    </message>
</context>
<context>
    <name>dunmarrow::Dunmarrow_WidgetEntryView</name>
    <message>
        <location filename="../src/widget/Dunmarrow_WidgetEntryView.cpp" line="40"/>
        <source>PERCENT FULL</source>
        <translation>PROZENT BELEGT</translation>
    </message>
    <message>
        <location filename="../src/widget/Dunmarrow_WidgetEntryView.cpp" line="40"/>
        <source>PERCENT FREE</source>
        <translation>PROZENT FREI</translation>
    </message>
</context>
<context>
    <name>dunmarrow::HostTrayIcon</name>
    <message>
        <location filename="../src/widgethost/HostTrayIcon.cpp" line="37"/>
        <source>Edit Widgets...</source>
        <translation>Widgets bearbeiten …</translation>
    </message>
    <message>
        <location filename="../src/widgethost/HostTrayIcon.cpp" line="39"/>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../src/widgethost/HostTrayIcon.cpp" line="41"/>
        <source>Dunmarrow widgets</source>
        <translation>Dunmarrow-Widgets</translation>
    </message>
</context>
<context>
    <name>dunmarrow::IntentEditorDialog</name>
    <message>
        <location filename="../src/widgethost/IntentEditorDialog.cpp" line="72"/>
        <source>Edit %1</source>
        <translation>%1 bearbeiten</translation>
    </message>
</context>
<context>
    <name>dunmarrow::WidgetGallery</name>
    <message>
        <location filename="../src/widgethost/WidgetGallery.cpp" line="22"/>
        <source>Add Widgets</source>
        <translation>Widgets hinzufügen</translation>
    </message>
    <message>
        <location filename="../src/widgethost/WidgetGallery.cpp" line="26"/>
        <source>No widget is on the desktop. Closing this window quits Dunmarrow Widgets; start it again to come back.</source>
        <translation>Kein Widget liegt auf dem Schreibtisch. Wenn Sie dieses Fenster schließen, wird Dunmarrow Widgets beendet; starten Sie es erneut, um zurückzukehren.</translation>
    </message>
    <message>
        <location filename="../src/widgethost/WidgetGallery.cpp" line="32"/>
        <source>Search Widgets</source>
        <translation>Widgets suchen</translation>
    </message>
    <message>
        <location filename="../src/widgethost/WidgetGallery.cpp" line="41"/>
        <source>No widgets are installed.</source>
        <translation>Es sind keine Widgets installiert.</translation>
    </message>
    <message>
        <location filename="../src/widgethost/WidgetGallery.cpp" line="119"/>
        <source>No widget matches “%1”.</source>
        <translation>Kein Widget passt zu „%1“.</translation>
    </message>
</context>
<context>
    <name>dunmarrow::WidgetHost</name>
    <message>
        <location filename="../src/widgethost/WidgetHost.cpp" line="107"/>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>dunmarrow::WidgetWindow</name>
    <message>
        <location filename="../src/widgethost/WidgetWindow.cpp" line="30"/>
        <source>Edit Widget...</source>
        <translation>Widget bearbeiten …</translation>
    </message>
    <message>
        <location filename="../src/widgethost/WidgetWindow.cpp" line="32"/>
        <source>Remove Widget</source>
        <translation>Widget entfernen</translation>
    </message>
    <message>
        <location filename="../src/widgethost/WidgetWindow.cpp" line="35"/>
        <source>Edit Widgets...</source>
        <translation>Widgets bearbeiten …</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../src/shell/main.cpp" line="40"/>
        <source>Folder Not Found</source>
        <translation>Ordner nicht gefunden</translation>
    </message>
</context>
</TS>

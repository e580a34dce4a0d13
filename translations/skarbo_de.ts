<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Choose App…</source>
        <translation>Programm wählen …</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>Skarbo</source>
        <translation>Skarbo</translation>
    </message>
    <message>
        <source>Frop History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>About Skarbo</source>
        <translation>Über Skarbo</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Remove an application and the files it left behind</source>
        <translation>Ein Programm samt den Dateien entfernen, die es hinterlassen hat</translation>
    </message>
    <message>
        <source>Free software under the MIT licence</source>
        <translation>Freie Software unter der MIT-Lizenz</translation>
    </message>
</context>
<context>
    <name>ApplicationPicker</name>
    <message>
        <source>Scan</source>
        <translation>Untersuchen</translation>
    </message>
    <message>
        <source>Choose an application</source>
        <translation>Ein Programm wählen</translation>
    </message>
    <message>
        <source>Enclosing Folder</source>
        <translation>Übergeordneter Ordner</translation>
    </message>
    <message>
        <source>Applications and folders</source>
        <translation>Programme und Ordner</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>No applications in this folder</source>
        <translation>Keine Programme in diesem Ordner</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Type a Path</source>
        <translation>Pfad eingeben</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Benutzerordner</translation>
    </message>
    <message>
        <source>My Applications</source>
        <translation>Meine Programme</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Hidden Folders</source>
        <translation>Verborgenes</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
</context>
<context>
    <name>ApplicationSidebar</name>
    <message>
        <source>Search Applications</source>
        <translation>Programme durchsuchen</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Loading Applications</source>
        <translation>Programme werden geladen</translation>
    </message>
    <message>
        <source>No applications found</source>
        <translation>Keine Programme gefunden</translation>
    </message>
    <message>
        <source>No matching applications</source>
        <translation>Keine passenden Programme</translation>
    </message>
    <message>
        <source>%1, in %2</source>
        <translation>%1, in %2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>an AppImage's name and version</comment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Show in Finder</source>
        <translation>Im Finder anzeigen</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <extracomment>%1 is the file manager's own name, as its desktop entry gives it.</extracomment>
        <translation>In %1 anzeigen</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
</context>
<context>
    <name>FropHistory</name>
    <message>
        <source>Not attempted</source>
        <translation>Nicht versucht</translation>
    </message>
    <message>
        <source>Move unconfirmed</source>
        <translation>Unbestätigt</translation>
    </message>
    <message>
        <source>Moved to Trash</source>
        <translation>Im Papierkorb</translation>
    </message>
    <message>
        <source>Move failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>%1 history entry could not be read.</source>
        <translation>%1 Verlaufseintrag konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1 history entries could not be read.</source>
        <translation>%1 Verlaufseinträge konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Put back</source>
        <translation>Wiederhergestellt</translation>
    </message>
    <message>
        <source>1 item was put back.</source>
        <translation>1 Objekt wurde wiederhergestellt.</translation>
    </message>
    <message>
        <source>%1 items were put back.</source>
        <translation>%1 Objekte wurden wiederhergestellt.</translation>
    </message>
    <message>
        <source>The item could not be put back.</source>
        <translation>Das Objekt konnte nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>%1 of %2 items were put back.</source>
        <translation>%1 von %2 Objekten wurden wiederhergestellt.</translation>
    </message>
    <message>
        <source>%1 · AppImage</source>
        <comment>a frop&apos;s time or date</comment>
        <translation>%1 · AppImage</translation>
    </message>
</context>
<context>
    <name>FropHistoryView</name>
    <message>
        <source>History Unavailable</source>
        <translation>Verlauf nicht verfügbar</translation>
    </message>
    <message>
        <source>Loading Frop History</source>
        <translation>Verlauf wird geladen</translation>
    </message>
    <message>
        <source>No Frops Yet</source>
        <translation>Noch nichts entfernt</translation>
    </message>
    <message>
        <source>Files you move to the Trash with Skarbo appear here.</source>
        <translation>Hier erscheinen die Dateien, die Sie mit Skarbo in den Papierkorb verschieben.</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>Keine Ergebnisse für „%1“</translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation>Überprüfen Sie die Schreibweise oder suchen Sie erneut.</translation>
    </message>
    <message>
        <source>Select a Frop</source>
        <translation>Eintrag auswählen</translation>
    </message>
    <message>
        <source>Trash Item Unavailable</source>
        <translation>Objekt im Papierkorb nicht verfügbar</translation>
    </message>
    <message>
        <source>The item is no longer available at its recorded location.</source>
        <translation>Das Objekt befindet sich nicht mehr am gespeicherten Ort.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No File Manager</source>
        <translation>Keine Dateiverwaltung</translation>
    </message>
    <message>
        <source>No file manager answered, and nothing on this desktop opens folders. The item is still in the Trash.</source>
        <translation>Keine Dateiverwaltung hat geantwortet, und nichts auf dieser Arbeitsfläche öffnet Ordner. Das Objekt liegt weiterhin im Papierkorb.</translation>
    </message>
</context>
<context>
    <name>HistoryEntryDetail</name>
    <message>
        <source>Items</source>
        <translation>Objekte</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Original Path</source>
        <translation>Ursprünglicher Pfad</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Put Back %1 Items?</source>
        <translation>%1 Objekte wiederherstellen?</translation>
    </message>
    <message>
        <source>They go back to where they were before the frop, the application last.</source>
        <translation>Sie kommen an ihren früheren Ort zurück, das Programm zuletzt.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Put Back</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Shared Container</source>
        <translation>Gemeinsamer Container</translation>
    </message>
    <message>
        <source>Put Back 1 Item?</source>
        <translation>1 Objekt wiederherstellen?</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Putting back %1 of %2…</source>
        <translation>%1 von %2 wird wiederhergestellt …</translation>
    </message>
    <message>
        <source>Putting back…</source>
        <translation>Wird wiederhergestellt …</translation>
    </message>
    <message>
        <source>Put Back All…</source>
        <translation>Alle wiederherstellen …</translation>
    </message>
    <message>
        <source>Put back every item of this frop still in the Trash</source>
        <translation>Alle Objekte dieses Eintrags wiederherstellen, die noch im Papierkorb liegen</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>Path copied</source>
        <translation>Pfad kopiert</translation>
    </message>
</context>
<context>
    <name>HistorySidebar</name>
    <message>
        <source>Frops</source>
        <translation>Entfernt</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Frop History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Search History</source>
        <translation>Verlauf durchsuchen</translation>
    </message>
</context>
<context>
    <name>IntakeArea</name>
    <message>
        <source>Scanning %1…</source>
        <translation>%1 wird untersucht …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Moved to Trash</source>
        <translation>In den Papierkorb verschoben</translation>
    </message>
    <message>
        <source>Release to Scan</source>
        <translation>Zum Untersuchen loslassen</translation>
    </message>
    <message>
        <source>Drop an App Here</source>
        <translation>Programm hierher ziehen</translation>
    </message>
    <message>
        <source>Put Back</source>
        <translation>Wiederhergestellt</translation>
    </message>
    <message>
        <source>Every item is back where it was.</source>
        <translation>Alle Objekte sind wieder an ihrem Ort.</translation>
    </message>
    <message>
        <source>%1, %2 put back since</source>
        <translation>%1, %2 seitdem wiederhergestellt</translation>
    </message>
    <message>
        <source>Putting Back…</source>
        <translation>Wird wiederhergestellt …</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo: put these items back</source>
        <translation>Rückgängig: diese Objekte wiederherstellen</translation>
    </message>
    <message>
        <source>Put these items back where they were (%1)</source>
        <translation>Diese Objekte an ihren Ort zurücklegen (%1)</translation>
    </message>
    <message>
        <source>Pick one in the list, or choose it from a folder.</source>
        <translation>Wählen Sie eines aus der Liste oder aus einem Ordner.</translation>
    </message>
    <message>
        <source>Choose App…</source>
        <translation>Programm wählen …</translation>
    </message>
    <message>
        <source>Choose App (%1)</source>
        <translation>Programm wählen (%1)</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Skarbo</source>
        <translation>Skarbo</translation>
    </message>
</context>
<context>
    <name>ReviewPane</name>
    <message>
        <source>Close Review</source>
        <translation>Prüfung schließen</translation>
    </message>
    <message>
        <source>Files to Review</source>
        <translation>Zu prüfen</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Nichts auswählen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Moving to the Trash</source>
        <translation>Wird in den Papierkorb verschoben</translation>
    </message>
    <message>
        <source>Frop</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Move selected files to the Trash</source>
        <translation>Ausgewählte Dateien in den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Also used by %1</source>
        <translation>Auch von %1 verwendet</translation>
    </message>
    <message>
        <source>Also used by %1 and 1 other</source>
        <translation>Auch von %1 und 1 weiteren verwendet</translation>
    </message>
    <message>
        <source>Also used by %1 and %2 others</source>
        <translation>Auch von %1 und %2 weiteren verwendet</translation>
    </message>
    <message>
        <source>Also used by:</source>
        <translation>Auch verwendet von:</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Move an Item Other Applications Use?</source>
        <translation>Ein Objekt verschieben, das andere Programme verwenden?</translation>
    </message>
    <message>
        <source>Move %1 Items Other Applications Use?</source>
        <translation>%1 Objekte verschieben, die andere Programme verwenden?</translation>
    </message>
    <message>
        <source>These applications may stop working as they did, or lose their data:</source>
        <translation>Diese Programme funktionieren danach womöglich anders oder verlieren ihre Daten:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Frop Anyway</source>
        <translation>Trotzdem entfernen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>By Kind</source>
        <translation>Nach Art</translation>
    </message>
    <message>
        <source>By Size</source>
        <translation>Nach Größe</translation>
    </message>
    <message>
        <source>Sort Items</source>
        <translation>Objekte sortieren</translation>
    </message>
    <message>
        <source>Filter Items</source>
        <translation>Objekte filtern</translation>
    </message>
    <message>
        <source>No items match “%1”</source>
        <translation>Keine Objekte passen zu „%1“</translation>
    </message>
    <message>
        <source>Its size is at least the one shown: some of its contents could not be read, or it holds more files than a scan measures.</source>
        <translation>Die Größe beträgt mindestens den angezeigten Wert: Ein Teil des Inhalts konnte nicht gelesen werden, oder er enthält mehr Dateien, als eine Untersuchung misst.</translation>
    </message>
    <message>
        <source>at least %1</source>
        <translation>mindestens %1</translation>
    </message>
    <message>
        <source>Path copied</source>
        <translation>Pfad kopiert</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Play a sound when fropping</source>
        <translation>Beim Entfernen einen Klang abspielen</translation>
    </message>
    <message>
        <source>Preview Frop Sound</source>
        <translation>Klang anhören</translation>
    </message>
</context>
<context>
    <name>WorkspaceView</name>
    <message>
        <source>Hide Sidebar</source>
        <translation>Seitenleiste verbergen</translation>
    </message>
    <message>
        <source>Show Sidebar</source>
        <translation>Seitenleiste anzeigen</translation>
    </message>
    <message>
        <source>Refresh Applications</source>
        <translation>Programme aktualisieren</translation>
    </message>
    <message>
        <source>Choose App…</source>
        <translation>Programm wählen …</translation>
    </message>
    <message>
        <source>Choose App (%1)</source>
        <translation>Programm wählen (%1)</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Frop History (%1)</source>
        <translation>Verlauf (%1)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>skarbo::ViewText</name>
    <message>
        <source>No files selected</source>
        <translation>Keine Dateien ausgewählt</translation>
    </message>
    <message>
        <source>%1 selected, %2</source>
        <translation>%1 ausgewählt, %2</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>%1 item from %2</source>
        <translation>%1 Objekt aus %2</translation>
    </message>
    <message>
        <source>%1 items from %2</source>
        <translation>%1 Objekte aus %2</translation>
    </message>
</context>
</TS>

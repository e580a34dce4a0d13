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
        <comment>an AppImage&apos;s name and version</comment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>EngineText</name>
    <message>
        <source>Application</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Unterstützung</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Caches</source>
        <translation>Caches</translation>
    </message>
    <message>
        <source>Saved State</source>
        <translation>Gesicherter Zustand</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>Container</translation>
    </message>
    <message>
        <source>Shared Container</source>
        <translation>Geteilter Container</translation>
    </message>
    <message>
        <source>Scripts</source>
        <translation>Skripte</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Protokolle</translation>
    </message>
    <message>
        <source>Web Data</source>
        <translation>Webdaten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Cache</source>
        <translation>Cache</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Menu Entry</source>
        <translation>Menüeintrag</translation>
    </message>
    <message>
        <source>Autostart Entry</source>
        <translation>Autostart-Eintrag</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>MIME Type</source>
        <translation>MIME-Typ</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>Vorschaubild</translation>
    </message>
    <message>
        <source>Portable Data</source>
        <translation>Portable Daten</translation>
    </message>
    <message>
        <source>Name match</source>
        <translation>Namensgleichheit</translation>
    </message>
    <message>
        <source>Shared app group</source>
        <translation>Geteilte App-Gruppe</translation>
    </message>
    <message>
        <source>Skarbo needs an application bundle.</source>
        <translation>Skarbo braucht ein Programmpaket.</translation>
    </message>
    <message>
        <source>This application is managed by the system or is Skarbo itself.</source>
        <translation>Dieses Programm wird vom System verwaltet oder ist Skarbo selbst.</translation>
    </message>
    <message>
        <source>Skarbo needs an application bundle or an AppImage.</source>
        <translation>Skarbo braucht ein Programmpaket oder ein AppImage.</translation>
    </message>
    <message>
        <source>This AppImage lies in a protected place or a Trash, is reached through a link, or is Skarbo itself.</source>
        <translation>Dieses AppImage liegt an einem geschützten Ort oder in einem Papierkorb, wird über eine Verknüpfung erreicht oder ist Skarbo selbst.</translation>
    </message>
    <message>
        <source>This item changed after the scan. Scan the app again to review it.</source>
        <translation>Dieses Objekt hat sich nach der Suche geändert. Durchsuchen Sie das Programm erneut, um es zu prüfen.</translation>
    </message>
    <message>
        <source>This application is reached through the symbolic link “%1”. Open it where the link leads.</source>
        <translation>Dieses Programm wird über die symbolische Verknüpfung „%1“ erreicht. Öffnen Sie es dort, wohin die Verknüpfung führt.</translation>
    </message>
    <message>
        <source>Cannot find the home folder: “%1” is not an absolute path</source>
        <translation>Der persönliche Ordner ist nicht zu finden: „%1“ ist kein absoluter Pfad</translation>
    </message>
    <message>
        <source>Cannot find the home folder: %1</source>
        <translation>Der persönliche Ordner ist nicht zu finden: %1</translation>
    </message>
    <message>
        <source>Skarbo could not write the history. No files were moved. %1</source>
        <translation>Skarbo konnte den Verlauf nicht schreiben. Es wurden keine Dateien verschoben. %1</translation>
    </message>
    <message numerus="yes">
        <source>Skarbo moved %n item(s) before it stopped writing history. %1</source>
        <translation>
            <numerusform>Skarbo hat %n Objekt verschoben, bevor es aufhörte, den Verlauf zu schreiben. %1</numerusform>
            <numerusform>Skarbo hat %n Objekte verschoben, bevor es aufhörte, den Verlauf zu schreiben. %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The application could not be moved. Its related files are still in place.</source>
        <translation>Das Programm konnte nicht verschoben werden. Seine zugehörigen Dateien sind noch an ihrem Ort.</translation>
    </message>
    <message>
        <source>The selected files could not be moved. See the details below.</source>
        <translation>Die ausgewählten Dateien konnten nicht verschoben werden. Einzelheiten stehen unten.</translation>
    </message>
    <message>
        <source>The selected files could not be moved. See the details above.</source>
        <translation>Die ausgewählten Dateien konnten nicht verschoben werden. Einzelheiten stehen oben.</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) moved to the Trash. See the remaining errors below.</source>
        <translation>
            <numerusform>%n Objekt in den Papierkorb verschoben. Die übrigen Fehler stehen unten.</numerusform>
            <numerusform>%n Objekte in den Papierkorb verschoben. Die übrigen Fehler stehen unten.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) moved to the Trash. See the remaining errors above.</source>
        <translation>
            <numerusform>%n Objekt in den Papierkorb verschoben. Die übrigen Fehler stehen oben.</numerusform>
            <numerusform>%n Objekte in den Papierkorb verschoben. Die übrigen Fehler stehen oben.</numerusform>
        </translation>
    </message>
    <message>
        <source>Quit %1 before fropping its files.</source>
        <translation>Beenden Sie %1, bevor Sie seine Dateien entfernen.</translation>
    </message>
    <message>
        <source>Skarbo cannot tell whether the application is running: could not read “%1”: %2.</source>
        <translation>Skarbo kann nicht feststellen, ob das Programm läuft: „%1“ konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>Skarbo cannot tell whether the application is running: “%1” does not show this user&apos;s processes.</source>
        <translation>Skarbo kann nicht feststellen, ob das Programm läuft: „%1“ zeigt die Prozesse dieses Benutzers nicht.</translation>
    </message>
    <message>
        <source>The history could not be written.</source>
        <translation>Der Verlauf konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The history entry “%1” could not be read.</source>
        <translation>Der Verlaufseintrag „%1“ konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Could not read the history folder “%1”: %2</source>
        <translation>Der Verlaufsordner „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The history entry for “%1” could not be written: a name or path in it is not valid UTF-8.</source>
        <translation>Der Verlaufseintrag für „%1“ konnte nicht geschrieben werden: Ein Name oder Pfad darin ist kein gültiges UTF-8.</translation>
    </message>
    <message>
        <source>“%1” could not be moved to the Trash: %2</source>
        <translation>„%1“ konnte nicht in den Papierkorb verschoben werden: %2</translation>
    </message>
    <message>
        <source>its information file could not be created in the Trash: %1</source>
        <translation>Seine Informationsdatei konnte im Papierkorb nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>its information file could not be written in the Trash: %1</source>
        <translation>Seine Informationsdatei konnte im Papierkorb nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>it is on a different file system from the Trash folder “%1”, and items are only ever moved, never copied</source>
        <translation>Es liegt auf einem anderen Dateisystem als der Papierkorbordner „%1“, und Objekte werden nur verschoben, nie kopiert</translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be read: %2</source>
        <translation>Der Papierkorbordner „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>its move was abandoned before anything was written to the Trash</source>
        <translation>Sein Verschieben wurde abgebrochen, bevor etwas in den Papierkorb geschrieben wurde</translation>
    </message>
    <message>
        <source>it changed after it was examined</source>
        <translation>Es hat sich nach der Prüfung geändert</translation>
    </message>
    <message>
        <source>no free name is left for it in the Trash folder “%1”</source>
        <translation>Im Papierkorbordner „%1“ ist kein freier Name mehr dafür übrig</translation>
    </message>
    <message>
        <source>its location is not a plain absolute path</source>
        <translation>Sein Ort ist kein einfacher absoluter Pfad</translation>
    </message>
    <message>
        <source>its location is not a plain path</source>
        <translation>Sein Ort ist kein einfacher Pfad</translation>
    </message>
    <message>
        <source>its location is not absolute</source>
        <translation>Sein Ort ist nicht absolut</translation>
    </message>
    <message>
        <source>it is the root folder</source>
        <translation>Es ist der Wurzelordner</translation>
    </message>
    <message>
        <source>it is the top folder of a mounted file system</source>
        <translation>Es ist der oberste Ordner eines eingehängten Dateisystems</translation>
    </message>
    <message>
        <source>the Trash folder “%1” is a symbolic link</source>
        <translation>Der Papierkorbordner „%1“ ist eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>the Trash folder “%1” is not a folder</source>
        <translation>Der Papierkorbordner „%1“ ist kein Ordner</translation>
    </message>
    <message>
        <source>the Trash folder “%1” does not have the sticky bit set</source>
        <translation>Beim Papierkorbordner „%1“ ist das Sticky-Bit nicht gesetzt</translation>
    </message>
    <message>
        <source>the Trash folder “%1” belongs to another user</source>
        <translation>Der Papierkorbordner „%1“ gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>the Trash folder “%1” changed while it was being checked</source>
        <translation>Der Papierkorbordner „%1“ hat sich während der Prüfung geändert</translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be opened: %2</source>
        <translation>Der Papierkorbordner „%1“ konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be created: %2</source>
        <translation>Der Papierkorbordner „%1“ konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be protected: %2</source>
        <translation>Der Papierkorbordner „%1“ konnte nicht geschützt werden: %2</translation>
    </message>
    <message>
        <source>the folder “%1” could not be created: %2</source>
        <translation>Der Ordner „%1“ konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>the folder “%1” could not be opened: %2</source>
        <translation>Der Ordner „%1“ konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>the top folder “%1” of its file system could not be opened: %2</source>
        <translation>Der oberste Ordner „%1“ seines Dateisystems konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>the top folder “%1” could not be opened: %2</source>
        <translation>Der oberste Ordner „%1“ konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Nothing was put back: none of the items is in the Trash any more.</source>
        <translation>Nichts wurde wiederhergestellt: Keines der Objekte ist noch im Papierkorb.</translation>
    </message>
    <message numerus="yes">
        <source>Skarbo put back %1 of %n item(s). %2: %3</source>
        <translation>
            <numerusform>Skarbo hat %1 von %n Objekt wiederhergestellt. %2: %3</numerusform>
            <numerusform>Skarbo hat %1 von %n Objekten wiederhergestellt. %2: %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Another run of Skarbo is changing this frop&apos;s history entry now (a frop still moving its items, or another put back). Try again when it has finished.</source>
        <translation>Ein anderer Lauf von Skarbo ändert gerade den Verlaufseintrag dieses Entfernens (ein Entfernen, das noch Objekte verschiebt, oder eine andere Wiederherstellung). Versuchen Sie es erneut, wenn er beendet ist.</translation>
    </message>
    <message>
        <source>The frop did not move this item to the Trash.</source>
        <translation>Das Entfernen hat dieses Objekt nicht in den Papierkorb verschoben.</translation>
    </message>
    <message>
        <source>The item is already back at its original location.</source>
        <translation>Das Objekt ist schon wieder an seinem ursprünglichen Ort.</translation>
    </message>
    <message>
        <source>The Trash did not tell where it put this item, so it cannot be put back from here.</source>
        <translation>Der Papierkorb hat nicht mitgeteilt, wohin er dieses Objekt gelegt hat; darum kann es nicht von hier wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>The item was put back from the Trash before; what the Trash holds under its name now was moved there by a later frop.</source>
        <translation>Das Objekt wurde schon früher aus dem Papierkorb wiederhergestellt; was der Papierkorb jetzt unter seinem Namen hält, kam durch ein späteres Entfernen dorthin.</translation>
    </message>
    <message>
        <source>The history entry of this frop could not be read again: %1</source>
        <translation>Der Verlaufseintrag dieses Entfernens konnte nicht erneut gelesen werden: %1</translation>
    </message>
    <message>
        <source>The history could not be written before the item was put back, so it stays in the Trash: %1</source>
        <translation>Der Verlauf konnte vor der Wiederherstellung nicht geschrieben werden; darum bleibt das Objekt im Papierkorb: %1</translation>
    </message>
    <message>
        <source>The item is no longer in the Trash: the Trash was emptied, or the item was moved out of it.</source>
        <translation>Das Objekt ist nicht mehr im Papierkorb: Der Papierkorb wurde geleert, oder das Objekt wurde aus ihm verschoben.</translation>
    </message>
    <message>
        <source>The folder “%1” no longer exists. Skarbo never creates it again; make it yourself, or move the item out of the Trash by hand.</source>
        <translation>Der Ordner „%1“ existiert nicht mehr. Skarbo legt ihn nie neu an; legen Sie ihn selbst an, oder verschieben Sie das Objekt von Hand aus dem Papierkorb.</translation>
    </message>
    <message>
        <source>The folder “%1” is now a symbolic link. Skarbo puts items back only into the real folders they came from.</source>
        <translation>Der Ordner „%1“ ist jetzt eine symbolische Verknüpfung. Skarbo stellt Objekte nur in den echten Ordnern wieder her, aus denen sie kamen.</translation>
    </message>
    <message>
        <source>The folder “%1” is no longer a folder. Skarbo puts items back only into the real folders they came from.</source>
        <translation>Der Ordner „%1“ ist kein Ordner mehr. Skarbo stellt Objekte nur in den echten Ordnern wieder her, aus denen sie kamen.</translation>
    </message>
    <message>
        <source>The folder “%1” can no longer be reached without a symbolic link.</source>
        <translation>Der Ordner „%1“ ist nicht mehr ohne symbolische Verknüpfung erreichbar.</translation>
    </message>
    <message>
        <source>The folder “%1” was replaced while the item was being put back.</source>
        <translation>Der Ordner „%1“ wurde ersetzt, während das Objekt wiederhergestellt wurde.</translation>
    </message>
    <message>
        <source>Something else is now at “%1”. Move it away first; Skarbo never replaces anything.</source>
        <translation>Unter „%1“ liegt jetzt etwas anderes. Verschieben Sie es zuerst weg; Skarbo ersetzt nie etwas.</translation>
    </message>
    <message>
        <source>The item in the Trash is on another disk now than its folder “%1”; items are only ever moved back, never copied.</source>
        <translation>Das Objekt im Papierkorb liegt jetzt auf einem anderen Datenträger als sein Ordner „%1“; Objekte werden nur zurückverschoben, nie kopiert.</translation>
    </message>
    <message>
        <source>The Trash no longer records “%1” for “%2”: its information file is missing or tells of another move. Put it back from the Trash by hand if it is the right one.</source>
        <translation>Der Papierkorb verzeichnet „%1“ nicht mehr für „%2“: Seine Informationsdatei fehlt oder berichtet von einem anderen Verschieben. Stellen Sie es von Hand aus dem Papierkorb wieder her, wenn es das richtige ist.</translation>
    </message>
    <message>
        <source>The item in the Trash has changed: “%1” is another item now. Put it back from the Trash by hand if it is the right one.</source>
        <translation>Das Objekt im Papierkorb hat sich geändert: „%1“ ist jetzt ein anderes Objekt. Stellen Sie es von Hand aus dem Papierkorb wieder her, wenn es das richtige ist.</translation>
    </message>
    <message>
        <source>The recorded Trash location “%1” is not in a Trash folder.</source>
        <translation>Der verzeichnete Ort im Papierkorb „%1“ liegt in keinem Papierkorbordner.</translation>
    </message>
    <message>
        <source>The original location “%1” is not a plain absolute path.</source>
        <translation>Der ursprüngliche Ort „%1“ ist kein einfacher absoluter Pfad.</translation>
    </message>
    <message>
        <source>The item cannot be put back from “%1”: %2.</source>
        <translation>Das Objekt kann nicht aus „%1“ wiederhergestellt werden: %2.</translation>
    </message>
    <message>
        <source>The file system of “%1” cannot move an item without the risk of replacing another.</source>
        <translation>Das Dateisystem von „%1“ kann ein Objekt nicht verschieben, ohne zu riskieren, ein anderes zu ersetzen.</translation>
    </message>
    <message>
        <source>“%1” could not be put back: %2.</source>
        <translation>„%1“ konnte nicht wiederhergestellt werden: %2.</translation>
    </message>
    <message>
        <source>The item in the Trash was replaced just as it was put back: what is now at “%1” is another item, moved from “%2”. Check it, and move it back to the Trash by hand if it is not yours.</source>
        <translation>Das Objekt im Papierkorb wurde genau bei der Wiederherstellung ersetzt: Was jetzt unter „%1“ liegt, ist ein anderes Objekt, verschoben aus „%2“. Prüfen Sie es, und verschieben Sie es von Hand in den Papierkorb zurück, wenn es nicht Ihres ist.</translation>
    </message>
    <message>
        <source>The folder “%1” could not be opened: %2.</source>
        <translation>Der Ordner „%1“ konnte nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>The folder “%1” could not be opened: %2</source>
        <translation>Der Ordner „%1“ konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Could not read the file “%1”: %2</source>
        <translation>Die Datei „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Could not read the folder “%1”: %2</source>
        <translation>Der Ordner „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Could not create the folder “%1”: %2</source>
        <translation>Der Ordner „%1“ konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Could not open the folder “%1”: %2</source>
        <translation>Der Ordner „%1“ konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Could not save the file “%1”: %2</source>
        <translation>Die Datei „%1“ konnte nicht gesichert werden: %2</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Sie ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation>%1 TB</translation>
    </message>
    <message>
        <source>%1 PB</source>
        <translation>%1 PB</translation>
    </message>
    <message>
        <source>%1 EB</source>
        <translation>%1 EB</translation>
    </message>
    <message>
        <source>Zero KB</source>
        <translation>Null kB</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Byte</numerusform>
        </translation>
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
        <extracomment>%1 is the file manager&apos;s own name, as its desktop entry gives it.</extracomment>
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

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>AppMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose App…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skarbo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frop History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Skarbo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove an application and the files it left behind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free software under the MIT licence</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ApplicationPicker</name>
    <message>
        <source>Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose an application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enclosing Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applications and folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No applications in this folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type a Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ApplicationSidebar</name>
    <message>
        <source>Search Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No applications found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No matching applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>an AppImage&apos;s name and version</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EngineText</name>
    <message>
        <source>Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Container</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared Container</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scripts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autostart Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIME Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portable Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared app group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skarbo needs an application bundle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This application is managed by the system or is Skarbo itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skarbo needs an application bundle or an AppImage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This AppImage lies in a protected place or a Trash, is reached through a link, or is Skarbo itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This item changed after the scan. Scan the app again to review it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This application is reached through the symbolic link “%1”. Open it where the link leads.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot find the home folder: “%1” is not an absolute path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot find the home folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skarbo could not write the history. No files were moved. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Skarbo moved %n item(s) before it stopped writing history. %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The application could not be moved. Its related files are still in place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected files could not be moved. See the details below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected files could not be moved. See the details above.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) moved to the Trash. See the remaining errors below.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) moved to the Trash. See the remaining errors above.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Quit %1 before fropping its files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skarbo cannot tell whether the application is running: could not read “%1”: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skarbo cannot tell whether the application is running: “%1” does not show this user&apos;s processes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history entry “%1” could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read the history folder “%1”: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history entry for “%1” could not be written: a name or path in it is not valid UTF-8.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be moved to the Trash: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its information file could not be created in the Trash: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its information file could not be written in the Trash: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is on a different file system from the Trash folder “%1”, and items are only ever moved, never copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its move was abandoned before anything was written to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it changed after it was examined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no free name is left for it in the Trash folder “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its location is not a plain absolute path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its location is not a plain path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its location is not absolute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is the root folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is the top folder of a mounted file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Trash folder “%1” is a symbolic link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Trash folder “%1” is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Trash folder “%1” does not have the sticky bit set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Trash folder “%1” belongs to another user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Trash folder “%1” changed while it was being checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be created: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be protected: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder “%1” could not be created: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder “%1” could not be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the top folder “%1” of its file system could not be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the top folder “%1” could not be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was put back: none of the items is in the Trash any more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Skarbo put back %1 of %n item(s). %2: %3</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Another run of Skarbo is changing this frop&apos;s history entry now (a frop still moving its items, or another put back). Try again when it has finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The frop did not move this item to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item is already back at its original location.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Trash did not tell where it put this item, so it cannot be put back from here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item was put back from the Trash before; what the Trash holds under its name now was moved there by a later frop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history entry of this frop could not be read again: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history could not be written before the item was put back, so it stays in the Trash: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item is no longer in the Trash: the Trash was emptied, or the item was moved out of it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” no longer exists. Skarbo never creates it again; make it yourself, or move the item out of the Trash by hand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” is now a symbolic link. Skarbo puts items back only into the real folders they came from.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” is no longer a folder. Skarbo puts items back only into the real folders they came from.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” can no longer be reached without a symbolic link.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” was replaced while the item was being put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something else is now at “%1”. Move it away first; Skarbo never replaces anything.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item in the Trash is on another disk now than its folder “%1”; items are only ever moved back, never copied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Trash no longer records “%1” for “%2”: its information file is missing or tells of another move. Put it back from the Trash by hand if it is the right one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item in the Trash has changed: “%1” is another item now. Put it back from the Trash by hand if it is the right one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recorded Trash location “%1” is not in a Trash folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The original location “%1” is not a plain absolute path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item cannot be put back from “%1”: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file system of “%1” cannot move an item without the risk of replacing another.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be put back: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item in the Trash was replaced just as it was put back: what is now at “%1” is another item, moved from “%2”. Check it, and move it back to the Trash by hand if it is not yours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” could not be opened: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” could not be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read the file “%1”: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read the folder “%1”: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the folder “%1”: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open the folder “%1”: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the file “%1”: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 TB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 PB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 EB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>Show in Finder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in %1</source>
        <extracomment>%1 is the file manager&apos;s own name, as its desktop entry gives it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FropHistory</name>
    <message>
        <source>Not attempted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move unconfirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 history entry could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 history entries could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 item was put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items were put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item could not be put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 items were put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · AppImage</source>
        <comment>a frop&apos;s time or date</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FropHistoryView</name>
    <message>
        <source>History Unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading Frop History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Frops Yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files you move to the Trash with Skarbo appear here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a Frop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trash Item Unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item is no longer available at its recorded location.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file manager answered, and nothing on this desktop opens folders. The item is still in the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryEntryDetail</name>
    <message>
        <source>Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put Back %1 Items?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>They go back to where they were before the frop, the application last.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared Container</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put Back 1 Item?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Putting back %1 of %2…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Putting back…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put Back All…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put back every item of this frop still in the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path copied</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistorySidebar</name>
    <message>
        <source>Frops</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Frop History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search History</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IntakeArea</name>
    <message>
        <source>Scanning %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release to Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop an App Here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every item is back where it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 put back since</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Putting Back…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo: put these items back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put these items back where they were (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick one in the list, or choose it from a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose App…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose App (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Skarbo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReviewPane</name>
    <message>
        <source>Close Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files to Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move selected files to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also used by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also used by %1 and 1 other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also used by %1 and %2 others</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also used by:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move an Item Other Applications Use?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 Items Other Applications Use?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These applications may stop working as they did, or lose their data:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frop Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No items match “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its size is at least the one shown: some of its contents could not be read, or it holds more files than a scan measures.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at least %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path copied</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play a sound when fropping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview Frop Sound</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkspaceView</name>
    <message>
        <source>Hide Sidebar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Sidebar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose App…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose App (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frop History (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>skarbo::ViewText</name>
    <message>
        <source>No files selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 selected, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 item from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items from %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

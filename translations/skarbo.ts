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

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>AppMenuBar</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Plik</translation>
    </message>
    <message>
        <source>Choose App…</source>
        <translation>Wybierz program…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ustawienia…</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Zamknij okno</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Okno</translation>
    </message>
    <message>
        <source>Skarbo</source>
        <translation>Skarbo</translation>
    </message>
    <message>
        <source>Frop History</source>
        <translation>Historia</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Pomo&amp;c</translation>
    </message>
    <message>
        <source>About Skarbo</source>
        <translation>O programie Skarbo</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Wersja %1</translation>
    </message>
    <message>
        <source>Remove an application and the files it left behind</source>
        <translation>Usuń program i pliki, które po sobie zostawił</translation>
    </message>
    <message>
        <source>Free software under the MIT licence</source>
        <translation>Wolne oprogramowanie na licencji MIT</translation>
    </message>
</context>
<context>
    <name>ApplicationPicker</name>
    <message>
        <source>Scan</source>
        <translation>Skanuj</translation>
    </message>
    <message>
        <source>Choose an application</source>
        <translation>Wybierz program</translation>
    </message>
    <message>
        <source>Enclosing Folder</source>
        <translation>Katalog nadrzędny</translation>
    </message>
    <message>
        <source>Applications and folders</source>
        <translation>Programy i katalogi</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Katalog</translation>
    </message>
    <message>
        <source>No applications in this folder</source>
        <translation>Brak programów w tym katalogu</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Type a Path</source>
        <translation>Wpisz ścieżkę</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Położenie</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Katalog domowy</translation>
    </message>
    <message>
        <source>My Applications</source>
        <translation>Moje programy</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Programy</translation>
    </message>
    <message>
        <source>Hidden Folders</source>
        <translation>Ukryte katalogi</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Plik</translation>
    </message>
</context>
<context>
    <name>ApplicationSidebar</name>
    <message>
        <source>Search Applications</source>
        <translation>Wyszukaj programy</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Programy</translation>
    </message>
    <message>
        <source>Loading Applications</source>
        <translation>Wczytywanie programów</translation>
    </message>
    <message>
        <source>No applications found</source>
        <translation>Nie znaleziono programów</translation>
    </message>
    <message>
        <source>No matching applications</source>
        <translation>Brak pasujących programów</translation>
    </message>
    <message>
        <source>%1, in %2</source>
        <translation>%1, w %2</translation>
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
        <translation>Pokaż w Finderze</translation>
    </message>
    <message>
        <source>Show in %1</source>
        <extracomment>%1 is the file manager's own name, as its desktop entry gives it.</extracomment>
        <translation>Pokaż w: %1</translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation>Pokaż w katalogu</translation>
    </message>
</context>
<context>
    <name>FropHistory</name>
    <message>
        <source>Not attempted</source>
        <translation>Nie podjęto próby</translation>
    </message>
    <message>
        <source>Move unconfirmed</source>
        <translation>Niepotwierdzone</translation>
    </message>
    <message>
        <source>Moved to Trash</source>
        <translation>W koszu</translation>
    </message>
    <message>
        <source>Move failed</source>
        <translation>Niepowodzenie</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Dzisiaj</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Wczoraj</translation>
    </message>
    <message>
        <source>%1 history entry could not be read.</source>
        <translation>Nie można odczytać wpisów historii: %1.</translation>
    </message>
    <message>
        <source>%1 history entries could not be read.</source>
        <translation>Nie można odczytać wpisów historii: %1.</translation>
    </message>
    <message>
        <source>Put back</source>
        <translation>Przywrócono</translation>
    </message>
    <message>
        <source>1 item was put back.</source>
        <translation>Przywrócono 1 element.</translation>
    </message>
    <message>
        <source>%1 items were put back.</source>
        <translation>Przywrócone elementy: %1.</translation>
    </message>
    <message>
        <source>The item could not be put back.</source>
        <translation>Nie można przywrócić elementu.</translation>
    </message>
    <message>
        <source>%1 of %2 items were put back.</source>
        <translation>Przywrócone elementy: %1 z %2.</translation>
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
        <translation>Historia niedostępna</translation>
    </message>
    <message>
        <source>Loading Frop History</source>
        <translation>Wczytywanie historii</translation>
    </message>
    <message>
        <source>No Frops Yet</source>
        <translation>Jeszcze nic nie usunięto</translation>
    </message>
    <message>
        <source>Files you move to the Trash with Skarbo appear here.</source>
        <translation>Tutaj pojawią się pliki przeniesione do kosza za pomocą Skarbo.</translation>
    </message>
    <message>
        <source>No Results for “%1”</source>
        <translation>Brak wyników dla „%1”</translation>
    </message>
    <message>
        <source>Check the spelling or try a new search.</source>
        <translation>Sprawdź pisownię lub spróbuj innego wyszukiwania.</translation>
    </message>
    <message>
        <source>Select a Frop</source>
        <translation>Wybierz wpis</translation>
    </message>
    <message>
        <source>Trash Item Unavailable</source>
        <translation>Element kosza niedostępny</translation>
    </message>
    <message>
        <source>The item is no longer available at its recorded location.</source>
        <translation>Elementu nie ma już w zapisanym położeniu.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No File Manager</source>
        <translation>Brak menedżera plików</translation>
    </message>
    <message>
        <source>No file manager answered, and nothing on this desktop opens folders. The item is still in the Trash.</source>
        <translation>Żaden menedżer plików nie odpowiedział, a nic w tym środowisku nie otwiera katalogów. Element nadal jest w koszu.</translation>
    </message>
</context>
<context>
    <name>HistoryEntryDetail</name>
    <message>
        <source>Items</source>
        <translation>Elementy</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Plik</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Rodzaj</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Wynik</translation>
    </message>
    <message>
        <source>Original Path</source>
        <translation>Pierwotna ścieżka</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Kopiuj ścieżkę</translation>
    </message>
    <message>
        <source>Put Back %1 Items?</source>
        <translation>Przywrócić elementy (%1)?</translation>
    </message>
    <message>
        <source>They go back to where they were before the frop, the application last.</source>
        <translation>Wrócą tam, gdzie były przed usunięciem, program jako ostatni.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Put Back</source>
        <translation>Przywróć</translation>
    </message>
    <message>
        <source>Shared Container</source>
        <translation>Wspólny kontener</translation>
    </message>
    <message>
        <source>Put Back 1 Item?</source>
        <translation>Przywrócić 1 element?</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>i inne (%1)</translation>
    </message>
    <message>
        <source>Putting back %1 of %2…</source>
        <translation>Przywracanie %1 z %2…</translation>
    </message>
    <message>
        <source>Putting back…</source>
        <translation>Przywracanie…</translation>
    </message>
    <message>
        <source>Put Back All…</source>
        <translation>Przywróć wszystko…</translation>
    </message>
    <message>
        <source>Put back every item of this frop still in the Trash</source>
        <translation>Przywróć wszystkie elementy tego wpisu, które są jeszcze w koszu</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 w %2</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Path copied</source>
        <translation>Skopiowano ścieżkę</translation>
    </message>
</context>
<context>
    <name>HistorySidebar</name>
    <message>
        <source>Frops</source>
        <translation>Usunięte</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Frop History</source>
        <translation>Historia</translation>
    </message>
    <message>
        <source>Search History</source>
        <translation>Przeszukaj historię</translation>
    </message>
</context>
<context>
    <name>IntakeArea</name>
    <message>
        <source>Scanning %1…</source>
        <translation>Skanowanie %1…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Moved to Trash</source>
        <translation>Przeniesiono do kosza</translation>
    </message>
    <message>
        <source>Release to Scan</source>
        <translation>Upuść, aby skanować</translation>
    </message>
    <message>
        <source>Drop an App Here</source>
        <translation>Upuść tutaj program</translation>
    </message>
    <message>
        <source>Put Back</source>
        <translation>Przywrócono</translation>
    </message>
    <message>
        <source>Every item is back where it was.</source>
        <translation>Wszystkie elementy wróciły na miejsce.</translation>
    </message>
    <message>
        <source>%1, %2 put back since</source>
        <translation>%1, od tego czasu przywrócono: %2</translation>
    </message>
    <message>
        <source>Putting Back…</source>
        <translation>Przywracanie…</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Cofnij</translation>
    </message>
    <message>
        <source>Undo: put these items back</source>
        <translation>Cofnij: przywróć te elementy</translation>
    </message>
    <message>
        <source>Put these items back where they were (%1)</source>
        <translation>Przywróć te elementy na miejsce (%1)</translation>
    </message>
    <message>
        <source>Pick one in the list, or choose it from a folder.</source>
        <translation>Wybierz program z listy lub z katalogu.</translation>
    </message>
    <message>
        <source>Choose App…</source>
        <translation>Wybierz program…</translation>
    </message>
    <message>
        <source>Choose App (%1)</source>
        <translation>Wybierz program (%1)</translation>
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
        <translation>Zamknij przegląd</translation>
    </message>
    <message>
        <source>Files to Review</source>
        <translation>Pliki</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Odznacz wszystko</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Zaznacz wszystko</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Kopiuj ścieżkę</translation>
    </message>
    <message>
        <source>Moving to the Trash</source>
        <translation>Przenoszenie do kosza</translation>
    </message>
    <message>
        <source>Frop</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Move selected files to the Trash</source>
        <translation>Przenieś zaznaczone pliki do kosza</translation>
    </message>
    <message>
        <source>Also used by %1</source>
        <translation>Używane też przez %1</translation>
    </message>
    <message>
        <source>Also used by %1 and 1 other</source>
        <translation>Używane też przez %1 i 1 inny</translation>
    </message>
    <message>
        <source>Also used by %1 and %2 others</source>
        <translation>Używane też przez %1 i inne (%2)</translation>
    </message>
    <message>
        <source>Also used by:</source>
        <translation>Używane też przez:</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Move an Item Other Applications Use?</source>
        <translation>Przenieść element używany przez inne programy?</translation>
    </message>
    <message>
        <source>Move %1 Items Other Applications Use?</source>
        <translation>Przenieść elementy używane przez inne programy (%1)?</translation>
    </message>
    <message>
        <source>These applications may stop working as they did, or lose their data:</source>
        <translation>Te programy mogą przestać działać jak dotąd lub utracić dane:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Frop Anyway</source>
        <translation>Usuń mimo to</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiuj</translation>
    </message>
    <message>
        <source>By Kind</source>
        <translation>Według rodzaju</translation>
    </message>
    <message>
        <source>By Size</source>
        <translation>Według rozmiaru</translation>
    </message>
    <message>
        <source>Sort Items</source>
        <translation>Sortuj elementy</translation>
    </message>
    <message>
        <source>Filter Items</source>
        <translation>Filtruj elementy</translation>
    </message>
    <message>
        <source>No items match “%1”</source>
        <translation>Brak elementów pasujących do „%1”</translation>
    </message>
    <message>
        <source>Its size is at least the one shown: some of its contents could not be read, or it holds more files than a scan measures.</source>
        <translation>Rozmiar wynosi co najmniej tyle, ile pokazano: części zawartości nie dało się odczytać lub zawiera więcej plików, niż mierzy skanowanie.</translation>
    </message>
    <message>
        <source>at least %1</source>
        <translation>co najmniej %1</translation>
    </message>
    <message>
        <source>Path copied</source>
        <translation>Skopiowano ścieżkę</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Dźwięk</translation>
    </message>
    <message>
        <source>Play a sound when fropping</source>
        <translation>Odtwarzaj dźwięk przy usuwaniu</translation>
    </message>
    <message>
        <source>Preview Frop Sound</source>
        <translation>Odsłuchaj dźwięk</translation>
    </message>
</context>
<context>
    <name>WorkspaceView</name>
    <message>
        <source>Hide Sidebar</source>
        <translation>Ukryj panel boczny</translation>
    </message>
    <message>
        <source>Show Sidebar</source>
        <translation>Pokaż panel boczny</translation>
    </message>
    <message>
        <source>Refresh Applications</source>
        <translation>Odśwież programy</translation>
    </message>
    <message>
        <source>Choose App…</source>
        <translation>Wybierz program…</translation>
    </message>
    <message>
        <source>Choose App (%1)</source>
        <translation>Wybierz program (%1)</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historia</translation>
    </message>
    <message>
        <source>Frop History (%1)</source>
        <translation>Historia (%1)</translation>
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
        <translation>Nie zaznaczono plików</translation>
    </message>
    <message>
        <source>%1 selected, %2</source>
        <translation>Zaznaczone: %1, %2</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Wersja %1</translation>
    </message>
    <message>
        <source>%1 item from %2</source>
        <translation>%1 element z %2</translation>
    </message>
    <message>
        <source>%1 items from %2</source>
        <translation>Elementy z %2: %1</translation>
    </message>
</context>
</TS>

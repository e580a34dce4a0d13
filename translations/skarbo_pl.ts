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
        <comment>an AppImage&apos;s name and version</comment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>EngineText</name>
    <message>
        <source>Application</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Pliki pomocnicze</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencje</translation>
    </message>
    <message>
        <source>Caches</source>
        <translation>Pamięci podręczne</translation>
    </message>
    <message>
        <source>Saved State</source>
        <translation>Zapisany stan</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>Kontener</translation>
    </message>
    <message>
        <source>Shared Container</source>
        <translation>Wspólny kontener</translation>
    </message>
    <message>
        <source>Scripts</source>
        <translation>Skrypty</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Dzienniki</translation>
    </message>
    <message>
        <source>Web Data</source>
        <translation>Dane WWW</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Dane</translation>
    </message>
    <message>
        <source>Cache</source>
        <translation>Pamięć podręczna</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stan</translation>
    </message>
    <message>
        <source>Menu Entry</source>
        <translation>Pozycja menu</translation>
    </message>
    <message>
        <source>Autostart Entry</source>
        <translation>Pozycja autostartu</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Ikona</translation>
    </message>
    <message>
        <source>MIME Type</source>
        <translation>Typ MIME</translation>
    </message>
    <message>
        <source>Thumbnail</source>
        <translation>Miniatura</translation>
    </message>
    <message>
        <source>Portable Data</source>
        <translation>Dane przenośne</translation>
    </message>
    <message>
        <source>Name match</source>
        <translation>Zgodność nazwy</translation>
    </message>
    <message>
        <source>Shared app group</source>
        <translation>Wspólna grupa aplikacji</translation>
    </message>
    <message>
        <source>Skarbo needs an application bundle.</source>
        <translation>Skarbo potrzebuje pakietu programu.</translation>
    </message>
    <message>
        <source>This application is managed by the system or is Skarbo itself.</source>
        <translation>Ten program jest zarządzany przez system albo jest samym Skarbo.</translation>
    </message>
    <message>
        <source>Skarbo needs an application bundle or an AppImage.</source>
        <translation>Skarbo potrzebuje pakietu programu albo pliku AppImage.</translation>
    </message>
    <message>
        <source>This AppImage lies in a protected place or a Trash, is reached through a link, or is Skarbo itself.</source>
        <translation>Ten plik AppImage leży w chronionym miejscu lub w koszu, jest osiągany przez dowiązanie albo jest samym Skarbo.</translation>
    </message>
    <message>
        <source>This item changed after the scan. Scan the app again to review it.</source>
        <translation>Ten element zmienił się po wyszukiwaniu. Przeszukaj program ponownie, aby go przejrzeć.</translation>
    </message>
    <message>
        <source>This application is reached through the symbolic link “%1”. Open it where the link leads.</source>
        <translation>Ten program jest osiągany przez dowiązanie symboliczne „%1”. Otwórz go tam, dokąd prowadzi dowiązanie.</translation>
    </message>
    <message>
        <source>Cannot find the home folder: “%1” is not an absolute path</source>
        <translation>Nie można znaleźć folderu domowego: „%1” nie jest ścieżką bezwzględną</translation>
    </message>
    <message>
        <source>Cannot find the home folder: %1</source>
        <translation>Nie można znaleźć folderu domowego: %1</translation>
    </message>
    <message>
        <source>Skarbo could not write the history. No files were moved. %1</source>
        <translation>Skarbo nie mógł zapisać historii. Nie przeniesiono żadnych plików. %1</translation>
    </message>
    <message numerus="yes">
        <source>Skarbo moved %n item(s) before it stopped writing history. %1</source>
        <translation>
            <numerusform>Skarbo przeniósł %n element, zanim przestał zapisywać historię. %1</numerusform>
            <numerusform>Skarbo przeniósł %n elementy, zanim przestał zapisywać historię. %1</numerusform>
            <numerusform>Skarbo przeniósł %n elementów, zanim przestał zapisywać historię. %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The application could not be moved. Its related files are still in place.</source>
        <translation>Nie można było przenieść programu. Powiązane z nim pliki są nadal na miejscu.</translation>
    </message>
    <message>
        <source>The selected files could not be moved. See the details below.</source>
        <translation>Nie można było przenieść wybranych plików. Szczegóły poniżej.</translation>
    </message>
    <message>
        <source>The selected files could not be moved. See the details above.</source>
        <translation>Nie można było przenieść wybranych plików. Szczegóły powyżej.</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) moved to the Trash. See the remaining errors below.</source>
        <translation>
            <numerusform>Przeniesiono %n element do kosza. Pozostałe błędy poniżej.</numerusform>
            <numerusform>Przeniesiono %n elementy do kosza. Pozostałe błędy poniżej.</numerusform>
            <numerusform>Przeniesiono %n elementów do kosza. Pozostałe błędy poniżej.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) moved to the Trash. See the remaining errors above.</source>
        <translation>
            <numerusform>Przeniesiono %n element do kosza. Pozostałe błędy powyżej.</numerusform>
            <numerusform>Przeniesiono %n elementy do kosza. Pozostałe błędy powyżej.</numerusform>
            <numerusform>Przeniesiono %n elementów do kosza. Pozostałe błędy powyżej.</numerusform>
        </translation>
    </message>
    <message>
        <source>Quit %1 before fropping its files.</source>
        <translation>Zamknij %1, zanim usuniesz jego pliki.</translation>
    </message>
    <message>
        <source>Skarbo cannot tell whether the application is running: could not read “%1”: %2.</source>
        <translation>Skarbo nie może ustalić, czy program działa: nie można odczytać „%1”: %2.</translation>
    </message>
    <message>
        <source>Skarbo cannot tell whether the application is running: “%1” does not show this user&apos;s processes.</source>
        <translation>Skarbo nie może ustalić, czy program działa: „%1” nie pokazuje procesów tego użytkownika.</translation>
    </message>
    <message>
        <source>The history could not be written.</source>
        <translation>Nie można było zapisać historii.</translation>
    </message>
    <message>
        <source>The history entry “%1” could not be read.</source>
        <translation>Nie można było odczytać wpisu historii „%1”.</translation>
    </message>
    <message>
        <source>Could not read the history folder “%1”: %2</source>
        <translation>Nie można odczytać folderu historii „%1”: %2</translation>
    </message>
    <message>
        <source>The history entry for “%1” could not be written: a name or path in it is not valid UTF-8.</source>
        <translation>Nie można zapisać wpisu historii dla „%1”: zawarta w nim nazwa lub ścieżka nie jest poprawnym UTF-8.</translation>
    </message>
    <message>
        <source>“%1” could not be moved to the Trash: %2</source>
        <translation>Nie można przenieść „%1” do kosza: %2</translation>
    </message>
    <message>
        <source>its information file could not be created in the Trash: %1</source>
        <translation>nie można utworzyć w koszu jego pliku informacji: %1</translation>
    </message>
    <message>
        <source>its information file could not be written in the Trash: %1</source>
        <translation>nie można zapisać w koszu jego pliku informacji: %1</translation>
    </message>
    <message>
        <source>it is on a different file system from the Trash folder “%1”, and items are only ever moved, never copied</source>
        <translation>leży w innym systemie plików niż folder kosza „%1”, a elementy są tylko przenoszone, nigdy kopiowane</translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be read: %2</source>
        <translation>nie można odczytać folderu kosza „%1”: %2</translation>
    </message>
    <message>
        <source>its move was abandoned before anything was written to the Trash</source>
        <translation>jego przenoszenie przerwano, zanim cokolwiek zapisano w koszu</translation>
    </message>
    <message>
        <source>it changed after it was examined</source>
        <translation>zmienił się po sprawdzeniu</translation>
    </message>
    <message>
        <source>no free name is left for it in the Trash folder “%1”</source>
        <translation>w folderze kosza „%1” nie ma już dla niego wolnej nazwy</translation>
    </message>
    <message>
        <source>its location is not a plain absolute path</source>
        <translation>jego położenie nie jest zwykłą ścieżką bezwzględną</translation>
    </message>
    <message>
        <source>its location is not a plain path</source>
        <translation>jego położenie nie jest zwykłą ścieżką</translation>
    </message>
    <message>
        <source>its location is not absolute</source>
        <translation>jego położenie nie jest bezwzględne</translation>
    </message>
    <message>
        <source>it is the root folder</source>
        <translation>jest folderem głównym</translation>
    </message>
    <message>
        <source>it is the top folder of a mounted file system</source>
        <translation>jest najwyższym folderem zamontowanego systemu plików</translation>
    </message>
    <message>
        <source>the Trash folder “%1” is a symbolic link</source>
        <translation>folder kosza „%1” jest dowiązaniem symbolicznym</translation>
    </message>
    <message>
        <source>the Trash folder “%1” is not a folder</source>
        <translation>folder kosza „%1” nie jest folderem</translation>
    </message>
    <message>
        <source>the Trash folder “%1” does not have the sticky bit set</source>
        <translation>folder kosza „%1” nie ma ustawionego bitu sticky</translation>
    </message>
    <message>
        <source>the Trash folder “%1” belongs to another user</source>
        <translation>folder kosza „%1” należy do innego użytkownika</translation>
    </message>
    <message>
        <source>the Trash folder “%1” changed while it was being checked</source>
        <translation>folder kosza „%1” zmienił się podczas sprawdzania</translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be opened: %2</source>
        <translation>nie można otworzyć folderu kosza „%1”: %2</translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be created: %2</source>
        <translation>nie można utworzyć folderu kosza „%1”: %2</translation>
    </message>
    <message>
        <source>the Trash folder “%1” could not be protected: %2</source>
        <translation>nie można zabezpieczyć folderu kosza „%1”: %2</translation>
    </message>
    <message>
        <source>the folder “%1” could not be created: %2</source>
        <translation>nie można utworzyć folderu „%1”: %2</translation>
    </message>
    <message>
        <source>the folder “%1” could not be opened: %2</source>
        <translation>nie można otworzyć folderu „%1”: %2</translation>
    </message>
    <message>
        <source>the top folder “%1” of its file system could not be opened: %2</source>
        <translation>nie można otworzyć najwyższego folderu „%1” jego systemu plików: %2</translation>
    </message>
    <message>
        <source>the top folder “%1” could not be opened: %2</source>
        <translation>nie można otworzyć najwyższego folderu „%1”: %2</translation>
    </message>
    <message>
        <source>Nothing was put back: none of the items is in the Trash any more.</source>
        <translation>Niczego nie przywrócono: żadnego z elementów nie ma już w koszu.</translation>
    </message>
    <message numerus="yes">
        <source>Skarbo put back %1 of %n item(s). %2: %3</source>
        <translation>
            <numerusform>Skarbo przywrócił %1 z %n elementu. %2: %3</numerusform>
            <numerusform>Skarbo przywrócił %1 z %n elementów. %2: %3</numerusform>
            <numerusform>Skarbo przywrócił %1 z %n elementów. %2: %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Another run of Skarbo is changing this frop&apos;s history entry now (a frop still moving its items, or another put back). Try again when it has finished.</source>
        <translation>Inne uruchomienie Skarbo zmienia teraz wpis historii tego usunięcia (usuwanie, które wciąż przenosi elementy, albo inne przywracanie). Spróbuj ponownie, gdy się zakończy.</translation>
    </message>
    <message>
        <source>The frop did not move this item to the Trash.</source>
        <translation>Usuwanie nie przeniosło tego elementu do kosza.</translation>
    </message>
    <message>
        <source>The item is already back at its original location.</source>
        <translation>Element jest już z powrotem w swoim pierwotnym miejscu.</translation>
    </message>
    <message>
        <source>The Trash did not tell where it put this item, so it cannot be put back from here.</source>
        <translation>Kosz nie podał, gdzie umieścił ten element, więc nie można go stąd przywrócić.</translation>
    </message>
    <message>
        <source>The item was put back from the Trash before; what the Trash holds under its name now was moved there by a later frop.</source>
        <translation>Element przywrócono już wcześniej z kosza; to, co kosz przechowuje teraz pod jego nazwą, trafiło tam przy późniejszym usuwaniu.</translation>
    </message>
    <message>
        <source>The history entry of this frop could not be read again: %1</source>
        <translation>Nie można było ponownie odczytać wpisu historii tego usunięcia: %1</translation>
    </message>
    <message>
        <source>The history could not be written before the item was put back, so it stays in the Trash: %1</source>
        <translation>Nie można było zapisać historii przed przywróceniem elementu, więc zostaje on w koszu: %1</translation>
    </message>
    <message>
        <source>The item is no longer in the Trash: the Trash was emptied, or the item was moved out of it.</source>
        <translation>Elementu nie ma już w koszu: kosz opróżniono albo element z niego przeniesiono.</translation>
    </message>
    <message>
        <source>The folder “%1” no longer exists. Skarbo never creates it again; make it yourself, or move the item out of the Trash by hand.</source>
        <translation>Folder „%1” już nie istnieje. Skarbo nigdy nie tworzy go ponownie; utwórz go sam albo przenieś element z kosza ręcznie.</translation>
    </message>
    <message>
        <source>The folder “%1” is now a symbolic link. Skarbo puts items back only into the real folders they came from.</source>
        <translation>Folder „%1” jest teraz dowiązaniem symbolicznym. Skarbo przywraca elementy tylko do prawdziwych folderów, z których pochodzą.</translation>
    </message>
    <message>
        <source>The folder “%1” is no longer a folder. Skarbo puts items back only into the real folders they came from.</source>
        <translation>„%1” nie jest już folderem. Skarbo przywraca elementy tylko do prawdziwych folderów, z których pochodzą.</translation>
    </message>
    <message>
        <source>The folder “%1” can no longer be reached without a symbolic link.</source>
        <translation>Folderu „%1” nie da się już osiągnąć bez dowiązania symbolicznego.</translation>
    </message>
    <message>
        <source>The folder “%1” was replaced while the item was being put back.</source>
        <translation>Folder „%1” został zastąpiony podczas przywracania elementu.</translation>
    </message>
    <message>
        <source>Something else is now at “%1”. Move it away first; Skarbo never replaces anything.</source>
        <translation>W „%1” jest teraz coś innego. Najpierw to przenieś; Skarbo nigdy niczego nie zastępuje.</translation>
    </message>
    <message>
        <source>The item in the Trash is on another disk now than its folder “%1”; items are only ever moved back, never copied.</source>
        <translation>Element w koszu jest teraz na innym dysku niż jego folder „%1”; elementy są tylko przenoszone z powrotem, nigdy kopiowane.</translation>
    </message>
    <message>
        <source>The Trash no longer records “%1” for “%2”: its information file is missing or tells of another move. Put it back from the Trash by hand if it is the right one.</source>
        <translation>Kosz nie zapisuje już „%1” dla „%2”: brakuje jego pliku informacji albo mówi on o innym przeniesieniu. Przywróć go z kosza ręcznie, jeśli to właściwy element.</translation>
    </message>
    <message>
        <source>The item in the Trash has changed: “%1” is another item now. Put it back from the Trash by hand if it is the right one.</source>
        <translation>Element w koszu się zmienił: „%1” jest teraz innym elementem. Przywróć go z kosza ręcznie, jeśli to właściwy element.</translation>
    </message>
    <message>
        <source>The recorded Trash location “%1” is not in a Trash folder.</source>
        <translation>Zapisane położenie w koszu „%1” nie leży w folderze kosza.</translation>
    </message>
    <message>
        <source>The original location “%1” is not a plain absolute path.</source>
        <translation>Pierwotne położenie „%1” nie jest zwykłą ścieżką bezwzględną.</translation>
    </message>
    <message>
        <source>The item cannot be put back from “%1”: %2.</source>
        <translation>Nie można przywrócić elementu z „%1”: %2.</translation>
    </message>
    <message>
        <source>The file system of “%1” cannot move an item without the risk of replacing another.</source>
        <translation>System plików „%1” nie potrafi przenieść elementu bez ryzyka zastąpienia innego.</translation>
    </message>
    <message>
        <source>“%1” could not be put back: %2.</source>
        <translation>Nie można przywrócić „%1”: %2.</translation>
    </message>
    <message>
        <source>The item in the Trash was replaced just as it was put back: what is now at “%1” is another item, moved from “%2”. Check it, and move it back to the Trash by hand if it is not yours.</source>
        <translation>Element w koszu został zastąpiony dokładnie podczas przywracania: to, co jest teraz w „%1”, to inny element, przeniesiony z „%2”. Sprawdź go i przenieś ręcznie z powrotem do kosza, jeśli nie jest twój.</translation>
    </message>
    <message>
        <source>The folder “%1” could not be opened: %2.</source>
        <translation>Nie można otworzyć folderu „%1”: %2.</translation>
    </message>
    <message>
        <source>The folder “%1” could not be opened: %2</source>
        <translation>Nie można otworzyć folderu „%1”: %2</translation>
    </message>
    <message>
        <source>Could not read the file “%1”: %2</source>
        <translation>Nie można odczytać pliku „%1”: %2</translation>
    </message>
    <message>
        <source>Could not read the folder “%1”: %2</source>
        <translation>Nie można odczytać folderu „%1”: %2</translation>
    </message>
    <message>
        <source>Could not create the folder “%1”: %2</source>
        <translation>Nie można utworzyć folderu „%1”: %2</translation>
    </message>
    <message>
        <source>Could not open the folder “%1”: %2</source>
        <translation>Nie można otworzyć folderu „%1”: %2</translation>
    </message>
    <message>
        <source>Could not save the file “%1”: %2</source>
        <translation>Nie można zapisać pliku „%1”: %2</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>To nie jest zwykły plik.</translation>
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
        <translation>Zero kB</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n bajt</numerusform>
            <numerusform>%n bajty</numerusform>
            <numerusform>%n bajtów</numerusform>
        </translation>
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
        <extracomment>%1 is the file manager&apos;s own name, as its desktop entry gives it.</extracomment>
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

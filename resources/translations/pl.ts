<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Tavo Installer – informacje</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Ukryj Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Zakończ Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edycja</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Cofnij</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Przywróć</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Wytnij</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiuj</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Wklej</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Zaznacz wszystko</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Okno</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimalizuj</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Umieść wszystko na wierzchu</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Wersja %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Wznieś swoje pliki PDF na wyższy poziom dzięki najlepszemu edytorowi PDF z AI.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Zainstaluj</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Pobieranie…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Instalowanie…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Oczekiwanie na sieć…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Zaloguj się do sieci w przeglądarce internetowej, aby kontynuować</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Instalacja zakończona pomyślnie</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo zostało pomyślnie zainstalowane. Instalator zamknie się automatycznie za %n sekundę.</numerusform>
            <numerusform>Tavo zostało pomyślnie zainstalowane. Instalator zamknie się automatycznie za %n sekundy.</numerusform>
            <numerusform>Tavo zostało pomyślnie zainstalowane. Instalator zamknie się automatycznie za %n sekund.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Rozpocznij</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Ostrzeżenie</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo jest obecnie uruchomione. Zamknij Tavo i kliknij „%@”, aby spróbować ponownie.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Kontynuuj</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Błąd instalacji</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Podczas instalacji wystąpił błąd. Spróbuj ponownie zainstalować Tavo, aby rozwiązać ten problem.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Za mało miejsca na dysku, aby zainstalować Tavo. Zwolnij %@ i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Za mało miejsca na dysku, aby zainstalować Tavo. Zwolnij trochę miejsca i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Kliknij tutaj, aby uzyskać dodatkową pomoc.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Ponów</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Umowa licencyjna</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Polityka prywatności</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Klikając Zainstaluj, akceptujesz dokumenty „%@” i „%@”.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Ustaw identyfikator kanału</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Nieprawidłowy identyfikator</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Logowanie do serwera proxy</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Serwer proxy %@ wymaga nazwy użytkownika i hasła.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Serwer proxy %@ nie zaakceptował nazwy użytkownika i hasła.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Nazwa użytkownika</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Hasło</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Zaloguj się</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Nie można połączyć się z serwerem proxy %@. Sprawdź ustawienia proxy i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Serwer proxy %@ odrzucił połączenie z serwerem pobierania.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Nie można odczytać pliku konfiguracji proxy %@. Sprawdź ustawienia proxy i spróbuj ponownie.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Instalacja Tavo wciąż trwa. Czy na pewno chcesz zakończyć?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Kontynuuj instalację</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>A(z) Tavo Installer névjegye</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Tavo Installer elrejtése</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Kilépés: Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Szerkesztés</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Visszavonás</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ismétlés</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Kivágás</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Másolás</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Beillesztés</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Összes kijelölése</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Ablak</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Kis méret</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Az összes előtérbe hozása</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Verzió: %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Hozza ki a legtöbbet PDF-fájljaiból a csúcskategóriás MI-alapú PDF-szerkesztővel.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Telepítés</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Letöltés…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Telepítés…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Várakozás a hálózatra…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>A folytatáshoz jelentkezzen be a hálózatba a webböngészőben</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Sikeres telepítés</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>A Tavo telepítése sikeresen befejeződött. A telepítő %n másodperc múlva automatikusan bezárul.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Kezdés</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Figyelmeztetés</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>A Tavo jelenleg fut. Lépjen ki a Tavóból, majd az újrapróbálkozáshoz kattintson a „%@” gombra.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Folytatás</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Kilépés</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Telepítési hiba</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Hiba történt a telepítés során. A probléma megoldásához próbálja meg újratelepíteni a Tavót.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Nincs elég szabad hely a lemezen a Tavo telepítéséhez. Szabadítson fel %@ helyet, és próbálja újra.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Nincs elég szabad hely a lemezen a Tavo telepítéséhez. Szabadítson fel helyet, és próbálja újra.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>További segítségért kattintson ide.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Újra</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Licencszerződés</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Adatvédelmi irányelvek</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>A Telepítés gombra kattintva elfogadja a következőket: %@ és %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Csatornaazonosító beállítása</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Érvénytelen azonosító</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Bejelentkezés a proxyba</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>A(z) %@ proxy felhasználónevet és jelszót kér.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>A(z) %@ proxy nem fogadta el a felhasználónevet és a jelszót.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Felhasználónév</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Jelszó</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Bejelentkezés</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>A(z) %@ proxy nem érhető el. Ellenőrizze a proxybeállításokat, és próbálja újra.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>A(z) %@ proxy elutasította a kapcsolatot a letöltési kiszolgálóval.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>A(z) %@ proxykonfigurációs fájl nem olvasható. Ellenőrizze a proxybeállításokat, és próbálja újra.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>A Tavo telepítése még folyamatban van. Biztosan kilép?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Telepítés folytatása</translation>
    </message>
</context>
</TS>

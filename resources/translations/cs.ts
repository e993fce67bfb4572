<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>O aplikaci Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Skrýt Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Ukončit Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Úpravy</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Odvolat</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Znovu</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Vyjmout</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Vložit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Smazat</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Vybrat vše</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Okno</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimalizovat</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Přenést vše do popředí</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Verze %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Posuňte svá PDF na novou úroveň s nejlepším editorem PDF s umělou inteligencí.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instalovat</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Stahování…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Instalace…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Čekání na síť…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Chcete-li pokračovat, přihlaste se k síti ve webovém prohlížeči</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Instalace byla úspěšná</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo bylo úspěšně nainstalováno. Instalační program se automaticky ukončí za %n sekundu.</numerusform>
            <numerusform>Tavo bylo úspěšně nainstalováno. Instalační program se automaticky ukončí za %n sekundy.</numerusform>
            <numerusform>Tavo bylo úspěšně nainstalováno. Instalační program se automaticky ukončí za %n sekund.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Začít</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Upozornění</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo je právě spuštěno. Ukončete Tavo a pro nový pokus klikněte na „%@“.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Pokračovat</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Ukončit</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Chyba instalace</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Při instalaci došlo k chybě. Problém zkuste vyřešit novou instalací Tavo.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Na disku není dost místa pro instalaci Tavo. Uvolněte %@ a zkuste to znovu.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Na disku není dost místa pro instalaci Tavo. Uvolněte místo a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Klikněte sem pro další nápovědu.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Zkusit znovu</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Licenční podmínky</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Zásady ochrany osobních údajů</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Kliknutím na Instalovat přijímáte naše %@ a %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Nastavit identifikátor kanálu</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Neplatný identifikátor</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Přihlášení k proxy serveru</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Proxy server %@ požaduje uživatelské jméno a heslo.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Proxy server %@ nepřijal uživatelské jméno a heslo.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Uživatelské jméno</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Heslo</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Přihlásit se</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Proxy server %@ není dostupný. Zkontrolujte nastavení proxy a zkuste to znovu.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Proxy server %@ odmítl spojení se serverem pro stahování.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Konfigurační soubor proxy %@ nelze přečíst. Zkontrolujte nastavení proxy a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo se stále instaluje. Opravdu chcete instalační program ukončit?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Pokračovat v instalaci</translation>
    </message>
</context>
</TS>

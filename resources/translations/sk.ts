<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sk_SK" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>O aplikácii Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Skryť Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Ukončiť Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Upraviť</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Späť</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Znova</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Vystrihnúť</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopírovať</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Vložiť</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Vymazať</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Označiť všetko</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Okno</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimalizovať</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavrieť</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Preniesť všetko dopredu</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Verzia %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Posuňte svoje PDF na novú úroveň s najlepším editorom PDF s umelou inteligenciou.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Inštalovať</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Sťahovanie…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Inštalácia…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Čakanie na sieť…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Ak chcete pokračovať, prihláste sa do siete vo webovom prehliadači</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Inštalácia bola úspešná</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo bolo úspešne nainštalované. Inštalátor sa automaticky ukončí o %n sekundu.</numerusform>
            <numerusform>Tavo bolo úspešne nainštalované. Inštalátor sa automaticky ukončí o %n sekundy.</numerusform>
            <numerusform>Tavo bolo úspešne nainštalované. Inštalátor sa automaticky ukončí o %n sekúnd.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Začať</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Upozornenie</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo je práve spustené. Ukončite Tavo a kliknutím na „%@“ to skúste znova.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Pokračovať</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Ukončiť</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Chyba inštalácie</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Počas inštalácie sa vyskytla chyba. Skúste problém vyriešiť opätovnou inštaláciou Tavo.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Na disku nie je dosť miesta na inštaláciu Tavo. Uvoľnite %@ a skúste to znova.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Na disku nie je dosť miesta na inštaláciu Tavo. Uvoľnite miesto a skúste to znova.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Kliknite sem a získajte ďalšiu pomoc.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Skúsiť znova</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Licenčné podmienky</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Zásady ochrany osobných údajov</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Kliknutím na Inštalovať prijímate naše %@ a %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Nastaviť identifikátor kanála</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušiť</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Neplatný identifikátor</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Prihlásenie na proxy server</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Proxy server %@ vyžaduje používateľské meno a heslo.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Proxy server %@ neprijal používateľské meno a heslo.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Používateľské meno</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Heslo</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Prihlásiť sa</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Proxy server %@ nie je dostupný. Skontrolujte nastavenia proxy a skúste to znova.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Proxy server %@ odmietol pripojenie k serveru na sťahovanie.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Konfiguračný súbor proxy %@ nie je možné prečítať. Skontrolujte nastavenia proxy a skúste to znova.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo sa stále inštaluje. Naozaj chcete inštalátor ukončiť?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Pokračovať v inštalácii</translation>
    </message>
</context>
</TS>

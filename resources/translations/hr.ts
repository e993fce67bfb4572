<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hr_HR" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>O aplikaciji Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Sakrij Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Izađi iz aplikacije Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Uredi</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Poništi</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ponovi</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Izreži</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiraj</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Zalijepi</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Obriši</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Odaberi sve</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Prozor</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimiziraj</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zatvori</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Postavi sve u prvi plan</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Verzija %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Podignite svoje PDF-ove na višu razinu uz vrhunski PDF uređivač s umjetnom inteligencijom.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instaliraj</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Preuzimanje…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Instaliranje…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Čekanje na mrežu…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Prijavite se na mrežu u web-pregledniku da biste nastavili</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Instalacija uspješna</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo je uspješno instaliran. Instalacijski program automatski će se zatvoriti za %n sekundu.</numerusform>
            <numerusform>Tavo je uspješno instaliran. Instalacijski program automatski će se zatvoriti za %n sekunde.</numerusform>
            <numerusform>Tavo je uspješno instaliran. Instalacijski program automatski će se zatvoriti za %n sekundi.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Započni</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Upozorenje</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo je trenutačno pokrenut. Zatvorite Tavo i kliknite „%@” da biste pokušali ponovno.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Nastavi</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Izađi</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Pogreška instalacije</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Tijekom instalacije došlo je do pogreške. Pokušajte ponovno instalirati Tavo da biste riješili problem.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Na disku nema dovoljno prostora za instalaciju aplikacije Tavo. Oslobodite %@ i pokušajte ponovno.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Na disku nema dovoljno prostora za instalaciju aplikacije Tavo. Oslobodite prostor i pokušajte ponovno.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Kliknite ovdje za dodatnu pomoć.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Pokušaj ponovno</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Licencni ugovor</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Pravila o privatnosti</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Klikom na Instaliraj prihvaćate %@ i %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Postavi identifikator kanala</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>U redu</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Odustani</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Nevažeći identifikator</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Prijava na proxy poslužitelj</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Proxy poslužitelj %@ traži korisničko ime i lozinku.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Proxy poslužitelj %@ nije prihvatio korisničko ime i lozinku.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Korisničko ime</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Lozinka</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Prijava</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Proxy poslužitelj %@ nije dostupan. Provjerite postavke proxyja i pokušajte ponovno.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Proxy poslužitelj %@ odbio je vezu s poslužiteljem za preuzimanje.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Konfiguracijsku datoteku proxyja %@ nije moguće pročitati. Provjerite postavke proxyja i pokušajte ponovno.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Instalacija aplikacije Tavo još je u tijeku. Želite li zaista izaći?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Nastavi instalaciju</translation>
    </message>
</context>
</TS>

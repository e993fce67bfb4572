<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi_FI" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Tietoja: Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Kätke Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Lopeta Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Muokkaa</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Kumoa</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Tee uudelleen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Leikkaa</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopioi</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Sijoita</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Poista</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Valitse kaikki</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Ikkuna</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Pienennä</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sulje</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Tuo kaikki eteen</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Versio %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Tehosta PDF-tiedostojasi huippuluokan tekoälyllä toimivalla PDF-editorilla.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Asenna</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Ladataan…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Asennetaan…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Odotetaan verkkoa…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Jatka kirjautumalla verkkoon selaimessa</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Asennus onnistui</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo on asennettu, ja asennusohjelma sulkeutuu automaattisesti %n sekunnin kuluttua.</numerusform>
            <numerusform>Tavo on asennettu, ja asennusohjelma sulkeutuu automaattisesti %n sekunnin kuluttua.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Aloita</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Varoitus</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo on parhaillaan käynnissä. Lopeta Tavo ja yritä uudelleen valitsemalla ”%@”.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Jatka</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Lopeta</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Asennusvirhe</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Asennuksen aikana tapahtui virhe. Korjaa ongelma asentamalla Tavo uudelleen.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Levytilaa ei ole tarpeeksi Tavon asentamiseen. Vapauta %@ ja yritä uudelleen.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Levytilaa ei ole tarpeeksi Tavon asentamiseen. Vapauta tilaa ja yritä uudelleen.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Napsauta tästä saadaksesi lisäohjeita.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Yritä uudelleen</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Käyttöoikeussopimus</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Tietosuojakäytäntö</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Valitsemalla Asenna hyväksyt seuraavat asiakirjat: %@ ja %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Aseta kanavatunnus</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Peruuta</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Virheellinen tunnus</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Kirjaudu välityspalvelimeen</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Välityspalvelin %@ pyytää käyttäjänimeä ja salasanaa.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Välityspalvelin %@ ei hyväksynyt käyttäjänimeä ja salasanaa.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Käyttäjänimi</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Salasana</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Kirjaudu</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Välityspalvelimeen %@ ei saada yhteyttä. Tarkista välityspalvelimen asetukset ja yritä uudelleen.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Välityspalvelin %@ esti yhteyden latauspalvelimeen.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Välityspalvelimen määritystiedostoa %@ ei voitu lukea. Tarkista välityspalvelimen asetukset ja yritä uudelleen.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavon asennus on vielä kesken. Haluatko varmasti lopettaa?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Jatka asennusta</translation>
    </message>
</context>
</TS>

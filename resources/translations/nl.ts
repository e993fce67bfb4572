<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Over Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Verberg Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Stop Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Wijzig</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Herstel</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Opnieuw</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Knip</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieer</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Plak</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijder</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecteer alles</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Venster</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimaliseer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluit</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Breng alles naar voren</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Versie %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Haal meer uit je pdf's met de ultieme AI-pdf-editor.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installeer</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Downloaden…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Installeren…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Wachten op netwerk…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Log in bij het netwerk in je webbrowser om door te gaan</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Installatie voltooid</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo is geïnstalleerd. Het installatieprogramma stopt automatisch over %n seconde.</numerusform>
            <numerusform>Tavo is geïnstalleerd. Het installatieprogramma stopt automatisch over %n seconden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Aan de slag</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Waarschuwing</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo is momenteel actief. Stop Tavo en klik op ‘%@’ om het opnieuw te proberen.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Ga door</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Installatiefout</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Er is een fout opgetreden tijdens de installatie. Installeer Tavo opnieuw om dit probleem op te lossen.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Er is niet genoeg schijfruimte om Tavo te installeren. Maak %@ vrij en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Er is niet genoeg schijfruimte om Tavo te installeren. Maak ruimte vrij en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Klik hier voor meer hulp.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Probeer opnieuw</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Licentieovereenkomst</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Privacybeleid</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Door op Installeer te klikken, ga je akkoord met onze %@ en ons %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Stel kanaal-ID in</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleer</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Ongeldige ID</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Inloggen bij proxy</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>De proxy %@ vraagt om een gebruikersnaam en wachtwoord.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>De proxy %@ heeft de gebruikersnaam en het wachtwoord niet geaccepteerd.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Gebruikersnaam</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Wachtwoord</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>De proxy %@ is niet bereikbaar. Controleer de proxyinstellingen en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>De proxy %@ heeft de verbinding met de downloadserver geweigerd.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Het proxyconfiguratiebestand %@ kan niet worden gelezen. Controleer de proxyinstellingen en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo wordt nog geïnstalleerd. Weet je zeker dat je wilt stoppen?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Ga door met installeren</translation>
    </message>
</context>
</TS>

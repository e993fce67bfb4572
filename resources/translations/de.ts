<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Über Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Tavo Installer ausblenden</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Tavo Installer beenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Widerrufen</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einsetzen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Alle nach vorne bringen</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Version %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Holen Sie mehr aus Ihren PDFs heraus – mit dem ultimativen KI-PDF-Editor.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Wird heruntergeladen…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Wird installiert…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Warten auf Netzwerkverbindung…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Melden Sie sich im Webbrowser beim Netzwerk an, um fortzufahren</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Installation erfolgreich</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo wurde erfolgreich installiert. Das Installationsprogramm wird in %n Sekunde automatisch beendet.</numerusform>
            <numerusform>Tavo wurde erfolgreich installiert. Das Installationsprogramm wird in %n Sekunden automatisch beendet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Loslegen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo wird gerade ausgeführt. Bitte beenden Sie Tavo und klicken Sie auf „%@“, um es erneut zu versuchen.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Installationsfehler</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Bei der Installation ist ein Fehler aufgetreten. Bitte installieren Sie Tavo erneut, um das Problem zu beheben.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Für die Installation von Tavo ist nicht genügend Speicherplatz vorhanden. Geben Sie %@ frei und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Für die Installation von Tavo ist nicht genügend Speicherplatz vorhanden. Geben Sie Speicherplatz frei und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Klicken Sie hier, um weitere Hilfe zu erhalten.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Lizenzvereinbarung</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Mit einem Klick auf „Installieren“ akzeptieren Sie unsere %@ und unsere %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Kanalkennung festlegen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Ungültige Kennung</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Beim Proxy anmelden</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Der Proxy %@ verlangt einen Benutzernamen und ein Passwort.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Der Proxy %@ hat den Benutzernamen und das Passwort nicht akzeptiert.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Der Proxy %@ ist nicht erreichbar. Überprüfen Sie die Proxy-Einstellungen und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Der Proxy %@ hat die Verbindung zum Download-Server abgelehnt.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Die Proxy-Konfigurationsdatei %@ konnte nicht gelesen werden. Überprüfen Sie die Proxy-Einstellungen und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo wird noch installiert. Möchten Sie das Installationsprogramm wirklich beenden?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Installation fortsetzen</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="da_DK" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Om Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Skjul Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Slut Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Rediger</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Fortryd</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Gentag</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Klip</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopier</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Indsæt</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Slet</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Vælg alt</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Vindue</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Luk</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Anbring alle forrest</translation>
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
        <translation>Få mere ud af dine PDF'er med den ultimative AI-drevne PDF-editor.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Downloader…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Installerer…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Venter på netværket…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Log ind på netværket i din webbrowser for at fortsætte</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Installationen lykkedes</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo er installeret, og installationsprogrammet lukker automatisk om %n sekund.</numerusform>
            <numerusform>Tavo er installeret, og installationsprogrammet lukker automatisk om %n sekunder.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Kom i gang</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advarsel</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo kører i øjeblikket. Afslut Tavo, og klik på ”%@” for at prøve igen.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortsæt</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Afslut</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Installationsfejl</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Der opstod en fejl under installationen. Prøv at geninstallere Tavo for at løse problemet.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Der er ikke nok diskplads til at installere Tavo. Frigør %@, og prøv igen.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Der er ikke nok diskplads til at installere Tavo. Frigør noget plads, og prøv igen.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Klik her for at få mere hjælp.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Prøv igen</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Licensaftale</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Privatlivspolitik</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Ved at klikke på Installer accepterer du vores %@ og %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Angiv kanal-id</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuller</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Ugyldigt id</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Log ind på proxyserveren</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Proxyserveren %@ beder om et brugernavn og en adgangskode.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Proxyserveren %@ godkendte ikke brugernavnet og adgangskoden.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Brugernavn</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Adgangskode</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Log ind</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Proxyserveren %@ kan ikke nås. Kontrollér proxyindstillingerne, og prøv igen.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Proxyserveren %@ afviste forbindelsen til downloadserveren.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Proxykonfigurationsfilen %@ kunne ikke læses. Kontrollér proxyindstillingerne, og prøv igen.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo er stadig ved at blive installeret. Er du sikker på, at du vil afslutte?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Fortsæt installationen</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO" sourcelanguage="en_US">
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
        <translation>Avslutt Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Rediger</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Angre</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Gjør om</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Klipp ut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopier</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Lim inn</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Slett</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Marker alt</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Vindu</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Lukk</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Legg alle øverst</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Versjon %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Få mer ut av PDF-ene dine med den ultimate KI-drevne PDF-redigereren.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Laster ned…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Installerer…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Venter på nettverket…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Logg på nettverket i nettleseren for å fortsette</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Installasjonen er fullført</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo er installert, og installasjonsprogrammet avsluttes automatisk om %n sekund.</numerusform>
            <numerusform>Tavo er installert, og installasjonsprogrammet avsluttes automatisk om %n sekunder.</numerusform>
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
        <translation>Tavo kjører for øyeblikket. Avslutt Tavo, og klikk på «%@» for å prøve igjen.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortsett</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Avslutt</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Installasjonsfeil</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Det oppstod en feil under installasjonen. Prøv å installere Tavo på nytt for å løse problemet.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Det er ikke nok diskplass til å installere Tavo. Frigjør %@ og prøv igjen.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Det er ikke nok diskplass til å installere Tavo. Frigjør litt plass og prøv igjen.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Klikk her for mer hjelp.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Prøv igjen</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Lisensavtale</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Personvernerklæring</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Ved å klikke på Installer godtar du vår %@ og vår %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Angi kanal-ID</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Ugyldig ID</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Logg på proxyserveren</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Proxyserveren %@ ber om brukernavn og passord.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Proxyserveren %@ godtok ikke brukernavnet og passordet.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Brukernavn</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passord</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Logg på</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Får ikke kontakt med proxyserveren %@. Kontroller proxyinnstillingene og prøv igjen.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Proxyserveren %@ avviste tilkoblingen til nedlastingsserveren.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Kunne ikke lese proxykonfigurasjonsfilen %@. Kontroller proxyinnstillingene og prøv igjen.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo installeres fortsatt. Er du sikker på at du vil avslutte?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Fortsett installasjonen</translation>
    </message>
</context>
</TS>

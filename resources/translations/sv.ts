<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Om Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Göm Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Avsluta Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Redigera</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Ångra</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Gör om</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Klipp ut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiera</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Klistra in</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Radera</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Markera allt</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fönster</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimera</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Lägg alla överst</translation>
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
        <translation>Lyft dina PDF-filer med den ultimata AI-drivna PDF-redigeraren.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installera</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Hämtar…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Installerar…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Väntar på nätverket…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Logga in på nätverket i webbläsaren för att fortsätta</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Installationen lyckades</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo har installerats och installationsprogrammet avslutas automatiskt om %n sekund.</numerusform>
            <numerusform>Tavo har installerats och installationsprogrammet avslutas automatiskt om %n sekunder.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Kom igång</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Varning</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo körs just nu. Avsluta Tavo och klicka på ”%@” för att försöka igen.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Fortsätt</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Avsluta</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Installationsfel</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Ett fel uppstod under installationen. Försök att installera om Tavo för att åtgärda problemet.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Det finns inte tillräckligt med diskutrymme för att installera Tavo. Frigör %@ och försök igen.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Det finns inte tillräckligt med diskutrymme för att installera Tavo. Frigör utrymme och försök igen.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Klicka här för mer hjälp.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Försök igen</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Licensavtal</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Integritetspolicy</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Genom att klicka på Installera godkänner du vårt %@ och vår %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Ange kanal-ID</translation>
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
        <translation>Ogiltigt ID</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Logga in på proxyservern</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Proxyservern %@ begär ett användarnamn och ett lösenord.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Proxyservern %@ godkände inte användarnamnet och lösenordet.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Användarnamn</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Lösenord</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Logga in</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Det går inte att nå proxyservern %@. Kontrollera proxyinställningarna och försök igen.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Proxyservern %@ nekade anslutningen till nedladdningsservern.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Det gick inte att läsa proxykonfigurationsfilen %@. Kontrollera proxyinställningarna och försök igen.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo installeras fortfarande. Vill du verkligen avsluta?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Fortsätt installera</translation>
    </message>
</context>
</TS>

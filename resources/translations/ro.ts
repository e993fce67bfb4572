<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ro_RO" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Despre Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Ascunde Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Ieși din Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editare</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Anulează</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refă</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Taie</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiază</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Lipește</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Șterge</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selectează tot</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fereastră</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizează</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Închide</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Adu toate în față</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Versiunea %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Dă o nouă dimensiune PDF-urilor tale cu cel mai bun editor PDF cu AI.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instalează</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Se descarcă…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Se instalează…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>Se așteaptă rețeaua…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Autentificați-vă în rețea din browserul web pentru a continua</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Instalare reușită</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo a fost instalat cu succes, iar programul de instalare se va închide automat în %n secundă.</numerusform>
            <numerusform>Tavo a fost instalat cu succes, iar programul de instalare se va închide automat în %n secunde.</numerusform>
            <numerusform>Tavo a fost instalat cu succes, iar programul de instalare se va închide automat în %n de secunde.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Începe</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertisment</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo rulează în prezent. Închide Tavo și fă clic pe „%@” pentru a încerca din nou.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuă</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Ieși</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Eroare de instalare</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>A apărut o eroare în timpul instalării. Încearcă să reinstalezi Tavo pentru a remedia problema.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Nu există suficient spațiu pe disc pentru a instala Tavo. Eliberează %@ și încearcă din nou.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Nu există suficient spațiu pe disc pentru a instala Tavo. Eliberează spațiu și încearcă din nou.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Fă clic aici pentru ajutor suplimentar.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Reîncearcă</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Acordul de licență</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Politica de confidențialitate</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Făcând clic pe Instalează, accepți %@ și %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Setează identificatorul canalului</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anulează</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Identificator nevalid</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Autentificare la proxy</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Proxy-ul %@ solicită un nume de utilizator și o parolă.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Proxy-ul %@ nu a acceptat numele de utilizator și parola.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Nume de utilizator</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Parolă</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Autentificare</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Proxy-ul %@ nu poate fi accesat. Verificați setările proxy și încercați din nou.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Proxy-ul %@ a refuzat conexiunea cu serverul de descărcare.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Fișierul de configurare proxy %@ nu poate fi citit. Verificați setările proxy și încercați din nou.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo încă se instalează. Sigur vrei să ieși?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Continuă instalarea</translation>
    </message>
</context>
</TS>

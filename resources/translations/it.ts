<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Informazioni su Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Nascondi Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Esci da Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Ripeti</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Taglia</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Incolla</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Finestra</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Riduci a icona</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Porta tutto in primo piano</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Versione %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Porta i tuoi PDF a un livello superiore con l'editor PDF con IA definitivo.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installa</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>Download in corso…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>Installazione in corso…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>In attesa della rete…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Accedi alla rete dal browser web per continuare</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Installazione completata</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo è stato installato correttamente. Il programma di installazione si chiuderà automaticamente tra %n secondo.</numerusform>
            <numerusform>Tavo è stato installato correttamente. Il programma di installazione si chiuderà automaticamente tra %n secondi.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Inizia</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo è in esecuzione. Chiudi Tavo e fai clic su “%@” per riprovare.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Errore di installazione</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>Si è verificato un errore durante l'installazione. Prova a reinstallare Tavo per risolvere il problema.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>Lo spazio su disco non è sufficiente per installare Tavo. Libera %@ e riprova.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>Lo spazio su disco non è sufficiente per installare Tavo. Libera dello spazio e riprova.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Fai clic qui per ulteriore assistenza.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Contratto di licenza</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Informativa sulla privacy</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>Facendo clic su Installa, accetti il nostro %@ e la nostra %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Imposta identificativo del canale</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Identificativo non valido</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Accedi al proxy</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>Il proxy %@ richiede un nome utente e una password.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>Il proxy %@ non ha accettato il nome utente e la password.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Nome utente</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Accedi</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>Impossibile raggiungere il proxy %@. Controlla le impostazioni del proxy e riprova.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>Il proxy %@ ha rifiutato la connessione al server di download.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>Impossibile leggere il file di configurazione del proxy %@. Controlla le impostazioni del proxy e riprova.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>L'installazione di Tavo è ancora in corso. Vuoi davvero uscire?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Continua l'installazione</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ca_ES" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>About Tavo Installer</source>
        <translation>Quant a Tavo Installer</translation>
    </message>
    <message>
        <source>Hide Tavo Installer</source>
        <translation>Ocultar Tavo Installer</translation>
    </message>
    <message>
        <source>Quit Tavo Installer</source>
        <translation>Sortir de Tavo Installer</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edició</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refer</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Retallar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Enganxar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar-ho tot</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Finestra</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimitzar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Tancar</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>Portar-ho tot al davant</translation>
    </message>
    <message>
        <source>Version %@ (%@)</source>
        <translation>Versió %@ (%@)</translation>
    </message>
    <message>
        <source>Tavo Installer</source>
        <translation>Tavo Installer</translation>
    </message>
    <message>
        <source>Empower Your PDFs with the Ultimate AI PDF Editor.</source>
        <translation>Porta els teus PDF més lluny amb l'editor de PDF amb IA definitiu.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Instal·lar</translation>
    </message>
    <message>
        <source>Downloading…</source>
        <translation>S'està baixant…</translation>
    </message>
    <message>
        <source>Installing…</source>
        <translation>S'està instal·lant…</translation>
    </message>
    <message>
        <source>Waiting for the network…</source>
        <translation>S'està esperant la xarxa…</translation>
    </message>
    <message>
        <source>Sign in to the network in your web browser to continue</source>
        <translation>Inicieu la sessió a la xarxa des del navegador web per continuar</translation>
    </message>
    <message>
        <source>Installation Succeeded</source>
        <translation>Instal·lació completada</translation>
    </message>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo s'ha instal·lat correctament i l'instal·lador es tancarà automàticament d'aquí a %n segon.</numerusform>
            <numerusform>Tavo s'ha instal·lat correctament i l'instal·lador es tancarà automàticament d'aquí a %n segons.</numerusform>
        </translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Començar</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avís</translation>
    </message>
    <message>
        <source>Tavo is currently in progress. Please exit and click &quot;%@&quot; to retry.</source>
        <translation>Tavo s'està executant. Tanca'l i fes clic a «%@» per tornar-ho a provar.</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sortir</translation>
    </message>
    <message>
        <source>Install Error</source>
        <translation>Error d'instal·lació</translation>
    </message>
    <message>
        <source>An error occurred during installation. Please try reinstalling to fix this problem.</source>
        <translation>S'ha produït un error durant la instal·lació. Torna a instal·lar Tavo per solucionar el problema.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up %@ and try again.</source>
        <translation>No hi ha prou espai al disc per instal·lar Tavo. Allibera %@ i torna-ho a provar.</translation>
    </message>
    <message>
        <source>There is not enough disk space to install Tavo. Free up some space and try again.</source>
        <translation>No hi ha prou espai al disc per instal·lar Tavo. Allibera espai i torna-ho a provar.</translation>
    </message>
    <message>
        <source>Click here for additional help.</source>
        <translation>Fes clic aquí per obtenir més ajuda.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Tornar-ho a provar</translation>
    </message>
    <message>
        <source>License Agreement</source>
        <translation>Acord de llicència</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Política de privadesa</translation>
    </message>
    <message>
        <source>By clicking install, you accept our %@ and %@.</source>
        <translation>En fer clic a Instal·lar, acceptes el nostre %@ i la nostra %@.</translation>
    </message>
    <message>
        <source>Set Channel Identifier</source>
        <translation>Definir l'identificador del canal</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>D'acord</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel·lar</translation>
    </message>
    <message>
        <source>Invalid Identifier</source>
        <translation>Identificador no vàlid</translation>
    </message>
    <message>
        <source>Sign In to the Proxy</source>
        <translation>Inicia la sessió al servidor intermediari</translation>
    </message>
    <message>
        <source>The proxy %@ asks for a user name and password.</source>
        <translation>El servidor intermediari %@ demana un nom d'usuari i una contrasenya.</translation>
    </message>
    <message>
        <source>The proxy %@ did not accept the user name and password.</source>
        <translation>El servidor intermediari %@ no ha acceptat el nom d'usuari i la contrasenya.</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Nom d'usuari</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contrasenya</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Inicia la sessió</translation>
    </message>
    <message>
        <source>The proxy %@ cannot be reached. Check the proxy settings and try again.</source>
        <translation>No es pot accedir al servidor intermediari %@. Comproveu-ne la configuració i torneu-ho a provar.</translation>
    </message>
    <message>
        <source>The proxy %@ refused the connection to the download server.</source>
        <translation>El servidor intermediari %@ ha rebutjat la connexió amb el servidor de baixada.</translation>
    </message>
    <message>
        <source>The proxy configuration file %@ could not be read. Check the proxy settings and try again.</source>
        <translation>No s'ha pogut llegir el fitxer de configuració del servidor intermediari %@. Comproveu la configuració del servidor intermediari i torneu-ho a provar.</translation>
    </message>
    <message>
        <source>Tavo is still installing. Are you sure you want to exit?</source>
        <translation>Tavo encara s'està instal·lant. Segur que vols sortir?</translation>
    </message>
    <message>
        <source>Continue Installing</source>
        <translation>Continuar la instal·lació</translation>
    </message>
</context>
</TS>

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
</context>
</TS>

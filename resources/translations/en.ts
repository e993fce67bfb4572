<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message numerus="yes">
        <source>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</source>
        <translation>
            <numerusform>Tavo is installed successfully and the Tavo installer will exit automatically after %n second.</numerusform>
            <numerusform>Tavo is installed successfully and the Tavo installer will exit automatically after %n seconds.</numerusform>
        </translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>_ButtonBar_MoreInformationButtonTitle</source>
        <translation>More</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditPersonFactSheetPane</name>
    <message>
        <source>_EditPersonFactSheetPane_FactPropertiesContentView_Title</source>
        <translation>Fact</translation>
    </message>
    <message>
        <source>_TypeTextField</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>_ValueTextField</source>
        <translation>Value</translation>
    </message>
</context>
</TS>

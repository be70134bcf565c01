<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreLocalizationNames</name>
    <message>
        <source>_LocalizationName_en</source>
        <translation>English</translation>
    </message>
    <message>
        <source>_LocalizationName_de</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>_LocalizationName_fr</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>_LocalizationName_es</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>_LocalizationName_it</source>
        <translation>Italiano</translation>
    </message>
    <message>
        <source>_LocalizationName_nl</source>
        <translation>Nederlands</translation>
    </message>
    <message>
        <source>_LocalizationName_sv</source>
        <translation>Svenska</translation>
    </message>
</context>
</TS>

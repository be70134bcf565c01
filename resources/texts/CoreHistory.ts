<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreHistory</name>
    <message>
        <source>_HDB_Politics</source>
        <translation>Politics</translation>
    </message>
    <message>
        <source>_HDB_Wars</source>
        <translation>Wars and Conflicts</translation>
    </message>
    <message>
        <source>_HDB_Science</source>
        <translation>Science and Medicine</translation>
    </message>
    <message>
        <source>_HDB_Technology</source>
        <translation>Technology</translation>
    </message>
    <message>
        <source>_HDB_Exploration</source>
        <translation>Exploration</translation>
    </message>
    <message>
        <source>_HDB_Culture</source>
        <translation>Culture</translation>
    </message>
    <message>
        <source>_HDB_Religion</source>
        <translation>Religion</translation>
    </message>
    <message>
        <source>_HDB_Disasters</source>
        <translation>Disasters</translation>
    </message>
    <message>
        <source>_HDB_Economy</source>
        <translation>Economy</translation>
    </message>
    <message>
        <source>_HDB_Custom</source>
        <translation>My Events</translation>
    </message>
</context>
</TS>

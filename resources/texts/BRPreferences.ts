<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>BRPreferences</name>
    <message>
        <source>_PREFERENCES</source>
        <translation>Preferences</translation>
    </message>
</context>
</TS>

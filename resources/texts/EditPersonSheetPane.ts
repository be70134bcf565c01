<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditPersonSheetPane</name>
    <message>
        <source>_OpenMapWidget</source>
        <translation>Map</translation>
    </message>
</context>
</TS>

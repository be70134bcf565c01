<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CorePlacesReport</name>
    <message>
        <source>_PlacesReportGeneratorTitle</source>
        <translation>Places</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreAhnentafelReport</name>
    <message>
        <source>_AhnentafelReportGeneratorTitle</source>
        <translation>Ahnentafel</translation>
    </message>
</context>
</TS>

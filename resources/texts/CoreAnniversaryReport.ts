<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreAnniversaryReport</name>
    <message>
        <source>_AnniversaryReportGeneratorTitle</source>
        <translation>Anniversaries</translation>
    </message>
</context>
</TS>

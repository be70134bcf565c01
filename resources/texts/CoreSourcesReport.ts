<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreSourcesReport</name>
    <message>
        <source>_SourcesReportGeneratorTitle</source>
        <translation>Sources</translation>
    </message>
</context>
</TS>

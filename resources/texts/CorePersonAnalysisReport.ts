<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CorePersonAnalysisReport</name>
    <message>
        <source>_PersonAnalysisReportGeneratorTitle</source>
        <translation>Person Analysis</translation>
    </message>
</context>
</TS>

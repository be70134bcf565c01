<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreGedcomExport</name>
    <message>
        <source>_GedcomExport_Written</source>
        <translation>The GEDCOM file was written to %1.</translation>
    </message>
    <message>
        <source>_GedcomExport_WrittenWithLostCharacters</source>
        <translation>The GEDCOM file was written to %1. The character set of the file cannot hold these letters, which were written as “?”: %2</translation>
    </message>
    <message>
        <source>_GedcomExport_Error_CannotWrite</source>
        <translation>The GEDCOM file %1 could not be written. Nothing was changed there.</translation>
    </message>
    <message>
        <source>_GedcomExport_Error_Cancelled</source>
        <translation>The GEDCOM export was cancelled. No file was written.</translation>
    </message>
    <message>
        <source>_GedcomExport_Error_NoDatabase</source>
        <translation>There is no database to export.</translation>
    </message>
    <message>
        <source>_GedcomExport_Error_Archive</source>
        <translation>The GEDZIP archive %1 could not be written.</translation>
    </message>
    <message>
        <source>_GedcomExport_ProgressHeadline</source>
        <translation>Exporting GEDCOM file…</translation>
    </message>
</context>
</TS>

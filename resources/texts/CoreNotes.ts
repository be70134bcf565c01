<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreNotes</name>
    <message>
        <source>_Note_NewNoteText</source>
        <translation>New note</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreMiniTimeline</name>
    <message>
        <source>_MiniTimeline_Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_MiniTimeline_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_MiniTimeline_Partners</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>_MiniTimeline_Siblings</source>
        <translation>Brothers and Sisters</translation>
    </message>
    <message>
        <source>_MiniTimeline_Children</source>
        <translation>Children</translation>
    </message>
    <message>
        <source>_MiniTimeline_Others</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>_MiniTimeline_NoDates</source>
        <translation>no dates</translation>
    </message>
    <message>
        <source>_MiniTimeline_Living</source>
        <translation>living</translation>
    </message>
</context>
</TS>

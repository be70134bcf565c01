<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreEditEventPlace</name>
    <message>
        <source>_EditEventPlace_SeveralMatchesTitle</source>
        <translation>There are several places named %1.</translation>
    </message>
    <message>
        <source>_EditEventPlace_SeveralMatchesInformative</source>
        <translation>Choose the place where the event took place.</translation>
    </message>
    <message>
        <source>_EditEventPlace_MatchChoice</source>
        <translation>%1 (other events: %2)</translation>
    </message>
    <message>
        <source>_EditEventPlace_MatchWithCoordinateChoice</source>
        <translation>%1 at %2, %3</translation>
    </message>
    <message>
        <source>_EditEventPlace_SharedPlaceTitleOne</source>
        <translation>%1 is also the place of another event.</translation>
    </message>
    <message>
        <source>_EditEventPlace_SharedPlaceTitle</source>
        <translation>%1 is also the place of %2 other events.</translation>
    </message>
    <message>
        <source>_EditEventPlace_SharedPlaceInformative</source>
        <translation>Change the place for every event that takes place there, or give only this event a new place with the changes.</translation>
    </message>
    <message>
        <source>_EditEventPlace_ChangeForAllChoice</source>
        <translation>Change for All Events</translation>
    </message>
    <message>
        <source>_EditEventPlace_NewPlaceForThisEventChoice</source>
        <translation>New Place for This Event</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreMaps</name>
    <message><source>_Maps_Births</source><translation>Births</translation></message>
    <message><source>_Maps_Births_Explanation</source><translation>Where persons were born.</translation></message>
    <message><source>_Maps_Christenings</source><translation>Christenings</translation></message>
    <message><source>_Maps_Christenings_Explanation</source><translation>Where persons were christened or baptised.</translation></message>
    <message><source>_Maps_Marriages</source><translation>Marriages</translation></message>
    <message><source>_Maps_Marriages_Explanation</source><translation>Where couples married.</translation></message>
    <message><source>_Maps_Deaths</source><translation>Deaths</translation></message>
    <message><source>_Maps_Deaths_Explanation</source><translation>Where persons died.</translation></message>
    <message><source>_Maps_Burials</source><translation>Burials</translation></message>
    <message><source>_Maps_Burials_Explanation</source><translation>Where persons were buried.</translation></message>
    <message><source>_Maps_Residences</source><translation>Residences</translation></message>
    <message><source>_Maps_Residences_Explanation</source><translation>Where persons and families lived.</translation></message>
    <message><source>_Maps_AllEvents</source><translation>All Events</translation></message>
    <message><source>_Maps_AllEvents_Explanation</source><translation>Every event at a place with coordinates.</translation></message>
    <message><source>_Maps_Migrations</source><translation>From Birth to Death</translation></message>
    <message><source>_Maps_Migrations_Explanation</source><translation>A line from each person's place of birth to the place of death.</translation></message>
    <message><source>_Maps_OneEvent</source><translation>1 event</translation></message>
    <message><source>_Maps_Events</source><translation>%1 events</translation></message>
    <message><source>_Maps_Legend_EventsAtPlaces</source><translation>%1 events at %2 places</translation></message>
    <message><source>_Maps_Legend_BirthPlaces</source><translation>Places of birth</translation></message>
    <message><source>_Maps_Legend_DeathPlaces</source><translation>Places of death</translation></message>
    <message><source>_Maps_TilesFailed</source><translation>Some map tiles could not be loaded from the tile server. The offline map is shown in their place.</translation></message>
    <message><source>_FindCoordinates_ServiceRefused</source><translation>The geocoder refused the search: %1</translation></message>
    <message><source>_FindCoordinates_ServiceFailed</source><translation>The geocoder could not be asked (%1). Places from this database and the built-in list are shown.</translation></message>
    <message><source>_FindCoordinates_ServiceUnreadable</source><translation>The geocoder's answer could not be read.</translation></message>
</context>
</TS>

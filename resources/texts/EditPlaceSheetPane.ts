<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditPlaceSheetPane</name>
    <message>
        <source>_EditPlaceSheetPane</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>_UnnamedPlace</source>
        <translation>Unnamed Place</translation>
    </message>
    <message>
        <source>_NameContentView_Title</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_PlaceTextField</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_CountyTextField</source>
        <translation>County</translation>
    </message>
    <message>
        <source>_StateTextField</source>
        <translation>State</translation>
    </message>
    <message>
        <source>_CountryTextField</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>_CoordinateContentView_Title</source>
        <translation>Coordinate</translation>
    </message>
    <message>
        <source>_LatitudeLabel</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>_LongitudeLabel</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>_LookupCoordinate</source>
        <translation>Look Up</translation>
    </message>
    <message>
        <source>_RemoveCoordinate</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_EventsContentView_Title</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>_EditPersonButton</source>
        <translation>Edit Person</translation>
    </message>
    <message>
        <source>_EditFamilyButton</source>
        <translation>Edit Family</translation>
    </message>
    <message>
        <source>_AddButton</source>
        <translation>Add Place</translation>
    </message>
    <message>
        <source>_RemoveButton</source>
        <translation>Delete Place</translation>
    </message>
    <message>
        <source>_MergePlaces</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>_FindMissingCoordinatesForCurrentPlace</source>
        <translation>Find Coordinate</translation>
    </message>
    <message>
        <source>_FindMissingCoordinatesForAllPlace</source>
        <translation>Find All Coordinates</translation>
    </message>
    <message>
        <source>_OpenLargePlaceListWidget</source>
        <translation>List</translation>
    </message>
    <message>
        <source>_DeletePlaceAlertMessage</source>
        <translation>Do you really want to delete the place “%1”?</translation>
    </message>
    <message>
        <source>_EditPlaceSheet_NoPlacePresentMessage</source>
        <translation>There are no places in this tree yet.</translation>
    </message>
    <message>
        <source>_TouchBar_FindCoordinates</source>
        <translation>Find Coordinates</translation>
    </message>
    <message>
        <source>_MapSubView_NoCoordinateText</source>
        <translation>This place has no coordinate yet, so it cannot be shown on the map. Look it up by its name:</translation>
    </message>
    <message>
        <source>_MapSubView_LookupCoordinatesButton</source>
        <translation>Look Up Coordinates…</translation>
    </message>
</context>
</TS>

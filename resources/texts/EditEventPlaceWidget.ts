<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditEventPlaceWidget</name>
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
        <source>_LatitudeLabel</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>_LongitudeLabel</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>_EditEventPlaceWidget_RemoveButton</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_EditEventPlaceWidget_EditButton</source>
        <translation>Edit Place</translation>
    </message>
    <message>
        <source>_EditEventPlaceWidget_LookupCoordinatesButton</source>
        <translation>Look Up Coordinates</translation>
    </message>
    <message>
        <source>_EditEventPlaceWidget_CancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>_EditEventPlaceWidget_SaveButton</source>
        <translation>Save</translation>
    </message>
</context>
</TS>

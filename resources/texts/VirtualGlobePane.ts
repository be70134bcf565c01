<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>VirtualGlobePane</name>
    <message>
        <source>_VirtualGlobePane_NoConnectionToTileServer</source>
        <translation>Some map tiles could not be loaded from the tile server.</translation>
    </message>
    <message>
        <source>_VirtualGlobePane_NoPersonsPresent</source>
        <translation>None of the selected persons has an event at a place with coordinates.</translation>
    </message>
    <message>
        <source>_VirtualGlobePane_ServerTilesCopyright</source>
        <translation>© OpenStreetMap</translation>
    </message>
    <message>
        <source>_VirtualGlobePane_OfflineMapCopyright</source>
        <translation>Made with Natural Earth</translation>
    </message>
</context>
</TS>

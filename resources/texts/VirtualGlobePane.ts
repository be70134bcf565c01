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
        <source>_VirtualGlobePane_AllPersons</source>
        <translation>All Persons</translation>
    </message>
    <message>
        <source>_VirtualGlobePane_Search</source>
        <translation>Search names and places</translation>
    </message>
    <message>
        <source>_VirtualGlobePane_Persons</source>
        <translation>Persons</translation>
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
    <message>
        <source>_VirtualGlobePane_ZoomIn</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>_VirtualGlobePane_ZoomInTooltip</source>
        <translation>Bring the globe closer</translation>
    </message>
    <message>
        <source>_VirtualGlobePane_ZoomOut</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>_VirtualGlobePane_ZoomOutTooltip</source>
        <translation>Move the globe away</translation>
    </message>
    <message>
        <source>_VirtualGlobePane_NoOpenGLMessage</source>
        <translation>The virtual globe needs OpenGL, which this display does not offer.</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_Display</source>
        <translation>Display:</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_ShowStars</source>
        <translation>Show stars</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_ShowLights</source>
        <translation>Day and night at the current time</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_ConnectionLines</source>
        <translation>Connection lines:</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_ConnectionLines_None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_ConnectionLines_SelectedPerson</source>
        <translation>Of the selected person</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_ConnectionLines_AllPersons</source>
        <translation>Of all persons</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_AnimateConnectionLines</source>
        <translation>Animate connection lines</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_MapLanguage</source>
        <translation>Map labels:</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_MapLanguage_National</source>
        <translation>In each country's language</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_MapLanguage_International</source>
        <translation>In English</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_TimeFrame</source>
        <translation>Time frame:</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_TimeFrameTo</source>
        <translation>to</translation>
    </message>
    <message>
        <source>_VirtualGlobeOptions_OnlyShowEventsInTimeFrame</source>
        <translation>Only show events in the time frame</translation>
    </message>
</context>
</TS>

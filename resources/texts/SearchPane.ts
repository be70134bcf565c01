<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>SearchPane</name>
    <message>
        <source>_SearchPaneName</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_SearchPane_SearchText</source>
        <translation>Search Text</translation>
    </message>
    <message>
        <source>_SearchPane_NameTitle</source>
        <translation>Name, title or place</translation>
    </message>
    <message>
        <source>_SearchPane_DateRange</source>
        <translation>Date Range</translation>
    </message>
    <message>
        <source>_SearchPane_Label</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>_SearchPane_Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_SearchPane_BirthDate</source>
        <translation>Birth Date</translation>
    </message>
    <message>
        <source>_SearchPane_BirthPlace</source>
        <translation>Birth Place</translation>
    </message>
    <message>
        <source>_SearchPane_DeathDate</source>
        <translation>Death Date</translation>
    </message>
    <message>
        <source>_SearchPane_DeathPlace</source>
        <translation>Death Place</translation>
    </message>
    <message>
        <source>_SearchPane_RecordNumber</source>
        <translation>Record Number</translation>
    </message>
    <message>
        <source>_SearchPane_MarriageDate</source>
        <translation>Marriage Date</translation>
    </message>
    <message>
        <source>_SearchPane_MarriagePlace</source>
        <translation>Marriage Place</translation>
    </message>
    <message>
        <source>_SearchPane_Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_SearchPane_ReferenceNumber</source>
        <translation>Reference Number</translation>
    </message>
    <message>
        <source>_SearchPane_Author</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>_SearchPane_Place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_SearchPane_DateRangeFrom</source>
        <translation>From</translation>
    </message>
    <message>
        <source>_SearchPane_DateRangeTo</source>
        <translation>To</translation>
    </message>
    <message>
        <source>_SearchPane_NoLabel</source>
        <translation>No Label</translation>
    </message>
    <message>
        <source>_SearchPane_EditButton</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>_SearchPane_EditButtonToolTip</source>
        <translation>Edit the selected entry</translation>
    </message>
    <message>
        <source>_SearchPane_CountString</source>
        <translation>%1 entries found</translation>
    </message>
    <message>
        <source>_SearchPane_Mode_All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>_SearchPane_Mode_Persons</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>_SearchPane_Mode_Families</source>
        <translation>Families</translation>
    </message>
    <message>
        <source>_SearchPane_Mode_Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_SearchPane_Mode_Media</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>_SearchPane_NameColumn</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_SearchPane_KindColumn</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>_SearchPane_Kind_Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_SearchPane_Kind_Family</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>_SearchPane_Kind_Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>_SearchPane_Kind_Place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>_SearchPane_Kind_MediaPicture</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>_SearchPane_Kind_MediaPDF</source>
        <translation>PDF Document</translation>
    </message>
    <message>
        <source>_SearchPane_Kind_MediaURL</source>
        <translation>Web Link</translation>
    </message>
    <message>
        <source>_SearchPane_Kind_MediaVideo</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>_SearchPane_Kind_MediaAudio</source>
        <translation>Audio</translation>
    </message>
</context>
</TS>

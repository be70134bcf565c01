<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>MediaGalleryPane</name>
    <message>
        <source>_MediaGalleryPaneName</source>
        <translation>Media Gallery</translation>
    </message>
    <message>
        <source>_NoMediaErrorString</source>
        <translation>There are no media to show</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_ImagesSize</source>
        <translation>Image size:</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_Spacing</source>
        <translation>Spacing:</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_Coloring</source>
        <translation>Colouring:</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_ColoringPlain</source>
        <translation>Plain</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_ColoringByKind</source>
        <translation>By kind of entry</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_ColoringByGender</source>
        <translation>By gender</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_Sorting</source>
        <translation>Sort entries:</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_SortByName</source>
        <translation>By name</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_SortByKind</source>
        <translation>By kind of entry</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_SortByRecentlyAdded</source>
        <translation>Recently added first</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_Pin</source>
        <translation>Pinned with:</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_PinNone</source>
        <translation>Nothing</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_PinPushPin</source>
        <translation>Pins</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_PinTape</source>
        <translation>Tape</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_IrregularlyRotate</source>
        <translation>Turn images slightly</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_Entries</source>
        <translation>Media of:</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_UsePersons</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_UsePersonEvents</source>
        <translation>Events and facts of persons</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_UseFamilies</source>
        <translation>Families</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_UseFamilyEvents</source>
        <translation>Events of families</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_UseSources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_UsePlaces</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_Kinds</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_ShowPictures</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_ShowPDFs</source>
        <translation>PDF documents</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_ShowAudio</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_ShowVideos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>_MediaGalleryOptions_ShowURLs</source>
        <translation>Web links</translation>
    </message>
</context>
</TS>

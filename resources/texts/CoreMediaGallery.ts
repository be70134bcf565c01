<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreMediaGallery</name>
    <message>
        <source>_MediaGallery_EditPicture</source>
        <translation>Edit Picture</translation>
    </message>
    <message>
        <source>_MediaGallery_EditPDF</source>
        <translation>Edit PDF</translation>
    </message>
    <message>
        <source>_MediaGallery_EditAudio</source>
        <translation>Edit Sound</translation>
    </message>
    <message>
        <source>_MediaGallery_EditVideo</source>
        <translation>Edit Video</translation>
    </message>
    <message>
        <source>_MediaGallery_EditURL</source>
        <translation>Edit Link</translation>
    </message>
    <message>
        <source>_MediaGallery_EditPerson</source>
        <translation>Edit Person</translation>
    </message>
    <message>
        <source>_MediaGallery_EditEvent</source>
        <translation>Edit Event</translation>
    </message>
    <message>
        <source>_MediaGallery_EditPersonFact</source>
        <translation>Edit Fact</translation>
    </message>
    <message>
        <source>_MediaGallery_EditFamily</source>
        <translation>Edit Family</translation>
    </message>
    <message>
        <source>_MediaGallery_EditSource</source>
        <translation>Edit Source</translation>
    </message>
    <message>
        <source>_MediaGallery_EditPlace</source>
        <translation>Edit Place</translation>
    </message>
    <message>
        <source>_MediaGallery_UnnamedEntry</source>
        <translation>Unnamed Entry</translation>
    </message>
    <message>
        <source>_PDFDocumentTookTooLong</source>
        <translation>This document is not shown: drawing its first page took longer than the time allowed. It may be damaged or made to stall programs; open it in another viewer if you trust it.</translation>
    </message>
    <message>
        <source>_PDFDocumentUnreadable</source>
        <translation>This document cannot be shown: its file is not a PDF document that can be read.</translation>
    </message>
</context>
</TS>

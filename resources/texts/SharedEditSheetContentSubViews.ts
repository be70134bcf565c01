<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>SharedEditSheetContentSubViews</name>
    <message>
        <source>_AddBookmarkMenuItem</source>
        <translation>Add Bookmark</translation>
    </message>
    <message>
        <source>_RemoveBookmarkMenuItem</source>
        <translation>Remove Bookmark</translation>
    </message>
    <message>
        <source>_SetStartPersonMenuItem</source>
        <translation>Set as Start Person</translation>
    </message>
    <message>
        <source>_MarkAsPrivateMenuItem</source>
        <translation>Mark as Private</translation>
    </message>
    <message>
        <source>_MarkAsNotPrivateMenuItem</source>
        <translation>Mark as Not Private</translation>
    </message>
    <message>
        <source>_BookmarksMenuItem</source>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <source>_NoBookmarksFoundMenuItem</source>
        <translation>No Bookmarks</translation>
    </message>
    <message>
        <source>_IsPrivateLabel</source>
        <translation>Private</translation>
    </message>
</context>
</TS>

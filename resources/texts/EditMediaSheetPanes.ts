<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>EditMediaSheetPanes</name>
    <message>
        <source>_MediaPictureSheetPaneName</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>_MediaPDFSheetPaneName</source>
        <translation>PDF Document</translation>
    </message>
    <message>
        <source>_MediaURLSheetPaneName</source>
        <translation>Web Link</translation>
    </message>
    <message>
        <source>_MediaVideoSheetPaneName</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>_MediaAudioSheetPaneName</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>_UnnamedPicture</source>
        <translation>Unnamed Picture</translation>
    </message>
    <message>
        <source>_SizeToFitButton</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>_DeleteButton</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>_EditPictureButton</source>
        <translation>Edit Picture</translation>
    </message>
    <message>
        <source>_EditPictureMediaSheetPane_DeletePictureAlertMessage</source>
        <translation>Do you really want to delete this picture? It is removed from every person, family, event, place and source it belongs to.</translation>
    </message>
    <message>
        <source>_EditPictureMediaSheetPane_PictureTooLarge</source>
        <translation>This picture declares %1 × %2 pixels, more than any camera or scanner makes; it was not opened, so that it cannot fill the memory. The file was left as it is.</translation>
    </message>
    <message>
        <source>_EditPictureMediaSheetPane_SaveFailedMessage</source>
        <translation>The picture could not be saved.</translation>
    </message>
    <message>
        <source>_EditPictureMediaSheetPane_SaveFailedInformative</source>
        <translation>The file “%1” could not be written. Choose another folder or free some disk space, then try again.</translation>
    </message>
    <message>
        <source>_EditPictureUndoActionName</source>
        <translation>Edit Picture</translation>
    </message>
    <message>
        <source>_DeletePictureUndoActionName</source>
        <translation>Delete Picture</translation>
    </message>
    <message>
        <source>_UnnamedURL</source>
        <translation>Unnamed Document</translation>
    </message>
    <message>
        <source>_UnnamedVideo</source>
        <translation>Unnamed Video</translation>
    </message>
    <message>
        <source>_UnnamedAudio</source>
        <translation>Unnamed Sound</translation>
    </message>
    <message>
        <source>_EditPictureMediaSheetPane_InformationContentView_Title</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>_EditPDFMediaSheetPane_InformationContentView_Title</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>_EditURLMediaSheetPane_InformationContentView_Title</source>
        <translation>Web Link</translation>
    </message>
    <message>
        <source>_EditVideoMediaSheetPane_InformationContentView_Title</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>_EditAudioMediaSheetPane_InformationContentView_Title</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>_TitleTextField</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>_URLTextField</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>_MagnifyPlusButton</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>_MagnifyMinusButton</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>_NextPageButton</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>_PreviousPageButton</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>_OpenInPreviewButton</source>
        <translation>Open in Viewer</translation>
    </message>
    <message>
        <source>_SaveAsFileButton</source>
        <translation>Save as File</translation>
    </message>
    <message>
        <source>_OpenInSafariButton</source>
        <translation>Open Link</translation>
    </message>
    <message>
        <source>_SaveAsFilePDFFilter</source>
        <translation>PDF Documents</translation>
    </message>
    <message>
        <source>_SaveAsFileUnreadableText</source>
        <translation>The document’s file cannot be read, so no copy was saved.</translation>
    </message>
    <message>
        <source>_SaveAsFileFailedText</source>
        <translation>The copy could not be saved to “%1”: %2</translation>
    </message>
    <message>
        <source>_OpenInPreviewFailedText</source>
        <translation>The document could not be prepared for another program: its file cannot be read or no temporary file can be written.</translation>
    </message>
    <message>
        <source>_OpenInPreviewNoViewerText</source>
        <translation>No program on this system opens PDF documents.</translation>
    </message>
    <message>
        <source>_PDFFailureTitle</source>
        <translation>PDF Document</translation>
    </message>
    <message>
        <source>_WebViewNoDisplayText</source>
        <translation>Web pages cannot be shown on this display. The button below opens the link in your browser.</translation>
    </message>
    <message>
        <source>_WebViewMissingText</source>
        <translation>Web pages cannot be shown: the part of the program that shows them is missing. The button below opens the link in your browser.</translation>
    </message>
    <message>
        <source>_WebViewAdministratorText</source>
        <translation>Web pages are not shown while the program runs as the administrator. The button below opens the link in your browser.</translation>
    </message>
    <message>
        <source>_PlayButton</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>_StopButton</source>
        <translation>Stop</translation>
    </message>
</context>
</TS>

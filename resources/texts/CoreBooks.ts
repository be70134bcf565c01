<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CoreBooks</name>
    <message>
        <source>_BookChapter_DefaultTitle_Preface</source>
        <translation>Preface</translation>
    </message>
    <message>
        <source>_BookChapter_DefaultTitle_Content</source>
        <translation>Chapter</translation>
    </message>
    <message>
        <source>_BookChapter_DefaultTitle_Appendix</source>
        <translation>Appendix</translation>
    </message>
    <message>
        <source>_BookPersonSection_DefaultTitle</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>_BookFamilySection_DefaultTitle</source>
        <translation>Family</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedSection_SubTitle_ObjectsCount</source>
        <translation>%1 persons and families</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Chapter_Content</source>
        <translation>This chapter is empty.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_Placeholder_Left</source>
        <translation>The page still holds only the text that says what belongs there; write its text, or it is left out of the book.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Person</source>
        <translation>No person has been chosen.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Family</source>
        <translation>No family has been chosen.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Target_Person</source>
        <translation>No second person has been chosen.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Reports</source>
        <translation>This section holds no reports.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Persons</source>
        <translation>This section covers no persons.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Families</source>
        <translation>This section covers no families.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_No_Objects</source>
        <translation>No persons or families have been chosen for this report.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_Report_Not_Available</source>
        <translation>This kind of report or chart is not available in this version.</translation>
    </message>
    <message>
        <source>_BookEditor_PreviewView_NothingToDisplay</source>
        <translation>There is nothing to show for this item yet.</translation>
    </message>
    <message>
        <source>_BookEditor_PreviewView_NothingSelected</source>
        <translation>Select an item of the book to see it here.</translation>
    </message>
    <message>
        <source>_BookReport_Error_NoReport</source>
        <translation>This item has no report to show.</translation>
    </message>
    <message>
        <source>_BookReport_Error_SectionEmpty</source>
        <translation>This section covers nobody yet: choose the persons or families it is about.</translation>
    </message>
    <message>
        <source>_BookReport_Error_EditsUnreadable</source>
        <translation>The changes made by hand to this item can no longer be read. Reset the item to make its report again.</translation>
    </message>
    <message>
        <source>_Books_BookEditorPaneName</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>_Books_UnnamedBook</source>
        <translation>Unnamed Book</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_PopUpButton_Title</source>
        <translation>Book Settings</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PopUpButton_Title</source>
        <translation>Page Settings</translation>
    </message>
    <message>
        <source>_BookEditor_AddBookElements_PopUpButton_Title</source>
        <translation>Add Element</translation>
    </message>
    <message>
        <source>_BookEditor_AddReportSection_PopUpButton_Title</source>
        <translation>Add Report</translation>
    </message>
    <message>
        <source>_BookEditor_AddChart_PopUpButton_Title</source>
        <translation>Add Chart</translation>
    </message>
    <message>
        <source>_BookEditor_StartPublish_PopUpButton_Title</source>
        <translation>Publish</translation>
    </message>
    <message>
        <source>_BookEditor_AddBookElements_Chapters_Subtitle</source>
        <translation>Chapters</translation>
    </message>
    <message>
        <source>_BookEditor_AddPrefaceChapter</source>
        <translation>Preface</translation>
    </message>
    <message>
        <source>_BookEditor_AddContentChapter</source>
        <translation>Chapter</translation>
    </message>
    <message>
        <source>_BookEditor_AddAppendixChapter</source>
        <translation>Appendix</translation>
    </message>
    <message>
        <source>_BookEditor_AddBookElements_Other_Subtitle</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>_BookEditor_AddReportSection_PersonOrFamilyBased_Subtitle</source>
        <translation>Persons and Families</translation>
    </message>
    <message>
        <source>_BookEditor_AddPersonSection</source>
        <translation>Person Section…</translation>
    </message>
    <message>
        <source>_BookEditor_AddFamilySection</source>
        <translation>Family Section…</translation>
    </message>
    <message>
        <source>_BookEditor_AddReportSection_ReportsForPersons_Subtitle</source>
        <translation>Reports for Persons</translation>
    </message>
    <message>
        <source>_BookEditor_AddReportSection_ReportsForFamilies_Subtitle</source>
        <translation>Reports for Families</translation>
    </message>
    <message>
        <source>_BookEditor_AddReportSection_ReportsUsingBaseObjects_Subtitle</source>
        <translation>Reports on Chosen Persons or Families</translation>
    </message>
    <message>
        <source>_BookEditor_AddReportSection_OtherReports_Subtitle</source>
        <translation>Other Reports</translation>
    </message>
    <message>
        <source>_BookEditor_NameWithEllipsisExtension</source>
        <translation>%@…</translation>
    </message>
    <message>
        <source>_BookEditor_Print</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>_BookEditor_SaveAsPDF</source>
        <translation>Save as PDF…</translation>
    </message>
    <message>
        <source>_DeleteBookItemAlertMessage</source>
        <translation>Do you really want to remove the selected items from the book?</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_Configure</source>
        <translation>Configure…</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_Options</source>
        <translation>Options…</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_Edit</source>
        <translation>Edit Report…</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_Reset</source>
        <translation>Reset to Generated Report</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_AlwaysWantsNewPageForItems</source>
        <translation>New Page for Each Entry</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_TextualStyle</source>
        <translation>Textual Style</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_GraphicalStyle</source>
        <translation>Graphical Style</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_StyleOptions</source>
        <translation>Chart Style…</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_DiagramOrientation_Title</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_DiagramOrientation_Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_DiagramOrientation_Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_DiagramOrientation_Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>_BookEditor_ItemContextMenu_DiagramOrientation_Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_CanGenerateWarning</source>
        <translation>This part of the book cannot be made as it is.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_Warning_Alert_InformativeText_OpenConfiguration</source>
        <translation>Open its configuration to fix it.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_Warning_Alert_InformativeText_OpenOptions</source>
        <translation>Open its options to fix it.</translation>
    </message>
    <message>
        <source>_BookBaseItemWarning_Warning_Alert_InformativeText_NoChapterContent</source>
        <translation>Add sections to the chapter with the Add Report and Add Chart menus below.</translation>
    </message>
    <message>
        <source>_BookTemplate_Classic_Name</source>
        <translation>Classic</translation>
    </message>
    <message>
        <source>_BookTemplate_Modern_Name</source>
        <translation>Modern</translation>
    </message>
    <message>
        <source>_BookTemplate_Colorful_Name</source>
        <translation>Colorful</translation>
    </message>
    <message>
        <source>_BookGenerator_ChapterDivision_10Years</source>
        <translation>A chapter per 10 years</translation>
    </message>
    <message>
        <source>_BookGenerator_ChapterDivision_25Years</source>
        <translation>A chapter per 25 years</translation>
    </message>
    <message>
        <source>_BookGenerator_ChapterDivision_50Years</source>
        <translation>A chapter per 50 years</translation>
    </message>
    <message>
        <source>_BookGenerator_ChapterDivision_100Years</source>
        <translation>A chapter per 100 years</translation>
    </message>
    <message>
        <source>_BookGenerator_IncludedPersons_All</source>
        <translation>Everyone in the database</translation>
    </message>
    <message>
        <source>_BookGenerator_IncludedPersons_Related</source>
        <translation>Everyone related to the start person</translation>
    </message>
    <message>
        <source>_BookGenerator_IncludedPersons_DirectLine</source>
        <translation>The start person's ancestors and descendants</translation>
    </message>
    <!-- The library of books and the new-book assistant -->
    <message>
        <source>_BooksStartView_Header</source>
        <translation>Books</translation>
    </message>
    <message>
        <source>_BooksStartView_YourBooks</source>
        <translation>Your Books</translation>
    </message>
    <message>
        <source>_BooksStartView_BookTemplates</source>
        <translation>Book Templates</translation>
    </message>
    <message>
        <source>_Books_OpenBook</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>_Books_DuplicateBook</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>_Books_DeleteBook</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>_Books_DuplicateBook_Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>_Books_DeleteBook_MessageText</source>
        <translation>Do you want to delete this book?</translation>
    </message>
    <message>
        <source>_Books_DeleteBook_InformativeText</source>
        <translation>The book “%1” and everything in it will be deleted.</translation>
    </message>
    <message>
        <source>_Books_NewBookFailed_MessageText</source>
        <translation>The book could not be made.</translation>
    </message>
    <message>
        <source>_Books_NewBookFailed_InformativeText</source>
        <translation>The template made no book from these settings. Try another kind of book or other settings.</translation>
    </message>
    <message>
        <source>_BooksPaneNewBookSheet_HeaderTitle</source>
        <translation>New Book</translation>
    </message>
    <message>
        <source>_NewBook_BaseSettings_Description</source>
        <translation>Give the book a title and an author, and choose the language it is written in. Leave the title empty to use the suggested one.</translation>
    </message>
    <message>
        <source>_NewBook_BookTitle_Label</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>_NewBook_BookAuthor_Label</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>_NewBook_Language_Label</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>_BookAuthorPlaceholderString</source>
        <translation>Unknown Author</translation>
    </message>
    <message>
        <source>_NewBook_BookType_Description</source>
        <translation>Choose what the book is about.</translation>
    </message>
    <message>
        <source>_BookType_EmptyBook</source>
        <translation>Empty Book</translation>
    </message>
    <message>
        <source>_BookType_PersonBook</source>
        <translation>Book about a Person</translation>
    </message>
    <message>
        <source>_BookType_FamilyBook</source>
        <translation>Book about a Family</translation>
    </message>
    <message>
        <source>_BookType_TimeBasedBook</source>
        <translation>Book about a Time Span</translation>
    </message>
    <message>
        <source>_BookType_CompleteBook</source>
        <translation>Book of the Whole Family Tree</translation>
    </message>
    <message>
        <source>_BookType_Description_EmptyBook</source>
        <translation>A book with the template's own pages and one empty chapter, to fill by hand in the book editor.</translation>
    </message>
    <message>
        <source>_BookType_Description_PersonBook</source>
        <translation>A book about one person: a chapter on the person, chapters on the ancestors and on the descendants.</translation>
    </message>
    <message>
        <source>_BookType_Description_FamilyBook</source>
        <translation>A book about one family: the partners and their parents, the children and their own families.</translation>
    </message>
    <message>
        <source>_BookType_Description_TimeBasedBook</source>
        <translation>A book of the persons born and the couples married in a span of time, one chapter per period.</translation>
    </message>
    <message>
        <source>_BookType_Description_CompleteBook</source>
        <translation>A book of the whole family tree, or of the persons you choose, one chapter per initial of the surname.</translation>
    </message>
    <message>
        <source>_NewEmptyBook_AddSkeleton_Description</source>
        <translation>The new book starts with the template's own pages and one empty chapter. Add sections, reports and charts to it in the book editor.</translation>
    </message>
    <message>
        <source>_NewPersonBook_SelectPerson_Description</source>
        <translation>Choose the person the book is about.</translation>
    </message>
    <message>
        <source>_NewFamilyBook_SelectFamily_Description</source>
        <translation>Choose the family the book is about.</translation>
    </message>
    <message>
        <source>_NewTimeBasedBook_TimeSpan_Description</source>
        <translation>Enter the span of time the book covers and how it is divided into chapters. Leave a date empty for a span without that end.</translation>
    </message>
    <message>
        <source>_NewTimeBasedBook_StartDate_Label</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>_NewTimeBasedBook_EndDate_Label</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>_NewTimeBasedBook_ChapterDivision_Label</source>
        <translation>Chapters:</translation>
    </message>
    <message>
        <source>_NewCompleteBook_IncludedPersons_Description</source>
        <translation>Choose which persons the book includes.</translation>
    </message>
    <!-- Title page and the book pages -->
    <message>
        <source>_BookReport_Error_NoPicture</source>
        <translation>The page has no picture yet. Choose one in its configuration.</translation>
    </message>
    <message>
        <source>_BookReport_Error_NoObjects</source>
        <translation>Choose the persons or families whose pictures the gallery shows.</translation>
    </message>
    <message>
        <source>_BookReport_Error_NoPictures</source>
        <translation>None of the chosen records has a picture.</translation>
    </message>
    <message>
        <source>_BookTitlePage_ImagePosition_AboveTitle</source>
        <translation>Above the title</translation>
    </message>
    <message>
        <source>_BookTitlePage_ImagePosition_BetweenTitleAndAuthor</source>
        <translation>Between title and author</translation>
    </message>
    <message>
        <source>_BookTitlePage_ImagePosition_BelowAuthor</source>
        <translation>Below the author</translation>
    </message>
    <message>
        <source>_BookTitlePageReportGeneratorSectionConfigurationSheet_HeaderTitle</source>
        <translation>Title Page</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_TextsBox</source>
        <translation>Title and Author</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_Title</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_Author</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_TitlePlaceholder</source>
        <translation>Title of the book</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_AuthorPlaceholder</source>
        <translation>Author of the book</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_TextColor</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_PictureBox</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_WatermarkBox</source>
        <translation>Watermark</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_BackgroundBox</source>
        <translation>Page Background</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_ChooseFile</source>
        <translation>Choose File…</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_ChooseMedia</source>
        <translation>From Media…</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_Scale</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_Position</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_Opacity</source>
        <translation>Opacity:</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_Border</source>
        <translation>Border:</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_TopOrnament</source>
        <translation>Top ornament:</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_BottomOrnament</source>
        <translation>Bottom ornament:</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_DropHint</source>
        <translation>Drop a picture here</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_ChoosePictureTitle</source>
        <translation>Choose a Picture</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_PictureFiles</source>
        <translation>Pictures (*.png *.jpg)</translation>
    </message>
    <message>
        <source>_BookTitlePageSheet_UnreadablePicture</source>
        <translation>The file holds no picture that can be read.</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_Style</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_FontScaling</source>
        <translation>Font size:</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_Language</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_ReformatDates</source>
        <translation>Write dates in the language's form</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_ChapterNumerals</source>
        <translation>Chapter numbers:</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_ChapterNumerals_None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_ChapterNumerals_Arabic</source>
        <translation>1, 2, 3</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_ChapterNumerals_Roman</source>
        <translation>I, II, III</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_ChapterNumerals_Letters</source>
        <translation>A, B, C</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_ChaptersOnSeparatePages</source>
        <translation>Each chapter title on a page of its own</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_OnlyColorizeChapterPages</source>
        <translation>Colour only the chapter pages</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_Reports</source>
        <translation>Reports:</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_UseTextualStyleAsDefault</source>
        <translation>New reports as text</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_IncludeCitationsAsDefault</source>
        <translation>New reports with citations</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_SwitchAllItems</source>
        <translation>Change all reports…</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_SwitchAllItems_Graphical</source>
        <translation>All graphical</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_SwitchAllItems_Textual</source>
        <translation>All as text</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_SwitchAllItems_WithCitations</source>
        <translation>All with citations</translation>
    </message>
    <message>
        <source>_BookEditor_BookSettings_SwitchAllItems_WithoutCitations</source>
        <translation>All without citations</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_Background</source>
        <translation>Page background:</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_Background_Plain</source>
        <translation>Plain</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_Background_Band</source>
        <translation>Coloured band at the top</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_Background_Page</source>
        <translation>Coloured page</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_Background_Margin</source>
        <translation>Coloured outer margin</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_Background_Tab</source>
        <translation>Coloured page tab</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageNumber</source>
        <translation>Page number:</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageNumber_Bottom</source>
        <translation>At the bottom</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageNumber_Top</source>
        <translation>At the top</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageNumber_None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageNumberAlignment</source>
        <translation>Alignment:</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageNumberAlignment_Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageNumberAlignment_Centered</source>
        <translation>Centred</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageNumberAlignment_Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageNumberAlignment_Outside</source>
        <translation>Outside</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_ChapterTitleColor</source>
        <translation>Chapter title:</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_ChapterNumberColor</source>
        <translation>Chapter number:</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_SectionTitleColor</source>
        <translation>Section title:</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_SectionNumberColor</source>
        <translation>Section number:</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageNumberColor</source>
        <translation>Page number:</translation>
    </message>
    <message>
        <source>_BookEditor_PageSettings_PageSetup</source>
        <translation>Page Setup…</translation>
    </message>
    <!-- The sheets that choose the persons, families and reports of a section. -->
    <message>
        <source>_BookObjectBasedSectionItemConfigurationSheet_HeaderTitle</source>
        <translation>Persons and Families of the Report</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_Person_DescriptionText</source>
        <translation>Choose the persons the report is made for, and put them in the order they take in the book. Drag persons from the list on the left to the list on the right, or use the buttons between them.</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_Family_DescriptionText</source>
        <translation>Choose the families the report is made for, and put them in the order they take in the book. Drag families from the list on the left to the list on the right, or use the buttons between them.</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_Person_AvailableObjectsLabel</source>
        <translation>Persons of the family tree:</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_Family_AvailableObjectsLabel</source>
        <translation>Families of the family tree:</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_Person_SelectedObjectsLabel</source>
        <translation>Persons in the book:</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_Family_SelectedObjectsLabel</source>
        <translation>Families in the book:</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_Person_InfoColumnTitle</source>
        <translation>Birth</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_Family_InfoColumnTitle</source>
        <translation>Marriage</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_NameColumnTitle</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_TitleLabel</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_SearchPlaceholder</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_AddButton</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_RemoveButton</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_ActionsButton</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_SortButton</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_AddAll</source>
        <translation>Add All Shown</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_RemoveAll</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_OnlyLivingPersons</source>
        <translation>Only Living Persons</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_OnlyDeadPersons</source>
        <translation>Only Deceased Persons</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_SelectPersonsFromScope</source>
        <translation>Persons of a Scope…</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_OnlyMarriedPersonsFamilies</source>
        <translation>Only Married Couples</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_OnlyDivorcedPersonsFamilies</source>
        <translation>Only Divorced Couples</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_SelectFamiliesFromScope</source>
        <translation>Families of a Scope…</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_SortByName</source>
        <translation>By Name</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_SortByBirthDateAscending</source>
        <translation>By Birth Date, Oldest First</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_SortByBirthDateDescending</source>
        <translation>By Birth Date, Youngest First</translation>
    </message>
    <message>
        <source>_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_SortByGender</source>
        <translation>By Gender</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedSectionItemConfigurationSheet_HeaderTitle</source>
        <translation>Objects of the Report</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_DescriptionText</source>
        <translation>Choose the persons and families the report covers, and put them in the order they take in the report. Switch between persons and families with the menu above the list on the left.</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_AvailableObjectsLabel</source>
        <translation>Of the family tree:</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_SelectedObjectsLabel</source>
        <translation>In the report:</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_Person_InfoColumnTitle</source>
        <translation>Birth</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_Family_InfoColumnTitle</source>
        <translation>Marriage</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_Person</source>
        <translation>Persons</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_Family</source>
        <translation>Families</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_Select...</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_AddAll</source>
        <translation>Add All Shown</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_RemoveAll</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_OnlyLivingPersons</source>
        <translation>Only Living Persons</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_OnlyDeadPersons</source>
        <translation>Only Deceased Persons</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_OnlyMarriedPersonsFamilies</source>
        <translation>Only Married Couples</translation>
    </message>
    <message>
        <source>_BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet_OnlyDivorcedPersonsFamilies</source>
        <translation>Only Divorced Couples</translation>
    </message>
    <message>
        <source>_BookPersonSectionItemConfigurationSheet_HeaderTitle</source>
        <translation>Person Section</translation>
    </message>
    <message>
        <source>_BookFamilySectionItemConfigurationSheet_HeaderTitle</source>
        <translation>Family Section</translation>
    </message>
    <message>
        <source>_BookPersonSectionItemConfigurationSheet_PersonLabel</source>
        <translation>Person:</translation>
    </message>
    <message>
        <source>_BookFamilySectionItemConfigurationSheet_FamilyLabel</source>
        <translation>Family:</translation>
    </message>
    <message>
        <source>_BookBaseObjectSectionItemConfigurationSheet_SectionNameLabel</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>_BookBaseObjectSectionItemConfigurationSheet_ChooseButton</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>_BookBaseObjectSectionItemConfigurationSheet_ReportsLabel</source>
        <translation>Reports in the section (tick them, drag them into order):</translation>
    </message>
    <message>
        <source>_BookBaseObjectSectionItemConfigurationSheet_ReportColumnTitle</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>_No_Person_Selected</source>
        <translation>No person chosen</translation>
    </message>
    <message>
        <source>_No_Family_Selected</source>
        <translation>No family chosen</translation>
    </message>
    <!-- Item sheets -->
    <message>
        <source>_BookItemConfigurationSheet_NameLabel</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>_BookChapterItemConfigurationSheet_HeaderTitle</source>
        <translation>Chapter</translation>
    </message>
    <message>
        <source>_BookChapterItemConfigurationSheet_PageColorLabel</source>
        <translation>Chapter page color:</translation>
    </message>
    <message>
        <source>_BookChapterItemConfigurationSheet_HighlightColorLabel</source>
        <translation>Highlight color:</translation>
    </message>
    <message>
        <source>_BookIntroductionReportGeneratorSectionConfigurationSheet_HeaderTitle</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>_BookCommentReportGeneratorSectionConfigurationSheet_HeaderTitle</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>_BookMediaPageReportGeneratorSectionConfigurationSheet_HeaderTitle</source>
        <translation>Media Page</translation>
    </message>
    <message>
        <source>_BookGenericReportGeneratorSectionConfigurationSheet_HeaderTitle</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>_BookDiagramReportGeneratorSectionConfigurationSheet_HeaderTitle</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>_BookMediaPageConfigurationSheet_PictureLabel</source>
        <translation>Picture:</translation>
    </message>
    <message>
        <source>_BookMediaPageConfigurationSheet_DescriptionLabel</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>_BookPagePictureControls_SelectImage</source>
        <translation>Choose File…</translation>
    </message>
    <message>
        <source>_BookPagePictureControls_SelectExistingImage</source>
        <translation>Choose from Media…</translation>
    </message>
    <message>
        <source>_BookPagePictureControls_PictureFilesFilter</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>_BookPagePictureControls_ScaleLabel</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>_BookDiagramConfigurationSheet_PersonLabel</source>
        <translation>Person:</translation>
    </message>
    <message>
        <source>_BookDiagramConfigurationSheet_TargetPersonLabel</source>
        <translation>Target person:</translation>
    </message>
    <message>
        <source>_BookDiagramConfigurationSheet_ChangePerson</source>
        <translation>Change…</translation>
    </message>
    <message>
        <source>_BookStatisticsDiagramConfigurationSheet_TypeLabel</source>
        <translation>Statistic:</translation>
    </message>
    <!-- Printing and PDF of books -->
    <message>
        <source>_Books_BookHasErrorsSheet_Header</source>
        <translation>Some parts of the book cannot be made</translation>
    </message>
    <message>
        <source>_Books_BookHasErrorsSheet_Message</source>
        <translation>These parts of the book will be left out. Select one to show it in the book, or continue without them.</translation>
    </message>
    <message>
        <source>_Books_BookHasErrorsSheet_NameColumn</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>_Books_BookHasErrorsSheet_ErrorColumn</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>_Books_BookHasErrorsSheet_Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>_Books_SaveAsPDF_ProgressWindow_Headline</source>
        <translation>Saving the Book as PDF</translation>
    </message>
    <message>
        <source>_Books_SaveAsPDF_ProgressWindow_Preparing</source>
        <translation>Preparing the book…</translation>
    </message>
    <message>
        <source>_Books_SaveAsPDF_ProgressWindow_SaveToDisk</source>
        <translation>Saving the file…</translation>
    </message>
    <message>
        <source>_Books_SaveAsPDF_Successful</source>
        <translation>The book has been saved as PDF.</translation>
    </message>
    <message>
        <source>_Books_SaveAsPDF_Successful_Informative_Text</source>
        <translation>You can open the file now or later from the folder you chose.</translation>
    </message>
    <message>
        <source>_Books_SaveAsPDF_Open_In_Preview</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>_Books_SaveAsPDF_Failed</source>
        <translation>The book could not be saved as PDF.</translation>
    </message>
    <message>
        <source>_Books_Print_ProgressWindow_Headline</source>
        <translation>Printing the Book</translation>
    </message>
    <message>
        <source>_Books_Print_ProgressWindow_Preparing</source>
        <translation>Preparing the pages…</translation>
    </message>
    <message>
        <source>_Books_Print_Failed</source>
        <translation>The book could not be printed.</translation>
    </message>
    <message>
        <source>_PDFWriter_Progress_InformativeText</source>
        <translation>Making “%1”</translation>
    </message>
    <message>
        <source>_PDFWriter_Progress_ProgressText</source>
        <translation>Part %1 of %2</translation>
    </message>
</context>
</TS>

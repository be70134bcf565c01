<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>InteractiveTreePane</name>
    <message>
        <source>_InteractiveTreePaneName</source>
        <translation>Interactive Tree</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_GenerationsOptions</source>
        <translation>Generations</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_CameraOptions</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_CardsHeading</source>
        <translation>Cards show</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_BirthDate</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_DeathDate</source>
        <translation>Date of death</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Kinships</source>
        <translation>Kinship to the root person</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_PersonImages</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Labels</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_NotesIcon</source>
        <translation>A mark for notes</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_MediaIcon</source>
        <translation>A mark for media</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_PersonStyle</source>
        <translation>Persons as:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_PersonStyle_Cards</source>
        <translation>Cards</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_PersonStyle_Badges</source>
        <translation>Name badges</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Coloring</source>
        <translation>Colour by:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Coloring_Gender</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Coloring_Generation</source>
        <translation>Generation</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Coloring_Label</source>
        <translation>First label</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Coloring_None</source>
        <translation>No colours</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_HighlightLiving</source>
        <translation>Highlight living persons</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_ChildSorting</source>
        <translation>Children:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_ChildSorting_AsEntered</source>
        <translation>As entered</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_ChildSorting_FirstName</source>
        <translation>By first name</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_ChildSorting_BirthDate</source>
        <translation>Oldest first</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_ChildSorting_BirthDateDescending</source>
        <translation>Youngest first</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_ViewHeading</source>
        <translation>View</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_GenerationBands</source>
        <translation>Generations:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_GenerationBands_None</source>
        <translation>No bands</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_GenerationBands_Plain</source>
        <translation>Bands</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_GenerationBands_Named</source>
        <translation>Named bands</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Lighting</source>
        <translation>Lighting:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Lighting_Day</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Lighting_Night</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_Shadows</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_EnlargeOnHover</source>
        <translation>Enlarge the card under the pointer</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Options_SelectInserted</source>
        <translation>Select persons when they are added</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_Heading</source>
        <translation>Relatives shown</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_Ancestors</source>
        <translation>Generations of ancestors:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_Descendants</source>
        <translation>Generations of descendants:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_Siblings</source>
        <translation>Brothers and sisters of:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_FollowDuplicates</source>
        <translation>Follow persons shown twice</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_PackAncestors</source>
        <translation>Pack the branches of the ancestors</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_SizeHeading</source>
        <translation>Smaller cards</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_AncestorMinification</source>
        <translation>Ancestors from generation:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_DescendantMinification</source>
        <translation>Descendants from generation:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_RootSiblingsSize</source>
        <translation>Brothers and sisters of the root:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Generations_OtherSiblingsSize</source>
        <translation>Other brothers and sisters:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Camera_Heading</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Camera_Mode</source>
        <translation>View:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Camera_Mode_TopDown</source>
        <translation>From above</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Camera_Mode_Tilted</source>
        <translation>Tilted</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Camera_Mode_Steep</source>
        <translation>Along the tree</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Camera_AnimationSpeed</source>
        <translation>Animation speed:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Camera_SpacingHeading</source>
        <translation>Sizes and spacing</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Camera_CardWidth</source>
        <translation>Width of cards:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Camera_GenerationsSpacing</source>
        <translation>Space between generations:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_Camera_PartnersSpacing</source>
        <translation>Space between partners:</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_SectionedPersonListView_EditContentView_Title</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_SectionedPersonListView_EditContentView_NoRootObjectPlaceholderView_State_SelectPersonToEditMessage</source>
        <translation>Select a person or a family in the tree to edit it here.</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_SectionedPersonListView_EditContentView_BaseTopButtonsContentView_Title</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType_Title</source>
        <translation>Relationship to Parents</translation>
    </message>
    <message>
        <source>_InteractiveTreePane_SectionedPersonListView_EditContentView_ParentRelationshipType_NoChildRelationsPresentPlaceholder</source>
        <translation>No parents entered</translation>
    </message>
    <message>
        <source>InteractiveTreePane_SectionedPersonListView_EditContentView_PersonFamilyEventsContentView_NoPartnerFoundPlaceholder</source>
        <translation>No partner entered yet</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CoreLocalizedOutput_fr</name>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Birth</source>
        <translation>né(e)</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Christening</source>
        <translation>bapt.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Baptism</source>
        <translation>bapt.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Death</source>
        <translation>déc.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_PersonEvent_Burial</source>
        <translation>inh.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Marriage</source>
        <translation>mar.</translation>
    </message>
    <message>
        <source>_Output_Abbreviation_FamilyEvent_Divorce</source>
        <translation>div.</translation>
    </message>
    <message>
        <source>_Output_AncestorDiagram_Name</source>
        <translation>Arbre d'ascendance</translation>
    </message>
    <message>
        <source>_Output_Header_CreatedOnDate</source>
        <translation>Créé le %@</translation>
    </message>
    <message>
        <source>_Output_Date_About</source>
        <translation>vers</translation>
    </message>
    <message>
        <source>_Output_Date_Calculated</source>
        <translation>calc.</translation>
    </message>
    <message>
        <source>_Output_Date_Estimated</source>
        <translation>est.</translation>
    </message>
    <message>
        <source>_Output_Date_Before</source>
        <translation>av.</translation>
    </message>
    <message>
        <source>_Output_Date_After</source>
        <translation>apr.</translation>
    </message>
    <message>
        <source>_Output_Date_From</source>
        <translation>depuis</translation>
    </message>
    <message>
        <source>_Output_Date_To</source>
        <translation>jusqu'à</translation>
    </message>
    <message>
        <source>_Output_Date_Between</source>
        <translation>entre %1$@ et %2$@</translation>
    </message>
    <message>
        <source>_Output_Date_FromTo</source>
        <translation>de %1$@ à %2$@</translation>
    </message>
    <message>
        <source>_Output_Person_NoName</source>
        <translation>(sans nom)</translation>
    </message>
    <message>
        <source>_Output_Report_PageNumber</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>_Output_PersonReport_Name</source>
        <translation>Rapport sur la personne</translation>
    </message>
    <message>
        <source>_Output_Report_Names</source>
        <translation>Noms</translation>
    </message>
    <message>
        <source>_Output_Report_Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>_Output_Report_Gender</source>
        <translation>Sexe</translation>
    </message>
    <message>
        <source>_Output_Report_Male</source>
        <translation>masculin</translation>
    </message>
    <message>
        <source>_Output_Report_Female</source>
        <translation>féminin</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownGender</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>_Output_Report_AncestorNumber</source>
        <translation>Numéro Sosa</translation>
    </message>
    <message>
        <source>_Output_Report_Events</source>
        <translation>Événements</translation>
    </message>
    <message>
        <source>_Output_Report_Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <source>_Output_Report_Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>_Output_Report_Place</source>
        <translation>Lieu</translation>
    </message>
    <message>
        <source>_Output_Report_Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>_Output_Report_Facts</source>
        <translation>Faits</translation>
    </message>
    <message>
        <source>_Output_Report_Fact</source>
        <translation>Fait</translation>
    </message>
    <message>
        <source>_Output_Report_Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>_Output_Report_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_Output_Report_Relation</source>
        <translation>Lien</translation>
    </message>
    <message>
        <source>_Output_Report_Father</source>
        <translation>Père</translation>
    </message>
    <message>
        <source>_Output_Report_Mother</source>
        <translation>Mère</translation>
    </message>
    <message>
        <source>_Output_Report_Born</source>
        <translation>Naissance</translation>
    </message>
    <message>
        <source>_Output_Report_Died</source>
        <translation>Décès</translation>
    </message>
    <message>
        <source>_Output_Report_PartnersAndChildren</source>
        <translation>Conjoints et enfants</translation>
    </message>
    <message>
        <source>_Output_Report_FamilyWith</source>
        <translation>Famille avec %1</translation>
    </message>
    <message>
        <source>_Output_Report_UnknownPartner</source>
        <translation>un conjoint inconnu</translation>
    </message>
    <message>
        <source>_Output_Report_Children</source>
        <translation>Enfants</translation>
    </message>
    <message>
        <source>_Output_Report_Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>_Output_Report_Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_Output_Report_SourcePage</source>
        <translation>p. %1</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Birth</source>
        <translation>Naissance</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Christening</source>
        <translation>Baptême</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Baptism</source>
        <translation>Baptême</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Blessing</source>
        <translation>Bénédiction</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Adoption</source>
        <translation>Adoption</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BarMitzvah</source>
        <translation>Bar-mitsva</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_BasMitzvah</source>
        <translation>Bat-mitsva</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_FirstCommunion</source>
        <translation>Première communion</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_AdultChristening</source>
        <translation>Baptême d’adulte</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Graduation</source>
        <translation>Diplôme</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_MilitaryService</source>
        <translation>Service militaire</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Ordination</source>
        <translation>Ordination</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Emigration</source>
        <translation>Émigration</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Immigration</source>
        <translation>Immigration</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Naturalization</source>
        <translation>Naturalisation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Residence</source>
        <translation>Résidence</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Census</source>
        <translation>Recensement</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Retirement</source>
        <translation>Retraite</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Will</source>
        <translation>Testament</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Death</source>
        <translation>Décès</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Burial</source>
        <translation>Inhumation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Cremation</source>
        <translation>Crémation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Probate</source>
        <translation>Homologation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonEvent_Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Engagement</source>
        <translation>Fiançailles</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageBanns</source>
        <translation>Publication des bans</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageContract</source>
        <translation>Contrat de mariage</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageLicense</source>
        <translation>Autorisation de mariage</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_MarriageSettlement</source>
        <translation>Accord matrimonial</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Marriage</source>
        <translation>Mariage</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Residence</source>
        <translation>Résidence</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Census</source>
        <translation>Recensement</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_DivorceFiled</source>
        <translation>Demande de divorce</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Divorce</source>
        <translation>Divorce</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Annulment</source>
        <translation>Annulation</translation>
    </message>
    <message>
        <source>_Output_EventType_FamilyEvent_Event</source>
        <translation>Événement</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Occupation</source>
        <translation>Profession</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Education</source>
        <translation>Éducation</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Religion</source>
        <translation>Religion</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Nationality</source>
        <translation>Nationalité</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Caste</source>
        <translation>Caste</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_PhysicalDescription</source>
        <translation>Description physique</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Property</source>
        <translation>Propriété</translation>
    </message>
    <message>
        <source>_Output_EventType_PersonFact_Fact</source>
        <translation>Fait</translation>
    </message>
    <message>
        <source>_Output_TreeDiagram_Name</source>
        <translation>Arbre familial</translation>
    </message>
    <message>
        <source>_Output_HourglassDiagram_Name</source>
        <translation>Arbre en sablier</translation>
    </message>
    <message>
        <source>_Output_DoubleAncestorDiagram_Name</source>
        <translation>Double arbre d’ascendance</translation>
    </message>
    <message>
        <source>_Output_DescendantDiagram_Name</source>
        <translation>Arbre de descendance</translation>
    </message>
    <message>
        <source>_Output_FanDiagram_Name</source>
        <translation>Arbre en éventail</translation>
    </message>
    <message>
        <source>_Output_GenogramDiagram_Name</source>
        <translation>Génogramme</translation>
    </message>
    <message>
        <source>_Output_FractalAncestorDiagram_Name</source>
        <translation>Arbre d’ascendance fractal</translation>
    </message>
    <message>
        <source>_Output_TimelineDiagram_Name</source>
        <translation>Frise chronologique</translation>
    </message>
    <message>
        <source>_Output_NameDistributionDiagram_Name</source>
        <translation>Répartition des noms</translation>
    </message>
    <message>
        <source>_Output_RelationshipDiagram_Name</source>
        <translation>Diagramme de parenté</translation>
    </message>
    <message>
        <source>_Output_StatisticsDiagram_Name</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>_Output_NarrativeReport_Name</source>
        <translation>Récit de vie</translation>
    </message>
    <message>
        <source>_Output_DescendancyReport_Name</source>
        <translation>Rapport de descendance</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Name</source>
        <translation>Fiche familiale</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_NoName</source>
        <translation>Famille sans nom</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Husband</source>
        <translation>Époux</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Wife</source>
        <translation>Épouse</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_OtherPartner</source>
        <translation>Autre partenaire</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_FamilyEvents</source>
        <translation>Événements de la famille</translation>
    </message>
    <message>
        <source>_Output_FamilyGroupReport_Partners</source>
        <translation>Partenaires</translation>
    </message>
    <message>
        <source>_Output_Report_WorldHistory</source>
        <translation>Histoire du monde</translation>
    </message>
    <message>
        <source>_Output_Report_Category</source>
        <translation>Catégorie</translation>
    </message>
    <message>
        <source>_Output_DiagramReport_Name</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>_BookTemplate_Classic_DefaultTitle</source>
        <translation>Notre histoire familiale</translation>
    </message>
    <message>
        <source>_BookTemplate_Modern_DefaultTitle</source>
        <translation>Chronique familiale</translation>
    </message>
    <message>
        <source>_BookTemplate_Colorful_DefaultTitle</source>
        <translation>Notre famille</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Preface</source>
        <translation>Préface</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Appendix</source>
        <translation>Annexe</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_First</source>
        <translation>Premier chapitre</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_AncestorsOf</source>
        <translation>Ancêtres de %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_DescendantsOf</source>
        <translation>Descendants de %@</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Children</source>
        <translation>Enfants</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_NoSurname</source>
        <translation>Sans nom de famille</translation>
    </message>
    <message>
        <source>_BookGenerator_Chapter_Families</source>
        <translation>Familles</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Name</source>
        <translation>Liste des personnes</translation>
    </message>
    <message>
        <source>_Output_PersonListReport_Age</source>
        <translation>Âge</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Name</source>
        <translation>Liste des mariages</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_OneCouple</source>
        <translation>%@ couple</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Couples</source>
        <translation>%@ couples</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Partner</source>
        <translation>Conjoint</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Married</source>
        <translation>Mariage</translation>
    </message>
    <message>
        <source>_Output_MarriageListReport_Divorced</source>
        <translation>Divorce</translation>
    </message>
    <message>
        <source>_Output_ListReport_PrivatePerson</source>
        <translation>(privé)</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Name</source>
        <translation>Liste des tâches</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneToDo</source>
        <translation>%@ tâche</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDos</source>
        <translation>%@ tâches</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_OneOpen</source>
        <translation>%@ ouverte</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Open</source>
        <translation>%@ ouvertes</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_ToDo</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_DueDate</source>
        <translation>Échéance</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Objects</source>
        <translation>Concerne</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Open</source>
        <translation>Ouverte</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_InProgress</source>
        <translation>En cours</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Status_Done</source>
        <translation>Terminée</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Low</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>_Output_ToDoReport_Priority_High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Name</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneSource</source>
        <translation>%@ source</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Sources</source>
        <translation>%@ sources</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_OneCitation</source>
        <translation>%@ citation</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Citations</source>
        <translation>%@ citations</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Author</source>
        <translation>Auteur</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_ReferenceNumber</source>
        <translation>Référence</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Cited</source>
        <translation>Citée</translation>
    </message>
    <message>
        <source>_Output_SourcesReport_Untitled</source>
        <translation>Source sans titre</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Name</source>
        <translation>Ahnentafel</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generations</source>
        <translation>%1 générations</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_OneGeneration</source>
        <translation>1 génération</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Generation</source>
        <translation>Génération %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Known</source>
        <translation>%1 ancêtres connus sur %2</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_SeeNumber</source>
        <translation>voir %1</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Number</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Married</source>
        <translation>Mariage</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Christened</source>
        <translation>bapt.</translation>
    </message>
    <message>
        <source>_Output_AhnentafelReport_Buried</source>
        <translation>inh.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Name</source>
        <translation>Analyse de parenté</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relatives</source>
        <translation>%1 parents</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_OneRelative</source>
        <translation>1 parent</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NoRelatives</source>
        <translation>Aucun parent sur les liens de parenté choisis.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Relationship</source>
        <translation>Lien de parenté</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Generation</source>
        <translation>Gén.</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Partners</source>
        <translation>Conjoints</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Parents</source>
        <translation>Parents</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandparents</source>
        <translation>Grands-parents et ancêtres plus lointains</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ParentsInLaw</source>
        <translation>Beaux-parents</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandparentsInLaw</source>
        <translation>Grands-parents par alliance</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Children</source>
        <translation>Enfants</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Grandchildren</source>
        <translation>Petits-enfants et descendants plus lointains</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_ChildrenInLaw</source>
        <translation>Gendres et belles-filles</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_GrandchildrenInLaw</source>
        <translation>Petits-enfants par alliance</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSisters</source>
        <translation>Frères et sœurs</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_BrothersAndSistersInLaw</source>
        <translation>Beaux-frères et belles-sœurs</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNieces</source>
        <translation>Neveux et nièces</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_NephewsAndNiecesInLaw</source>
        <translation>Neveux et nièces des conjoints</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAunts</source>
        <translation>Oncles et tantes</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_UnclesAndAuntsInLaw</source>
        <translation>Conjoints des oncles et tantes</translation>
    </message>
    <message>
        <source>_Output_KinshipAnalyzerReport_Cousins</source>
        <translation>Cousins et leurs descendants</translation>
    </message>
    <message>
        <source>_Output_MapReport_Name</source>
        <translation>Lieux sur la carte</translation>
    </message>
    <message>
        <source>_Output_MapReport_PlacesWithCoordinates</source>
        <translation>%1 lieux, dont %2 avec des coordonnées</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoPlaces</source>
        <translation>Aucun événement avec un lieu.</translation>
    </message>
    <message>
        <source>_Output_MapReport_Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>_Output_MapReport_Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>_Output_MapReport_NoCoordinates</source>
        <translation>sans coordonnées</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_LastNames</source>
        <translation>Noms de famille les plus fréquents</translation>
    </message>
    <message>
        <source>_Output_NameDistribution_FirstNames</source>
        <translation>Prénoms les plus fréquents</translation>
    </message>
    <message>
        <source>_Output_Relationship_Father</source>
        <translation>père</translation>
    </message>
    <message>
        <source>_Output_Relationship_Mother</source>
        <translation>mère</translation>
    </message>
    <message>
        <source>_Output_Relationship_Parent</source>
        <translation>parent</translation>
    </message>
    <message>
        <source>_Output_Relationship_Son</source>
        <translation>fils</translation>
    </message>
    <message>
        <source>_Output_Relationship_Daughter</source>
        <translation>fille</translation>
    </message>
    <message>
        <source>_Output_Relationship_Child</source>
        <translation>enfant</translation>
    </message>
    <message>
        <source>_Output_Relationship_Husband</source>
        <translation>mari</translation>
    </message>
    <message>
        <source>_Output_Relationship_Wife</source>
        <translation>épouse</translation>
    </message>
    <message>
        <source>_Output_Relationship_Partner</source>
        <translation>conjoint</translation>
    </message>
    <message>
        <source>_Output_Relationship_NotRelated</source>
        <translation>Aucun lien de parenté trouvé</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounMale</source>
        <translation>Il</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounFemale</source>
        <translation>Elle</translation>
    </message>
    <message>
        <source>_Output_Narrative_PronounUnknown</source>
        <translation>Cette personne</translation>
    </message>
    <message>
        <source>_Output_Narrative_And</source>
        <translation>et</translation>
    </message>
    <message>
        <source>_Output_Narrative_Born</source>
        <translation>%1 est né(e)%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Baptised</source>
        <translation>%1 a été baptisé(e)%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_SonOf</source>
        <translation>%1 était le fils de %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DaughterOf</source>
        <translation>%1 était la fille de %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_ChildOfUnknown</source>
        <translation>%1 était l’enfant de %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_AlsoKnownAs</source>
        <translation>%1 était aussi connu(e) sous le nom de %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_WorkedAs</source>
        <translation>%1 a travaillé comme %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Residence</source>
        <translation>%1 a vécu%3%2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Emigration</source>
        <translation>%1 a émigré%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Immigration</source>
        <translation>%1 a immigré%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Naturalization</source>
        <translation>%1 a été naturalisé(e)%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Graduation</source>
        <translation>%1 a obtenu son diplôme%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_MilitaryService</source>
        <translation>%1 a fait son service militaire%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Confirmation</source>
        <translation>%1 a été confirmé(e)%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_FirstCommunion</source>
        <translation>%1 a fait sa première communion%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Census</source>
        <translation>%1 a été recensé(e)%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Retirement</source>
        <translation>%1 a pris sa retraite%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Adoption</source>
        <translation>%1 a été adopté(e)%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Event_PersonEvent_Ordination</source>
        <translation>%1 a été ordonné(e)%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OtherEvent</source>
        <translation>Noté%2%3 : %4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_FurtherFacts</source>
        <translation>Également noté : %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Married</source>
        <translation>%1 a épousé %2%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_MarriedUnknown</source>
        <translation>%1 s’est marié(e)%3%4.</translation>
    </message>
    <message>
        <source>_Output_Narrative_PartnerOf</source>
        <translation>%1 a fondé une famille avec %2.</translation>
    </message>
    <message>
        <source>_Output_Narrative_CoupleHadChildren</source>
        <translation>Ils ont eu %2 : %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_HadChildren</source>
        <translation>%1 a eu %2 : %3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_OneChild</source>
        <translation>un enfant</translation>
    </message>
    <message>
        <source>_Output_Narrative_Children</source>
        <translation>%1 enfants</translation>
    </message>
    <message>
        <source>_Output_Narrative_Divorced</source>
        <translation>Ils ont divorcé%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Died</source>
        <translation>%1 est mort(e)%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedAged</source>
        <translation>%1 est mort(e)%2%3 à l’âge de %4 ans.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Buried</source>
        <translation>%1 a été inhumé(e)%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_Cremated</source>
        <translation>%1 a été incinéré(e)%2%3.</translation>
    </message>
    <message>
        <source>_Output_Narrative_NothingKnown</source>
        <translation>On sait peu de choses de la vie de %1.</translation>
    </message>
    <message>
        <source>_Output_Narrative_LifeYears</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BornYear</source>
        <translation>né(e) en %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_DiedYear</source>
        <translation>mort(e) en %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_OnDay</source>
        <translation> le %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InMonth</source>
        <translation> en %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_InYear</source>
        <translation> en %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_About</source>
        <translation> vers %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Before</source>
        <translation> avant %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_After</source>
        <translation> après %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_From</source>
        <translation> à partir de %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_To</source>
        <translation> jusqu’en %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_Between</source>
        <translation> entre %1 et %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_FromTo</source>
        <translation> de %1 à %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_DateAsTyped</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>_Output_Narrative_InPlace</source>
        <translation> à %1</translation>
    </message>
    <message>
        <source>_Output_Narrative_DayMonthYear</source>
        <translation>%1 %2 %3</translation>
    </message>
    <message>
        <source>_Output_Narrative_MonthYear</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>_Output_Narrative_BeforeCommonEra</source>
        <translation>%1 av. J.-C.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Generation</source>
        <translation>Génération %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Number</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Person</source>
        <translation>Descendant</translation>
    </message>
    <message>
        <source>_Output_Descendancy_SeeNumber</source>
        <translation>voir %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_ChildrenNumbers</source>
        <translation>Enfants : %1</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Summary</source>
        <translation>%1 descendants sur %2 générations</translation>
    </message>
    <message>
        <source>_Output_Descendancy_NoDescendants</source>
        <translation>Aucun descendant n’est enregistré.</translation>
    </message>
    <message>
        <source>_Output_Descendancy_Partner</source>
        <translation>Conjoint</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number2</source>
        <translation>deux</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number3</source>
        <translation>trois</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number4</source>
        <translation>quatre</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number5</source>
        <translation>cinq</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number6</source>
        <translation>six</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number7</source>
        <translation>sept</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number8</source>
        <translation>huit</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number9</source>
        <translation>neuf</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number10</source>
        <translation>dix</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number11</source>
        <translation>onze</translation>
    </message>
    <message>
        <source>_Output_Narrative_Number12</source>
        <translation>douze</translation>
    </message>
    <message>
        <source>_Output_ListReport_Scope</source>
        <translation>Sélection : %@</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingToList</source>
        <translation>Rien à lister : la base de données ne contient encore aucune entrée pour ce rapport.</translation>
    </message>
    <message>
        <source>_Output_ListReport_NothingInScope</source>
        <translation>Rien à lister : la sélection « %@ » ne contient aucune entrée pour ce rapport.</translation>
    </message>
    <message>
        <source>_Output_ListReport_OnePerson</source>
        <translation>1 personne</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons</source>
        <translation>%@ personnes</translation>
    </message>
    <message>
        <source>_Output_ListReport_Persons_Header</source>
        <translation>Personnes</translation>
    </message>
    <message>
        <source>_Output_ListReport_Who</source>
        <translation>Qui</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Name</source>
        <translation>Analyse des personnes</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Overview</source>
        <translation>Vue d’ensemble</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_FirstNames</source>
        <translation>Prénoms</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_LastNames</source>
        <translation>Noms de famille</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Genders</source>
        <translation>Sexes</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthDecades</source>
        <translation>Naissances par décennie</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthMonths</source>
        <translation>Naissances par mois</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathDecades</source>
        <translation>Décès par décennie</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_AgesAtDeath</source>
        <translation>Âges au décès</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_NumberOfChildren</source>
        <translation>Nombre d’enfants</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_Occupations</source>
        <translation>Professions</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_BirthPlaces</source>
        <translation>Lieux de naissance</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Mode_DeathPlaces</source>
        <translation>Lieux de décès</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeBand</source>
        <translation>%@–%@ ans</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AgeAndMore</source>
        <translation>%@ ans et plus</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_NoChildren</source>
        <translation>Sans enfant</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_OneChild</source>
        <translation>1 enfant</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Children</source>
        <translation>%@ enfants</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Count</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Share</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Persons</source>
        <translation>Personnes</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Living</source>
        <translation>Vivantes</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithBirthDate</source>
        <translation>Avec une date de naissance</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_WithDeathDate</source>
        <translation>Avec une date de décès</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Surnames</source>
        <translation>Noms de famille différents</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_Private</source>
        <translation>Marquées comme privées</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_BirthYears</source>
        <translation>Années de naissance</translation>
    </message>
    <message>
        <source>_Output_PersonAnalysisReport_AverageAge</source>
        <translation>Âge moyen au décès</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Name</source>
        <translation>Événements</translation>
    </message>
    <message>
        <source>_Output_EventsReport_OneEvent</source>
        <translation>1 événement</translation>
    </message>
    <message>
        <source>_Output_EventsReport_Events</source>
        <translation>%@ événements</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Name</source>
        <translation>Personnes remarquables</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestLives</source>
        <translation>Vies les plus longues</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_ShortestLives</source>
        <translation>Décédés les plus jeunes</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_EarliestBorn</source>
        <translation>Nés les plus tôt</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LatestBorn</source>
        <translation>Nés les plus tard</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostChildren</source>
        <translation>Le plus d’enfants</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_MostPartners</source>
        <translation>Le plus de conjoints</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_LongestMarriages</source>
        <translation>Mariages les plus longs</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_YoungestParents</source>
        <translation>Parents les plus jeunes</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OldestParents</source>
        <translation>Parents les plus âgés</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_AgeAtBirthOf</source>
        <translation>%@ à la naissance de %@</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_OnePartner</source>
        <translation>1 conjoint</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Partners</source>
        <translation>%@ conjoints</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Couple</source>
        <translation>Couple</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Figure</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>_Output_DistinctivePersonReport_Married</source>
        <translation>Mariage</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Name</source>
        <translation>Anniversaires</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneAnniversary</source>
        <translation>1 anniversaire</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Anniversaries</source>
        <translation>%@ anniversaires</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgo</source>
        <translation>Il y a</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_OneYearAgo</source>
        <translation>1 an</translation>
    </message>
    <message>
        <source>_Output_AnniversaryReport_YearsAgoCount</source>
        <translation>%@ ans</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Name</source>
        <translation>Lieux</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_OnePlace</source>
        <translation>1 lieu</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_Places</source>
        <translation>%@ lieux</translation>
    </message>
    <message>
        <source>_Output_PlacesReport_NoName</source>
        <translation>Lieu sans nom</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Name</source>
        <translation>Plausibilité</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_OneProblem</source>
        <translation>1 problème trouvé</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problems</source>
        <translation>%@ problèmes trouvés</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoChecks</source>
        <translation>Aucune vérification n’est choisie : choisissez les vérifications dans les options du rapport.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_NoProblems</source>
        <translation>Les vérifications n’ont rien trouvé d’invraisemblable.</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Concerns</source>
        <translation>Concerne</translation>
    </message>
    <message>
        <source>_Output_PlausibilityReport_Problem</source>
        <translation>Problème</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Name</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>_Output_TableOfContentsReport_Empty</source>
        <translation>Le livre n’a pas encore de chapitres.</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Name</source>
        <translation>Sources citées</translation>
    </message>
    <message>
        <source>_Output_CitationsReport_Empty</source>
        <translation>Le livre ne cite aucune source.</translation>
    </message>
    <message>
        <source>_Output_BookTitlePage_Name</source>
        <translation>Page de titre</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Name</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>_Output_BookIntroduction_Placeholder</source>
        <translation>Écrivez ici l’introduction de votre livre : de qui il parle, d’où vient la famille et ce que le lecteur y trouvera.</translation>
    </message>
    <message>
        <source>_Output_BookComment_Name</source>
        <translation>Commentaire</translation>
    </message>
    <message>
        <source>_Output_BookComment_Placeholder</source>
        <translation>Écrivez votre commentaire ici.</translation>
    </message>
    <message>
        <source>_Output_BookMediaPage_Name</source>
        <translation>Page de médias</translation>
    </message>
    <message>
        <source>_Output_MediaGallery_Name</source>
        <translation>Galerie de médias</translation>
    </message>
    <message>
        <source>_Output_WebSite_Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>_Output_WebSite_Persons</source>
        <translation>Personnes</translation>
    </message>
    <message>
        <source>_Output_WebSite_Surnames</source>
        <translation>Noms de famille</translation>
    </message>
    <message>
        <source>_Output_WebSite_Places</source>
        <translation>Lieux</translation>
    </message>
    <message>
        <source>_Output_WebSite_Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>_Output_WebSite_Statistics</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>_Output_WebSite_Charts</source>
        <translation>Diagrammes</translation>
    </message>
    <message>
        <source>_Output_WebSite_Contact</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>_Output_WebSite_DownloadGedcom</source>
        <translation>Télécharger en GEDCOM</translation>
    </message>
    <message>
        <source>_Output_WebSite_StartPerson</source>
        <translation>Commencer par</translation>
    </message>
    <message>
        <source>_Output_WebSite_PersonsAndFamilies</source>
        <translation>%1 personnes dans %2 familles</translation>
    </message>
    <message>
        <source>_Output_WebSite_Family</source>
        <translation>Famille</translation>
    </message>
    <message>
        <source>_Output_WebSite_FamilyPage</source>
        <translation>Page de la famille</translation>
    </message>
    <message>
        <source>_Output_WebSite_Partners</source>
        <translation>Partenaires</translation>
    </message>
    <message>
        <source>_Output_WebSite_Siblings</source>
        <translation>Frères et sœurs</translation>
    </message>
    <message>
        <source>_Output_WebSite_AdditionalNames</source>
        <translation>Autres noms</translation>
    </message>
    <message>
        <source>_Output_WebSite_Media</source>
        <translation>Images et médias</translation>
    </message>
    <message>
        <source>_Output_WebSite_Associates</source>
        <translation>Personnes liées</translation>
    </message>
    <message>
        <source>_Output_WebSite_LivingPerson</source>
        <translation>Les détails des personnes vivantes ne sont pas affichés.</translation>
    </message>
    <message>
        <source>_Output_WebSite_CitedBy</source>
        <translation>Cité pour</translation>
    </message>
    <message>
        <source>_Output_WebSite_EventsHere</source>
        <translation>Événements ici</translation>
    </message>
    <message>
        <source>_Output_WebSite_Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>_Output_WebSite_Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>_Output_WebSite_City</source>
        <translation>Ville</translation>
    </message>
    <message>
        <source>_Output_WebSite_EMail</source>
        <translation>Courriel</translation>
    </message>
    <message>
        <source>_Output_WebSite_Phone</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>_Output_WebSite_CreatedWith</source>
        <translation>Créé avec Kinweave</translation>
    </message>
    <message>
        <source>_Output_WebSite_Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>_Output_WebSite_Count</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>_Output_WebSite_NoEntries</source>
        <translation>Rien à afficher pour l’instant.</translation>
    </message>
    <message>
        <source>_Output_WebSite_AncestorChart</source>
        <translation>Ancêtres</translation>
    </message>
    <message>
        <source>_Output_WebSite_DescendantChart</source>
        <translation>Descendants</translation>
    </message>
</context>
</TS>

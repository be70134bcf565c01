/*
 * Holds the strings by which settings, notifications and standard event types are looked up, and
 * the numbers behind two enums. The strings, not the symbols, are what other code and saved data
 * meet, so a symbol can be renamed freely while a changed string no longer finds what was stored
 * under the old one. NameFormatter.cpp reads the first three keys.
 */
#pragma once

namespace ModelKeys {
// Settings the model reads when it derives values, and notifications it posts.
inline constexpr char coreDataPackageController_NameFormatUserDefaultsKey[] =
    "coreDataPackageController_NameFormatUserDefaultsKey";
inline constexpr char coreDataPackageController_NameFormatForSortingUserDefaultsKey[] =
    "coreDataPackageController_NameFormatForSortingUserDefaultsKey";
inline constexpr char coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey[] =
    "coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey";
inline constexpr char personAdditionalNamePreferenceConfigurationUserDefaultsKey[] =
    "personAdditionalNamePreferenceConfigurationUserDefaultsKey";
// This and the settings below use a string that differs from the symbol:
// MaxPersonAgeUserDefaultsKey looks up "maxPersonAge".
inline constexpr char MaxPersonAgeUserDefaultsKey[] = "maxPersonAge";
inline constexpr char ShowCompleteLocationStringUserDefaultsKey[] = "showCompleteLocationString";
inline constexpr char AutomaticallyAddLastNamesToInsertedChildrenAndParentsKey[] =
    "automaticallyAddLastNamesToInsertedChildrenAndParents";
inline constexpr char AutomaticallyAddLastNamesToInsertedPartnersKey[] =
    "automaticallyAddLastNamesToInsertedPartners";
inline constexpr char DefaultSourceRelationQualityKey[] = "defaultSourceRelationQuality";
inline constexpr char DefaultSourceRelationInformationKey[] = "defaultSourceRelationInformation";
inline constexpr char DefaultSourceRelationEvidenceKey[] = "defaultSourceRelationEvidence";

inline constexpr char BaseObjectChangeDateDidChangeNotificationName[] =
    "BaseObjectChangeDateDidChangeNotificationName";
inline constexpr char BaseObjectCreationDateDidChangeNotificationName[] =
    "BaseObjectCreationDateDidChangeNotificationName";
inline constexpr char ConclusionTypePlaceholderFlagDidChangeNotificationName[] =
    "ConclusionTypePlaceholderFlagDidChangeNotificationName";

// Identifiers of the standard event types that code refers to by name.
inline constexpr char PersonEventBirthIdentifier[] = "_PersonEvent_Birth";
inline constexpr char PersonEventChristeningIdentifier[] = "_PersonEvent_Christening";
inline constexpr char PersonEventBaptismIdentifier[] = "_PersonEvent_Baptism";
inline constexpr char PersonEventDeathIdentifier[] = "_PersonEvent_Death";
inline constexpr char PersonEventBurialIdentifier[] = "_PersonEvent_Burial";
inline constexpr char FamilyEventMarriageIdentifier[] = "_FamilyEvent_Marriage";
inline constexpr char FamilyEventDivorceIdentifier[] = "_FamilyEvent_Divorce";
} // namespace ModelKeys

// Person.gender is an Integer32 with default 2, which is Unknown here; renumbering would change
// the meaning of saved values.
enum class Gender { Male = 0, Female = 1, Unknown = 2 };
// Biological must stay 0, the default of ChildRelation.type in the table.
enum class ChildRelationType { Biological = 0, Adopted = 1, Step = 2, Foster = 3 };

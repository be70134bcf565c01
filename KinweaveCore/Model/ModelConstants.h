#pragma once

// Settings the model reads when it derives values, and notifications it posts.
inline constexpr const char *coreDataPackageController_NameFormatUserDefaultsKey =
    "coreDataPackageController_NameFormatUserDefaultsKey";
inline constexpr const char *coreDataPackageController_NameFormatForSortingUserDefaultsKey =
    "coreDataPackageController_NameFormatForSortingUserDefaultsKey";
inline constexpr const char *coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey =
    "coreDataPackageController_NameFormatForSortingIncludesNamePrefixUserDefaultsKey";
inline constexpr const char *personAdditionalNamePreferenceConfigurationUserDefaultsKey =
    "personAdditionalNamePreferenceConfigurationUserDefaultsKey";
inline constexpr const char *MaxPersonAgeUserDefaultsKey = "maxPersonAge";
inline constexpr const char *ShowCompleteLocationStringUserDefaultsKey = "showCompleteLocationString";
inline constexpr const char *AutomaticallyAddLastNamesToInsertedChildrenAndParentsKey =
    "automaticallyAddLastNamesToInsertedChildrenAndParents";
inline constexpr const char *AutomaticallyAddLastNamesToInsertedPartnersKey =
    "automaticallyAddLastNamesToInsertedPartners";
inline constexpr const char *DefaultSourceRelationQualityKey = "defaultSourceRelationQuality";
inline constexpr const char *DefaultSourceRelationInformationKey = "defaultSourceRelationInformation";
inline constexpr const char *DefaultSourceRelationEvidenceKey = "defaultSourceRelationEvidence";

inline constexpr const char *BaseObjectChangeDateDidChangeNotificationName =
    "BaseObjectChangeDateDidChangeNotificationName";
inline constexpr const char *BaseObjectCreationDateDidChangeNotificationName =
    "BaseObjectCreationDateDidChangeNotificationName";
inline constexpr const char *ConclusionTypePlaceholderFlagDidChangeNotificationName =
    "ConclusionTypePlaceholderFlagDidChangeNotificationName";

// Identifiers of the standard event types that code refers to by name.
inline constexpr const char *PersonEventBirthIdentifier = "_PersonEvent_Birth";
inline constexpr const char *PersonEventChristeningIdentifier = "_PersonEvent_Christening";
inline constexpr const char *PersonEventBaptismIdentifier = "_PersonEvent_Baptism";
inline constexpr const char *PersonEventDeathIdentifier = "_PersonEvent_Death";
inline constexpr const char *PersonEventBurialIdentifier = "_PersonEvent_Burial";
inline constexpr const char *FamilyEventMarriageIdentifier = "_FamilyEvent_Marriage";
inline constexpr const char *FamilyEventDivorceIdentifier = "_FamilyEvent_Divorce";

enum class Gender { Male = 0, Female = 1, Unknown = 2 };
enum class ChildRelationType { Biological = 0, Adopted = 1, Step = 2, Foster = 3 };

/*
 * Declares the keys of the search options and, for each kind of list, a class that says which
 * fields can be searched. A class hands its entity name to SectionedListBaseSearchOptions when it
 * is built and answers searchFields() for that list. Six classes fix the name themselves, while
 * the last takes it from its caller and so serves several entities. The keys stand apart from the
 * classes, so one key can be used by more than one list.
 */
#pragma once

#include "KinweaveCore/Lists/SectionedListBaseSearchOptions.h"

// The search options of each entity's list. Option keys are the names the search options views
// bind ("selection.<key>").
namespace SectionedListSearchOptionKeys {
// A binding finds an option by the text, not by the C++ identifier. The two are spelled alike
// throughout, and changing a text means changing the bound paths with it. Being inline, each array
// is one object in the whole program, however many sources include the header.
inline constexpr char searchInFullName[] = "searchInFullName";
inline constexpr char searchInAdditionalNames[] = "searchInAdditionalNames";
inline constexpr char searchInBirthDate[] = "searchInBirthDate";
inline constexpr char searchInBirthPlace[] = "searchInBirthPlace";
inline constexpr char searchInGedcomID[] = "searchInGedcomID";
inline constexpr char searchInPartnerNames[] = "searchInPartnerNames";
inline constexpr char searchInChildNames[] = "searchInChildNames";
inline constexpr char searchInMarriageDate[] = "searchInMarriageDate";
inline constexpr char searchInPlaceName[] = "searchInPlaceName";
inline constexpr char searchInCounty[] = "searchInCounty";
inline constexpr char searchInState[] = "searchInState";
inline constexpr char searchInCountry[] = "searchInCountry";
inline constexpr char searchInTitle[] = "searchInTitle";
inline constexpr char searchInAuthor[] = "searchInAuthor";
inline constexpr char searchInAbbreviation[] = "searchInAbbreviation";
inline constexpr char searchInReferenceNumber[] = "searchInReferenceNumber";
inline constexpr char searchInNote[] = "searchInNote";
inline constexpr char searchInDueDate[] = "searchInDueDate";
inline constexpr char searchInDescription[] = "searchInDescription";
inline constexpr char searchInDate[] = "searchInDate";
} // namespace SectionedListSearchOptionKeys

class SectionedListPersonSearchOptions : public SectionedListBaseSearchOptions
{
    Q_OBJECT
public:
    // Explicit, so that a bare QObject pointer is not silently turned into search options. The
    // entity name is not a parameter, which keeps the name and the fields of searchFields() from
    // being paired wrongly.
    explicit SectionedListPersonSearchOptions(QObject *parent = nullptr)
        : SectionedListBaseSearchOptions(QStringLiteral("Person"), parent)
    {
    }
    // Returned by value, so a caller can change its list without touching this object.
    QList<SearchField> searchFields() const override;
};

class SectionedListFamilySearchOptions : public SectionedListBaseSearchOptions
{
    Q_OBJECT
public:
    explicit SectionedListFamilySearchOptions(QObject *parent = nullptr)
        : SectionedListBaseSearchOptions(QStringLiteral("Family"), parent)
    {
    }
    QList<SearchField> searchFields() const override;
};

class SectionedListPlaceSearchOptions : public SectionedListBaseSearchOptions
{
    Q_OBJECT
public:
    explicit SectionedListPlaceSearchOptions(QObject *parent = nullptr)
        : SectionedListBaseSearchOptions(QStringLiteral("Place"), parent)
    {
    }
    QList<SearchField> searchFields() const override;
};

class SectionedListSourceSearchOptions : public SectionedListBaseSearchOptions
{
    Q_OBJECT
public:
    explicit SectionedListSourceSearchOptions(QObject *parent = nullptr)
        : SectionedListBaseSearchOptions(QStringLiteral("Source"), parent)
    {
    }
    QList<SearchField> searchFields() const override;
};

class SectionedListToDoSearchOptions : public SectionedListBaseSearchOptions
{
    Q_OBJECT
public:
    explicit SectionedListToDoSearchOptions(QObject *parent = nullptr)
        : SectionedListBaseSearchOptions(QStringLiteral("ToDo"), parent)
    {
    }
    QList<SearchField> searchFields() const override;
};

class SectionedListBaseMediaSearchOptions : public SectionedListBaseSearchOptions
{
    Q_OBJECT
public:
    explicit SectionedListBaseMediaSearchOptions(QObject *parent = nullptr)
        : SectionedListBaseSearchOptions(QStringLiteral("BaseMedia"), parent)
    {
    }
    QList<SearchField> searchFields() const override;
};

// Lists of any records ("BaseObject", "MediaContainer", "SourceContainer").
class SectionedListBaseObjectSearchOptions : public SectionedListBaseSearchOptions
{
    Q_OBJECT
public:
    // The name has no default and is passed on unchecked, so the caller must give the entity its
    // list really shows.
    explicit SectionedListBaseObjectSearchOptions(const QString &entityName, QObject *parent = nullptr)
        : SectionedListBaseSearchOptions(entityName, parent)
    {
    }
    QList<SearchField> searchFields() const override;
};

#pragma once

#include "KinweaveCore/Controllers/BaseOptionsController.h"
#include "platform/KeyValueCoding.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ManagedObject;
class SectionedListKeyReader;

// Told when the search text or a search option changed; the list's controller filters again.
class SectionedListSearchOptionsDelegate
{
public:
    virtual ~SectionedListSearchOptionsDelegate() = default;
    virtual void searchOptionsDidChange() = 0;
};

// The search text and search options of an object list, one class per entity. An option is a
// switch that adds one text of the object (a key path) to what the search looks in; its value comes
// from the options controller (through its saving delegate), its default from the class.
//
// The text is split into words at blanks; an object matches when every word occurs, ignoring case
// and diacritics, in one of the texts searched. The text is only ever compared as a value.
class SectionedListBaseSearchOptions : public QObject, public KeyValueCoding
{
    Q_OBJECT
public:
    struct SearchField
    {
        QString optionKey; // e.g. "searchInFullName"
        QString keyPath; // the text searched
        bool enabledByDefault = true;
    };

    explicit SectionedListBaseSearchOptions(const QString &entityName, QObject *parent = nullptr);
    ~SectionedListBaseSearchOptions() override;

    // The class for an entity's list ("MediaContainer" and "SourceContainer" included); none for an
    // entity without a list. Make one with createSearchOptionsForEntityName.
    using Factory = std::function<SectionedListBaseSearchOptions *(QObject *parent)>;
    static Factory sectionedListSearchOptionsClassForEntityName(const QString &entityName);
    static SectionedListBaseSearchOptions *createSearchOptionsForEntityName(
        const QString &entityName, QObject *parent = nullptr);

    QString entityName() const { return m_entityName; }
    QString searchString() const { return m_searchString; }
    void setSearchString(const QString &string);
    void setSearchOptionsDelegate(SectionedListSearchOptionsDelegate *delegate) { m_delegate = delegate; }
    SectionedListSearchOptionsDelegate *searchOptionsDelegate() const { return m_delegate; }
    void configureWithOptionsController(BaseOptionsController *controller);
    BaseOptionsController *optionsController() const { return m_optionsController; }
    void teardown();

    virtual QList<SearchField> searchFields() const = 0;
    // The key paths searched now: the fields whose option is on.
    QStringList activeSearchKeyPaths() const;
    // The folded words of the search text; none when there is nothing to search for.
    QStringList foldedSearchTerms() const;
    bool hasSearchTerms() const { return !foldedSearchTerms().isEmpty(); }
    // The texts of an object that are searched now, folded and joined by line feeds.
    static QString foldedSearchText(const ManagedObject *object, const QStringList &keyPaths);
    static QString foldedSearchText(
        const ManagedObject *object, const QList<SectionedListKeyReader> &readers);
    static bool foldedTextMatches(const QString &foldedText, const QStringList &foldedTerms);

    // Option values by key: "searchString" and each field's option key (the options controller's
    // value when it has one, else the default).
    QVariant valueForKey(const QString &key) const override;
    QObject *asQObject() override { return this; }

private:
    QString m_entityName;
    QString m_searchString;
    QStringList m_foldedTerms;
    SectionedListSearchOptionsDelegate *m_delegate = nullptr;
    QPointer<BaseOptionsController> m_optionsController;
};

#pragma once

#include "KinweaveCore/Lists/SectionedListBaseSearchOptions.h"
#include "KinweaveCore/Lists/SectionedListObjectAttributeInformation.h"
#include "KinweaveCore/Lists/SectionedListSection.h"

#include "KinweaveCore/Model/Predicates/Predicate.h"
#include <QSet>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class EntityDescription;
class ManagedObject;
class ManagedObjectContext;
class Scope;
class SectionedListBaseConnector;
class SectionedListControllerDelegateProtocol;
class SectionedListControllerSelectionDelegateProtocol;
struct ObjectsChange;

// Computes one object list of an entity: the objects the context holds (narrowed by the fetch and
// filter predicates and the search), in sections and in order as the current attribute information
// says, and drives its connector with fine-grained updates.
//
// The list follows the context's one change notice per pass: only objects whose keys affect the
// sectioning, the order, the search or the appearance (key paths through relationships included)
// are looked at again, and each is reported as an insertion, removal, move or reload; a change of
// more objects than incrementalChangeLimit reloads the whole list.
class SectionedListController : public QObject, public SectionedListSearchOptionsDelegate
{
    Q_OBJECT
public:
    // Informations may be empty: the entity's defaults serve.
    SectionedListController(ManagedObjectContext *context, const QString &entityName,
        const SectionedListObjectAttributeInformations &informations = {}, QObject *parent = nullptr);
    // Starts with reloads held back (see beginDeferringReloads): nothing is computed until the
    // matching endDeferringReloads.
    enum DeferredBuilding { BuildWhenReloadsResume };
    SectionedListController(ManagedObjectContext *context, const QString &entityName,
        const SectionedListObjectAttributeInformations &informations, DeferredBuilding,
        QObject *parent = nullptr);
    ~SectionedListController() override;
    void teardown();

    static constexpr int incrementalChangeLimit = 400;

    void setDelegate(SectionedListControllerDelegateProtocol *delegate) { m_delegate = delegate; }
    SectionedListControllerDelegateProtocol *delegate() const { return m_delegate; }
    void setSelectionDelegate(SectionedListControllerSelectionDelegateProtocol *delegate)
    {
        m_selectionDelegate = delegate;
    }
    // The connector is not owned; it learns its controller here and is reloaded.
    void setListConnector(SectionedListBaseConnector *connector);
    SectionedListBaseConnector *listConnector() const { return m_connector; }
    // The controller becomes the options' delegate and, unless they have a parent, their owner.
    void setSearchOptions(SectionedListBaseSearchOptions *options);
    SectionedListBaseSearchOptions *searchOptions() const { return m_searchOptions; }

    // Objects (and sections, where the list allows choosing them) in the order they were chosen.
    QVariantList selectedObjects() const { return m_selection; }
    void setSelectedObjects(const QVariantList &objects);
    bool validateProposedSelection(const QVariantList &objects) const;

    const SectionedListObjectAttributeInformations &objectAttributeInformations() const
    {
        return m_informations;
    }
    SectionedListObjectAttributeInformationPointer currentObjectAttributeInformation() const
    {
        return m_current;
    }
    void setCurrentObjectAttributeInformation(
        const SectionedListObjectAttributeInformationPointer &information);
    // The information with that name becomes current; none or an unknown name keeps the current one.
    void restoreSelectedObjectAttributeInformationWithName(const QString &name);
    bool useReversedSorting() const { return m_reversed; }
    void setUseReversedSorting(bool reversed);

    bool shouldUseSections() const { return m_shouldUseSections; }
    void setShouldUseSections(bool use);
    // Sections are in use when wanted and the current information makes them.
    bool usesSections() const;
    const QStringList &sectionKeys() const { return m_sectionKeys; }
    const QHash<QString, SectionedListSection *> &sectionsDictionary() const { return m_sectionByKey; }
    int numberOfSections() const { return int(m_sections.size()); }
    SectionedListSection *sectionAtIndex(int index) const;
    int indexOfSection(const SectionedListSection *section) const;
    QList<ManagedObject *> objectsWhenNotUsingSections() const;
    // Every object shown, in all sections.
    int numberOfObjects() const { return m_visibleCount; }
    // Where the object is shown; an invalid path when it is not.
    SectionedListIndexPath indexPathForObject(const ManagedObject *object) const;

    QList<Predicate> additionalFetchPredicates() const { return m_fetchPredicates; }
    void setAdditionalFetchPredicates(const QList<Predicate> &predicates);
    QList<Predicate> additionalFilterPredicates() const { return m_filterPredicates; }
    void setAdditionalFilterPredicates(const QList<Predicate> &predicates);

    // Saved filters of this entity's lists. The chosen one narrows the list and is announced; the
    // list follows changes of its filters and of the objects they look at.
    QList<Scope *> availableScopes() const;
    Scope *scopeForUniqueID(const QString &uniqueID) const;
    // None once the chosen scope was deleted.
    Scope *scope() const;
    void setScope(Scope *scope);

    QString entityName() const { return m_entityName; }
    ManagedObjectContext *managedObjectContext() const;

    // Computes the whole list again and reloads the connector.
    void reloadData();
    // A list set up in several steps (order, direction, sections, connector) is computed once: while
    // reloads are held back, each of those steps only notes that the list must be computed, and the
    // last endDeferringReloads computes it.
    void beginDeferringReloads() { ++m_deferDepth; }
    void endDeferringReloads();
    bool isDeferringReloads() const { return m_deferDepth > 0; }
    void searchOptionsDidChange() override;

signals:
    // On every setScope.
    void scopeChanged();

private:
    struct Group
    {
        QVariant key;
        QString keyString;
        QString name;
        QImage image;
        QList<ManagedObject *> objects;
        // The folded search texts, parallel to objects while valid.
        std::vector<QString> searchTexts;
        bool searchTextsValid = false;
    };
    enum Category { Sectioning = 1, Sorting = 2, Appearance = 4, Filter = 8, Inserted = 16, Deleted = 32 };
    struct Watch
    {
        const EntityDescription *entity;
        QStringList pathToOwner;
        int categories;
    };

    void setUp(bool build);
    void contextChanged(const ObjectsChange &change);
    // Which listed objects the scope lets through, tested afresh (an edit anywhere can change a
    // relative or a label the scope looks at).
    QSet<const ManagedObject *> objectsPassingScope(const QList<ManagedObject *> &extra) const;
    void scopeDidChange();
    void buildWatches();
    void addWatches(const QStringList &keyPaths, int category);
    void rebuildAll();
    void rebuildVisible();
    void clearVisible();
    void applyChange(ManagedObject *object, int categories);
    bool isMember(const ManagedObject *object) const;
    bool passesFilter(Group *group, int index);
    QString searchTextFor(const ManagedObject *object) const;
    void ensureSearchTexts(Group *group);
    // Large lists fold their search texts in the first idle moment after they were built, so the
    // first keystroke finds them ready.
    void scheduleSearchTextPreparation();
    void prepareSearchTexts();
    QVariant sectionKeyFor(const ManagedObject *object) const;
    static QString keyStringFor(const QVariant &key);
    int compareObjects(const ManagedObject *a, const ManagedObject *b) const;
    int compareGroups(const QVariant &keyA, const QString &stringA, const QString &nameA,
        const QVariant &keyB, const QString &stringB, const QString &nameB) const;
    int positionInList(const QList<ManagedObject *> &objects, const ManagedObject *object) const;
    // All groups in the order compareGroups gives, each group's sort key made once.
    void sortGroups();
    Group *groupForKey(const QVariant &key, const QString &keyString, const ManagedObject *firstObject);
    void insertIntoGroup(Group *group, ManagedObject *object);
    void removeFromGroup(Group *group, ManagedObject *object);
    SectionedListSection *visibleSectionForKey(
        const QVariant &key, const QString &keyString, const Group *group);
    void insertVisible(ManagedObject *object, Group *group);
    void removeVisible(SectionedListSection *section, int row, ManagedObject *object);
    void removeSectionIfEmpty(SectionedListSection *section);
    void moveVisible(ManagedObject *object, SectionedListSection *from, int fromRow, Group *group);
    void reportReload(ManagedObject *object);
    void purgeSelection(bool notify);
    void updateEmptyListText();

    QPointer<ManagedObjectContext> m_context;
    QString m_entityName;
    const EntityDescription *m_entity = nullptr;
    SectionedListObjectAttributeInformations m_informations;
    SectionedListObjectAttributeInformationPointer m_current;
    bool m_reversed = false;
    bool m_shouldUseSections = true;
    QList<Predicate> m_fetchPredicates;
    QList<Predicate> m_filterPredicates;
    Predicate m_fetchPredicate; // the fetch predicates joined
    QPointer<SectionedListBaseSearchOptions> m_searchOptions;
    QStringList m_searchKeyPaths;
    QStringList m_searchTerms;
    Scope *m_scope = nullptr;
    bool m_scopeActive = false;
    QSet<const ManagedObject *> m_inScope;
    SectionedListControllerDelegateProtocol *m_delegate = nullptr;
    SectionedListControllerSelectionDelegateProtocol *m_selectionDelegate = nullptr;
    SectionedListBaseConnector *m_connector = nullptr;

    // Every listed object (before filtering and search) by section key, in section order.
    std::vector<std::unique_ptr<Group>> m_groups;
    QHash<QString, Group *> m_groupByKey;
    // Which group lists an object: made when first asked for after a build (opening a list or
    // sorting it needs it only once objects change or are looked up).
    const QHash<const ManagedObject *, Group *> &groupOf() const;
    int listedCount() const;
    mutable QHash<const ManagedObject *, Group *> m_groupOf;
    mutable bool m_groupOfMade = true;
    // What is shown.
    std::vector<std::unique_ptr<SectionedListSection>> m_sections;
    QStringList m_sectionKeys;
    QHash<QString, SectionedListSection *> m_sectionByKey;
    int m_visibleCount = 0;

    QHash<QString, QList<Watch>> m_watches;
    QVariantList m_selection;
    QString m_emptyListText;
    bool m_tornDown = false;
    bool m_searchTextPreparationScheduled = false;
    int m_deferDepth = 0;
    bool m_reloadPending = false;
};

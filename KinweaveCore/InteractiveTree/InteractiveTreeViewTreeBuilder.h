#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeScene.h"

#include "platform/KeyValueCoding.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>

class FamilySearchCoordinator;
class FamilySearchJob;
class FamilySearchPersonsReadJob;
class ManagedObjectContext;

// Decides which relatives the interactive tree shows around its root and where: ancestors up to
// their level, descendants down to theirs, the brothers and sisters of the root and of the nearer
// ancestors, the partners of every person of the descendants' rows. Rows far from the root are
// minified; children are sorted; a person met a second time (pedigree collapse) is shown again but
// not followed further unless asked. The builder only reads the model: building is a function of the
// root, the settings and the metrics.
//
// Root objects are persons, or the text of a FamilySearch identifier: that person of the service's
// tree with its parents, partners and children. Persons of the service are read through the
// coordinator the first time a build needs them (the build shows what is known meanwhile and the
// tree is built again once they are read); while signed in, pinned local persons also get the
// relatives only the service knows, as FamilySearch cards.
class InteractiveTreeViewTreeBuilder : public QObject, public KeyValueCoding
{
    Q_OBJECT
    Q_PROPERTY(bool familySearchIntegrationIsBusy READ familySearchIntegrationIsBusy)
public:
    // How cards are coloured.
    enum PersonColoringMode {
        ColorByGender = 0,
        ColorByGeneration = 1,
        ColorByFirstLabel = 2,
        ColorNone = 3
    };
    // How the children of a family (and the brothers and sisters in a row) are ordered.
    enum ChildSortingMode {
        ChildrenAsEntered = 0,
        ChildrenByFirstName = 1,
        ChildrenByBirthDate = 2,
        ChildrenByBirthDateDescending = 3
    };

    InteractiveTreeViewTreeBuilder();
    ~InteractiveTreeViewTreeBuilder() override;

    QObject *asQObject() override { return this; }

    // Model and service the tree reads; the FamilySearch coordinator may be none.
    void setManagedObjectContext(ManagedObjectContext *context) { m_context = context; }
    void setFamilySearchCoordinator(FamilySearchCoordinator *coordinator);
    FamilySearchCoordinator *familySearchCoordinator() const;

    InteractiveTreeScene buildScene(
        const QVariant &rootObject, const InteractiveTreeLayoutMetrics &metrics) const;

    int personColoringMode() const { return m_personColoringMode; }
    void setPersonColoringMode(int mode) { setSetting(m_personColoringMode, mode); }
    bool highlightLivingPersons() const { return m_highlightLivingPersons; }
    void setHighlightLivingPersons(bool on) { setSetting(m_highlightLivingPersons, on); }
    int maximumAncestorsLevel() const { return m_maximumAncestorsLevel; }
    void setMaximumAncestorsLevel(int level) { setSetting(m_maximumAncestorsLevel, std::max(0, level)); }
    int maximumDescendantsLevel() const { return m_maximumDescendantsLevel; }
    void setMaximumDescendantsLevel(int level) { setSetting(m_maximumDescendantsLevel, std::max(0, level)); }
    // Rows whose brothers and sisters are shown: 1 the root's, 2 also the parents', and so on.
    int brothersAndSistersMaximumLevel() const { return m_brothersAndSistersMaximumLevel; }
    void setBrothersAndSistersMaximumLevel(int level)
    {
        setSetting(m_brothersAndSistersMaximumLevel, std::max(0, level));
    }
    // The first level (counted from the root) whose cards are smaller; each further level shrinks again.
    int ancestorMinificationStartLevel() const { return m_ancestorMinificationStartLevel; }
    void setAncestorMinificationStartLevel(int level) { setSetting(m_ancestorMinificationStartLevel, level); }
    int descendantsMinificationStartLevel() const { return m_descendantsMinificationStartLevel; }
    void setDescendantsMinificationStartLevel(int level)
    {
        setSetting(m_descendantsMinificationStartLevel, level);
    }
    double minificationFactorOfBrothersAndSistersOfRootPerson() const { return m_rootSiblingsFactor; }
    void setMinificationFactorOfBrothersAndSistersOfRootPerson(double factor)
    {
        setSetting(m_rootSiblingsFactor, factor);
    }
    double minificationFactorOfOtherBrothersAndSisters() const { return m_otherSiblingsFactor; }
    void setMinificationFactorOfOtherBrothersAndSisters(double factor)
    {
        setSetting(m_otherSiblingsFactor, factor);
    }
    // Packs the ancestors' branches into each other's free space instead of giving each branch the
    // full width of its widest row.
    bool adjustAncestorsPositionsForBetterSpaceUsage() const { return m_adjustAncestors; }
    void setAdjustAncestorsPositionsForBetterSpaceUsage(bool on) { setSetting(m_adjustAncestors, on); }
    bool traverseFurtherPersonsForDuplicatePersons() const { return m_traverseDuplicates; }
    void setTraverseFurtherPersonsForDuplicatePersons(bool on) { setSetting(m_traverseDuplicates, on); }
    int childSortingMode() const { return m_childSortingMode; }
    void setChildSortingMode(int mode) { setSetting(m_childSortingMode, mode); }
    // Adds the relatives FamilySearch knows to the local ones while the document is signed in.
    bool extendTreeFromFamilySearch() const { return m_extendFromFamilySearch; }
    void setExtendTreeFromFamilySearch(bool on) { setSetting(m_extendFromFamilySearch, on); }

    // Whether relatives are being fetched from FamilySearch (observable). Nothing is fetched while
    // the document is signed out.
    bool familySearchIntegrationIsBusy() const { return m_familySearchIntegrationIsBusy; }

    // A person of the service's tree as the builder knows it: the entry and the identifiers of the
    // relatives the service named with it.
    struct FamilySearchTreePerson
    {
        PersonFamilySearchEntry entry;
        QStringList fathers; // the parents, as the service pairs them: fathers[i] with mothers[i]
        QStringList mothers;
        QStringList partners;
        // The children, each with the other parent (empty when the service names none).
        QList<std::pair<QString, QString>> childrenWithOtherParent;
        // The service answered the person's relationships with it.
        bool relativesRead = false;
    };
    // The person read for an identifier, or none (not yet read, or unknown to the service).
    const FamilySearchTreePerson *familySearchPerson(const QString &familySearchID) const;
    // Asks the service for these persons and their relatives, unless asked before; the tree is built
    // again when they were read. Only while signed in.
    void requestFamilySearchPersons(const QStringList &familySearchIDs) const;
    // Takes what a read of the service answered (for tests and benchmarks, as the read job does).
    void addFamilySearchPersons(const QList<PersonFamilySearchEntry> &persons,
        const QList<FamilySearchCoupleEntry> &couples,
        const QList<FamilySearchChildAndParentsEntry> &children);

    // The size factor of cards on an ancestor (level > 0) or descendant (level < 0) row.
    float scaleOfGeneration(int generation) const;

    // Most cards one build places; beyond it the tree stops growing (a pathological pedigree with
    // every duplicate followed).
    static constexpr int maximumCardCount = 20000;

signals:
    // A setting changed: the tree needs building again.
    void settingsChanged();

private:
    template<class T>
    void setSetting(T &field, T value)
    {
        if (field == value)
            return;
        field = value;
        emit settingsChanged();
    }

    void sendNextFamilySearchRead() const;
    void familySearchReadEnded(FamilySearchJob *job, bool completed) const;
    void setFamilySearchBusy(bool busy) const;

    ManagedObjectContext *m_context = nullptr;
    QPointer<FamilySearchCoordinator> m_coordinator;
    // Persons of the service: read, asked for once, and waiting to be asked. Building is const to
    // its callers; what it asks the service for is kept here.
    mutable QHash<QString, FamilySearchTreePerson> m_familySearchPersons;
    mutable QSet<QString> m_familySearchRequested;
    mutable QStringList m_familySearchWaiting;
    mutable QPointer<FamilySearchPersonsReadJob> m_familySearchReadJob;
    int m_personColoringMode = ColorByGender;
    bool m_highlightLivingPersons = false;
    int m_maximumAncestorsLevel = 4;
    int m_maximumDescendantsLevel = 4;
    int m_brothersAndSistersMaximumLevel = 3;
    int m_ancestorMinificationStartLevel = 3;
    int m_descendantsMinificationStartLevel = 2;
    double m_rootSiblingsFactor = 1.0;
    double m_otherSiblingsFactor = 1.0;
    bool m_adjustAncestors = false;
    bool m_traverseDuplicates = false;
    int m_childSortingMode = ChildrenByBirthDate;
    bool m_extendFromFamilySearch = true;
    mutable bool m_familySearchIntegrationIsBusy = false;
};

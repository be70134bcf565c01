#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonChangeJobs.h"
#include "KinweaveCore/FamilySearch/FamilySearchUserReasonCallback.h"

#include "platform/KeyValueCoding.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class FamilySearchCoordinator;
class FamilySearchPersonCompareController;
class FamilySearchPersonMergeController;
class ManagedObject;
class ManagedObjectContext;
class Person;

// Who asked the user to choose among options hears the choice.
class FamilySearchAlertCallback
{
public:
    virtual ~FamilySearchAlertCallback() = default;
    virtual void alertDidSelectOptionAtIndex(
        int index, const QVariant &optionUserData, const QVariant &userData) = 0;
};

// Who asked for a normalised place hears it (none: send the text as it is).
class FamilySearchPlaceCallback
{
public:
    virtual ~FamilySearchPlaceCallback() = default;
    virtual void placeHasBeenSelected(const PlaceFamilySearchEntry *place, const QVariant &userData) = 0;
};

// One value on one side of a row: what is shown of it and what its buttons do. The inner button
// sits towards the middle (take the value to the other side), the outer one at the outer edge
// (remove it).
class FamilySearchPersonCompareControllerSectionRowCell
{
public:
    using Action = std::function<void(QObject *sender)>;

    qreal opacity = 1;
    QString displayString;
    QString displaySubtitle;
    QImage displayIcon;
    QColor displayStringColor = Qt::black;
    QImage innerButtonImage;
    QImage outerButtonImage;
    QImage secondOuterButtonImage;
    qreal innerButtonOpacity = 1;
    qreal outerButtonOpacity = 1;
    qreal secondOuterButtonOpacity = 1;
    Action cellAction;
    Action innerAction;
    Action outerAction;
    Action secondOuterAction;

    void cellHasBeenClickedWithSender(QObject *sender) const { run(cellAction, sender); }
    void innerButtonHasBeenClickedWithSender(QObject *sender) const { run(innerAction, sender); }
    void outerButtonHasBeenClickedWithSender(QObject *sender) const { run(outerAction, sender); }
    void secondOuterButtonHasBeenClickedWithSender(QObject *sender) const { run(secondOuterAction, sender); }

private:
    static void run(const Action &action, QObject *sender)
    {
        if (action)
            action(sender);
    }
};

class FamilySearchPersonCompareControllerSectionRow
{
public:
    std::shared_ptr<FamilySearchPersonCompareControllerSectionRowCell> localCell;
    std::shared_ptr<FamilySearchPersonCompareControllerSectionRowCell> familySearchCell;
    int localCellIndent = 0;
    int familySearchCellIndent = 0;
    QImage centerButtonImage;
    FamilySearchPersonCompareControllerSectionRowCell::Action centerAction;

    void centerButtonHasBeenClickedWithSender(QObject *sender) const
    {
        if (centerAction)
            centerAction(sender);
    }
};

// A section keeps its identifier and object while the controller lives; only its rows change.
class FamilySearchPersonCompareControllerSection
{
public:
    QString identifier;
    QString displayName;
    QList<std::shared_ptr<FamilySearchPersonCompareControllerSectionRow>> rows;
};

class FamilySearchPersonCompareControllerDelegateProtocol
{
public:
    virtual ~FamilySearchPersonCompareControllerDelegateProtocol() = default;
    // The sides changed (a person read, a side state, a value): the view rebuilds.
    virtual void familySearchPersonCompareControllerDidUpdate(FamilySearchPersonCompareController *) { }
    virtual void familySearchPersonCompareControllerRequestsEditForObject(
        FamilySearchPersonCompareController *, ManagedObject *)
    {
    }
    virtual void familySearchPersonCompareControllerWantsToClose(FamilySearchPersonCompareController *) { }
    // Options to choose among; the choice goes to callback, with userData. Not answered: nothing done.
    virtual void familySearchPersonCompareControllerWantsAlert(FamilySearchPersonCompareController *,
        const QString &title, const QStringList &optionTitles, const QList<QImage> &optionIcons,
        const QVariantList &optionUserDatas, QObject *originalSender, FamilySearchAlertCallback *callback,
        const QVariant &userData)
    {
        Q_UNUSED(title);
        Q_UNUSED(optionTitles);
        Q_UNUSED(optionIcons);
        Q_UNUSED(optionUserDatas);
        Q_UNUSED(originalSender);
        Q_UNUSED(callback);
        Q_UNUSED(userData);
    }
    // The reason of a change to send; callback hears it or that the user gave up.
    virtual void familySearchPersonCompareControllerWantsUserReason(FamilySearchPersonCompareController *,
        const QString &title, const QVariant &userData, FamilySearchUserReasonCallback *callback,
        const QString &personFamilySearchID, const QStringList &changeObjectTypes,
        const QStringList &changeObjectIDs)
    {
        Q_UNUSED(title);
        Q_UNUSED(personFamilySearchID);
        Q_UNUSED(changeObjectTypes);
        Q_UNUSED(changeObjectIDs);
        if (callback)
            callback->userReasonEntryWasCancelledWithUserData(userData);
    }
    // Whether source references can be shown: their cells' buttons are offered only then.
    virtual bool familySearchPersonCompareControllerCanDisplaySourceReferences(
        FamilySearchPersonCompareController *)
    {
        return false;
    }
    virtual void familySearchPersonCompareControllerWantsToDisplaySourceReferences(
        FamilySearchPersonCompareController *, int tagTypesToGrayOut, const QString &personFamilySearchID,
        Person *localPerson)
    {
        Q_UNUSED(tagTypesToGrayOut);
        Q_UNUSED(personFamilySearchID);
        Q_UNUSED(localPerson);
    }
    virtual void familySearchPersonCompareControllerWantsUserToSelectPlace(
        FamilySearchPersonCompareController *, const QList<PlaceFamilySearchEntry> &places,
        const QString &question, const QVariant &userData, FamilySearchPlaceCallback *callback)
    {
        Q_UNUSED(places);
        Q_UNUSED(question);
        if (callback)
            callback->placeHasBeenSelected(nullptr, userData);
    }
};

// A local person beside a person of the service's tree. Each side has a state:
// 0 no person on that side, 1 being read, 2 a person not linked to the other side, 3 a person linked
// to another one (the local person to another person of the tree, or the tree's person to another
// local person), 4 the two linked to each other. (2, 2) offers linking, (3, 3) merging.
//
// The sides are shown as sections ("names", "gender", "birth", "christening", "death", "burial",
// "parents", "partners", "children") of rows with a cell per side. A value taken into the local
// person is one undo step; a value sent to the service asks for a reason first and, once the
// service took it, the person is read again. A refused change leaves the database as it was.
//
// "familySearchPersonEntry" and "localPerson" are observable. The person of the tree is read once and
// kept until flushPersonEntryCache; update reads what is missing.
class FamilySearchPersonCompareController : public QObject,
                                            public KeyValueCoding,
                                            public FamilySearchJobDelegate,
                                            public FamilySearchUserReasonCallback,
                                            public FamilySearchAlertCallback,
                                            public FamilySearchPlaceCallback
{
    Q_OBJECT
public:
    enum SideState { NoPerson = 0, Processing = 1, Unlinked = 2, LinkedToAnother = 3, LinkedTogether = 4 };
    using Section = FamilySearchPersonCompareControllerSection;
    using Row = FamilySearchPersonCompareControllerSectionRow;
    using Cell = FamilySearchPersonCompareControllerSectionRowCell;

    FamilySearchPersonCompareController(Person *localPerson, const QString &familySearchID,
        FamilySearchCoordinator *coordinator, FamilySearchPersonCompareControllerDelegateProtocol *delegate,
        QObject *parent = nullptr);
    ~FamilySearchPersonCompareController() override;

    QObject *asQObject() override { return this; }

    FamilySearchCoordinator *coordinator() const { return m_coordinator; }
    FamilySearchPersonCompareControllerDelegateProtocol *delegate() const { return m_delegate; }
    void setDelegate(FamilySearchPersonCompareControllerDelegateProtocol *delegate) { m_delegate = delegate; }
    class MergeGUIDelegate;
    void setMergeGUIDelegate(MergeGUIDelegate *delegate) { m_mergeGUIDelegate = delegate; }
    MergeGUIDelegate *mergeGUIDelegate() const { return m_mergeGUIDelegate; }
    void setWindowForFamilySearchErrorSheets(QObject *window) { m_windowForErrorSheets = window; }

    Person *localPerson() const;
    void setLocalPerson(Person *person);
    // The local person as a possible match the user may reject.
    void setLocalPersonFromRejectableMatch(Person *person);
    bool localPersonIsFromRejectableMatch() const { return m_rejectable && localPerson(); }
    QString familySearchID() const { return m_familySearchID; }
    void setFamilySearchID(const QString &familySearchID);
    const PersonFamilySearchEntry *familySearchPersonEntry() const { return m_entry ? &*m_entry : nullptr; }

    // Overridable so that tests of the views can stand in any pair of states.
    virtual int localSideState() const;
    virtual int familySearchSideState() const;

    const QList<std::shared_ptr<Section>> &sections() const { return m_sections; }

    void flushPersonEntryCache();
    // Reads the person of the tree when it is not read yet.
    void update();
    // Links the local person to the tree's person (both sides in state 2).
    void pinLocalPersonToFamilySearchPerson();
    // Merges the tree's person into the one the local person is linked to (both sides in state 3):
    // the merge controller asks the GUI delegate which values to keep.
    void mergeLocalPersonToFamilySearchPerson();
    FamilySearchPersonMergeController *mergeController() const { return m_mergeController; }
    // The match is no match: the tree's person joins the local person's rejected ones, and the local
    // side is left empty. A local person linked to another person of the tree has the service told
    // too that the two persons of the tree are not the same (with the user's reason); a refusal
    // changes nothing.
    void rejectMatch();
    // A new local person from the tree's person (one undo step), linked to it.
    void createLocalPersonFromFamilySearchPerson();
    // A new person of the tree from the local person, linked to it.
    void createFamilySearchPersonFromLocalPerson();

    // A value of the service into the local person, or of the local person to the service
    // (sectionIdentifier "birth" … "burial", "names", "gender"; what "date" or "place"), and removing
    // a local value; these are the cells' buttons.
    void takeFamilySearchValue(const QString &sectionIdentifier, const QString &what);
    void sendLocalValue(const QString &sectionIdentifier, const QString &what);
    void removeLocalValue(const QString &sectionIdentifier, const QString &what);
    void removeFamilySearchValue(const QString &sectionIdentifier);
    // A local name to the service: the person's own (index 0) replaces the preferred name there,
    // another one is added as another name. A name of the service other than the preferred one is
    // removed there.
    void sendLocalName(int localIndex);
    void removeFamilySearchName(int index);
    void sendLocalGender();
    // A local relative linked to a person of the tree becomes that person's parent, partner or child
    // there (sectionIdentifier "parents", "partners", "children"); a relationship of the tree is
    // removed there.
    void sendLocalRelationship(const QString &sectionIdentifier, Person *relative);
    void removeFamilySearchRelationship(const QString &sectionIdentifier, const QString &relationshipID);
    // The source references of the tree's person, those of other values than the section's dimmed.
    void showSourceReferences(const QString &sectionIdentifier);
    static int sourceReferenceTagForSection(const QString &sectionIdentifier);

    // A name of the service: the delegate is asked whether it replaces the person's own name or is
    // added as another name (the option alert's answer comes to alertDidSelectOptionAtIndex).
    void askHowToTakeName(int index, QObject *sender);
    void takeName(int index, bool asOwnName);
    void alertDidSelectOptionAtIndex(
        int index, const QVariant &optionUserData, const QVariant &userData) override;

    // The reason sheet's answer for a change held back.
    void userReasonHasBeenEntered(const std::optional<QString> &reason, const QVariant &userData) override;
    void userReasonEntryWasCancelledWithUserData(const QVariant &userData) override;
    // The standard place chosen for a place being sent (none: the text goes as it is).
    void placeHasBeenSelected(const PlaceFamilySearchEntry *place, const QVariant &userData) override;

protected:
    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    void setEntry(std::optional<PersonFamilySearchEntry> entry);
    void cancelJob();
    void tellDelegate();
    void rebuildSections();
    std::shared_ptr<Section> section(const QString &identifier, const QString &displayName);
    void startJob(FamilySearchJob *job);
    void mergeDidEnd(bool merged, const QString &survivorID);
    void showError(const Message &error, FamilySearchJob *job);
    void sendFact(const FamilySearchFact &fact, const QString &title);
    void rejectLocally(const QString &rejectedID);
    static bool isChangeOfThePerson(FamilySearchJob *job);
    void placeSearchCompleted(FamilySearchPlaceSearchJob *search);
    void withReason(const QString &title, const QStringList &changeTypes, const QStringList &changeIDs,
        std::function<void(const QString &)> send, std::function<void()> cancelled = {});

    Person *m_localPerson = nullptr;
    QPointer<ManagedObjectContext> m_context;
    QString m_familySearchID;
    QPointer<FamilySearchCoordinator> m_coordinator;
    FamilySearchPersonCompareControllerDelegateProtocol *m_delegate = nullptr;
    MergeGUIDelegate *m_mergeGUIDelegate = nullptr;
    QPointer<QObject> m_windowForErrorSheets;
    std::optional<PersonFamilySearchEntry> m_entry;
    FamilySearchGedcomXDocument m_document;
    QPointer<FamilySearchJob> m_job;
    QPointer<FamilySearchPersonMergeController> m_mergeController;
    bool m_readFailed = false;
    bool m_rejectable = false;
    QList<std::shared_ptr<Section>> m_sections;
    // Changes waiting for their reason, by the number handed to the reason sheet.
    struct WaitingChange
    {
        std::function<void(const QString &)> send;
        std::function<void()> cancelled;
    };
    QHash<int, WaitingChange> m_waitingForReason;
    int m_nextReasonRequest = 0;
    // Places being sent: the conclusion waiting for the place search, then for the user's choice.
    FamilySearchFact m_factWaitingForPlaceSearch;
    QHash<int, FamilySearchFact> m_waitingForPlace;
};

// Who shows the merge's conflicts for the user to decide (the compare view).
class FamilySearchPersonCompareController::MergeGUIDelegate
{
public:
    virtual ~MergeGUIDelegate() = default;
    virtual void presentMergeGUIForMergeController(FamilySearchPersonMergeController *controller,
        const QList<FamilySearchPersonMergeControllerConflict> &conflicts,
        const PersonFamilySearchEntry &survivor, const PersonFamilySearchEntry &duplicate) = 0;
};
using FamilySearchPersonMergeControllerGUIDelegate = FamilySearchPersonCompareController::MergeGUIDelegate;

// Merging a duplicate into a survivor on the service: reads the survivor and the service's analysis,
// hands the conflicts to the GUI delegate, and merges with the user's choices, or not at all.
// It reports its end exactly once (finished).
class FamilySearchPersonMergeController : public QObject, public FamilySearchJobDelegate
{
    Q_OBJECT
public:
    FamilySearchPersonMergeController(FamilySearchCoordinator *coordinator, const QString &survivorID,
        const PersonFamilySearchEntry &duplicate, FamilySearchPersonMergeControllerGUIDelegate *guiDelegate,
        QObject *parent = nullptr);
    ~FamilySearchPersonMergeController() override;

    void start();
    bool isWaitingForDecision() const { return m_waiting; }
    // Asks the reason of the merge before it is sent (the service keeps it with the merge); without
    // one the merge goes without a reason. Given up, the merge is not sent.
    using ReasonAsker =
        std::function<void(std::function<void(const QString &)> send, std::function<void()> cancelled)>;
    void setReasonAsker(ReasonAsker asker) { m_reasonAsker = std::move(asker); }
    // Merges with each conflict's keepDuplicateVersion.
    void continueMergeWithConflicts(const QList<FamilySearchPersonMergeControllerConflict> &conflicts);
    // Gives the merge up: nothing is sent.
    void cancelMerge();

    const PersonFamilySearchEntry &survivorPersonEntry() const { return m_survivor; }
    const PersonFamilySearchEntry &duplicatePersonEntry() const { return m_duplicate; }
    // What the user is shown of a conflicting value.
    QString displayTitleForResourceEntry(const FamilySearchMergeResourceEntry &entry) const;
    QString displaySubtitleForResourceEntry(const FamilySearchMergeResourceEntry &entry) const;
    QImage displayIconForResourceEntry(const FamilySearchMergeResourceEntry &entry) const;
    QColor displayTitlePlatformColorForResourceEntry(const FamilySearchMergeResourceEntry &entry) const;
    QColor displaySubtitlePlatformColorForResourceEntry(const FamilySearchMergeResourceEntry &entry) const;

signals:
    void finished(bool merged, const QString &survivorID, const Message &error);

protected:
    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    const FamilySearchFact *factFor(const FamilySearchMergeResourceEntry &entry) const;
    void finish(bool merged, const Message &error = {});

    QPointer<FamilySearchCoordinator> m_coordinator;
    QString m_survivorID;
    PersonFamilySearchEntry m_survivor;
    PersonFamilySearchEntry m_duplicate;
    FamilySearchPersonMergeControllerGUIDelegate *m_guiDelegate;
    QPointer<FamilySearchJob> m_job;
    QList<FamilySearchMergeResourceEntry> m_duplicateResources;
    ReasonAsker m_reasonAsker;
    bool m_waiting = false;
    bool m_finished = false;
};

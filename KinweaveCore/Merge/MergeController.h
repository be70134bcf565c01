#pragma once

#include "KinweaveCore/CloudKit/ConflictResolutionController.h"
#include "KinweaveCore/Merge/MergeUserQuery.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Message.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

class ConflictResolutionController;
class ConflictResolutionControllerConflict;
class ManagedObject;
class MergeControllerDatabase;
class MergeControllerDelegateProtocol;
class MergeUserQuery;
class Person;
class PersonMatchScorer;

namespace MergeResultKeys {
inline constexpr char entityName[] = "entityName";
inline constexpr char kindName[] = "kindName";
inline constexpr char added[] = "added";
inline constexpr char merged[] = "merged";
inline constexpr char dropped[] = "dropped";
inline constexpr char notAsked[] = "notAsked";
} // namespace MergeResultKeys

// Merges another database package or a GEDCOM file into the open database. It asks its delegate for
// every step (the mode, the file, the GEDCOM media folder, questions and conflicts) and shows its
// progress through it. The other side is opened read-only, or the GEDCOM file imported into a
// temporary database; every record there is matched with the open database first (without changing
// it), the questions and conflicts are answered, and only then is everything brought in, in one
// change: one undo step. Cancelling or failing before that leaves the open database as it was; the
// merge never saves.
class MergeController : public QObject
{
    Q_OBJECT
public:
    enum MergeMode : int { DatabasePackage = 0, GedcomFile = 1 };

    explicit MergeController(QObject *parent = nullptr);
    ~MergeController() override;

    void setDelegate(MergeControllerDelegateProtocol *delegate) { m_delegate = delegate; }
    MergeControllerDelegateProtocol *delegate() const { return m_delegate; }
    // The open database; by default the context of the delegate's package controller.
    void setPrimaryContext(ManagedObjectContext *context) { m_primary = context; }

    void beginMerge();
    void cancelMerge();
    void teardown();

    int mergeMode() const { return m_mode; }
    void delegateDidSelectMergeMode(int mode);
    void delegateDidSelectFileURL(const QString &path);
    // An empty folder skips the media of the GEDCOM file.
    void delegateDidSelectMediaFolderURLForGedcomImport(
        const QString &folder, MergeControllerDatabase *database);
    void delegateDidFinishUserQuery(MergeUserQuery *query, bool hasBeenCanceled);
    void delegateDidHitDone();
    // A conflict the wizard had no page for, resolved with the open values: counted as not asked.
    void noteConflictAnsweredWithoutAsking(ConflictResolutionControllerConflict *conflict);

    // One entry per kind of record: "entityName", "kindName", "added", "merged", "dropped" and
    // "notAsked" (questions no step could ask, answered with their default).
    QList<QVariantMap> mergeResults() const { return m_results; }

    QString objectDescriptionForManagedObject(const ManagedObject *object) const;
    ManagedObject *managedObjectInMainContextForManagedObjectInPrimaryDatabaseID(
        const QString &objectID) const;
    ManagedObject *managedObjectInMainContextForManagedObjectInSecondaryDatabaseID(
        const QString &objectID) const;
    ManagedObjectContext *mainThreadCoreDataPackageManagedObjectContextForPrimaryDatabase() const;
    ManagedObjectContext *secondaryContext() const;
    ConflictResolutionController *conflictResolutionController() const { return m_conflicts; }

    // Where the merge is: for the wizard's tests and the log.
    enum class State {
        Idle,
        AskingMode,
        AskingFile,
        AskingMediaFolder,
        Matching,
        Asking,
        ResolvingConflicts,
        Finished,
        Failed,
        Canceled,
        Closed
    };
    State state() const { return m_state; }
    // How long the matching works before it lets the event loop run (and the user cancel).
    void setSliceMilliseconds(int milliseconds) { m_sliceMilliseconds = milliseconds; }

private:
    struct Item;
    enum class Decision { Undecided, Add, Merge, Drop };
    void fail(const Message &error);
    void importGedcom(MergeControllerDatabase *database);
    void startMatching();
    void scheduleNextSlice();
    void runSlice();
    // False while a question is out.
    bool decide(Item &item);
    bool decidePerson(Item &item);
    bool decideFamily(Item &item);
    bool decideSource(Item &item);
    bool decidePlace(Item &item);
    void reportProgress(const Item &item);
    void ask(std::unique_ptr<MergeUserQuery> query);
    void setDecision(Item &item, Decision decision, ManagedObject *target);
    Person *counterpartOf(const Person *person) const;
    void askNextConflict();
    void applyMerge();
    void countResults();
    void closeSecondary();

    QPointer<ManagedObjectContext> m_primary;
    MergeControllerDelegateProtocol *m_delegate = nullptr;
    State m_state = State::Idle;
    int m_mode = -1;
    std::unique_ptr<MergeControllerDatabase> m_secondary;
    std::unique_ptr<PersonMatchScorer> m_scorer;
    std::vector<Item> m_items;
    QHash<const ManagedObject *, size_t> m_itemIndex;
    QSet<ManagedObject *> m_taken; // existing records an incoming one is merged with
    size_t m_next = 0;
    int m_notAsked = 0;
    QHash<QString, int> m_notAskedByEntity;
    std::unique_ptr<MergeUserQuery> m_query;
    QPointer<ConflictResolutionController> m_conflicts;
    std::vector<size_t> m_conflictItems;
    size_t m_nextConflict = 0;
    QList<QVariantMap> m_results;
    int m_sliceMilliseconds = 30;
    bool m_sliceScheduled = false;
    quint64 m_generation = 0; // a slice scheduled before a cancel finds a newer generation
};

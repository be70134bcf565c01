/*
 * Edits a book's tree of chapters, sections and reports on behalf of a view and keeps that view in
 * step with the tree. An edit first checks that the book may be changed, then works between
 * willChange and didChange, which form one undo step and frame the single notices to the delegate.
 * Changes made elsewhere come in through contextDidChange, which compares the tree with
 * m_knownTree and picks a full reload, reloads of single items or silence. m_changeDepth and
 * m_ownChangesPending keep the controller's own edits from being shown twice. Drags travel as text
 * made of object IDs and come back through itemsFromArchivedData.
 */
#include "KinweaveCore/Books/BookController.h"

#include "KinweaveCore/Books/BookControllerViewDelegateProtocol.h"
#include "KinweaveCore/Books/BookGeneratorClasses.h"
#include "KinweaveCore/Books/BookItemOptions.h"
#include "KinweaveCore/Books/BooksLogging.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectReportGenerator.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectsBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilyBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookFamilySection.h"
#include "KinweaveCore/Model/Entities/Books/BookGenericReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonBasedReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorFamily.h"
#include "KinweaveCore/Model/Entities/Books/BookReportGeneratorPerson.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/ObjectsChange.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Reports/BaseReportGenerator.h"
#include "KinweaveCore/Reports/ReportGeneratorClass.h"

#include <QSet>

#include <functional>
#include <utility>

namespace {
const QString OrderedChildrenKey = QStringLiteral("orderedChildren");

// A null parent, or an object that is neither a book nor an item, gives an empty list, since
// dynamic_cast yields null for both.
QList<BookBaseItem *> childrenOf(ManagedObject *parent)
{
    if (auto *book = dynamic_cast<Book *>(parent))
        return book->orderedChildren();
    if (auto *item = dynamic_cast<BookBaseItem *>(parent))
        return item->orderedChildren();
    return {};
}

// Every item below the parent, depth first.
void collectItems(ManagedObject *parent, QList<BookBaseItem *> &items)
{
    for (BookBaseItem *child : childrenOf(parent)) {
        // A parent is appended before its children, an order
        // collectGenerateErrorInformationsAddWarnings relies on to know of a failing section
        // before it meets the reports inside.
        items.append(child);
        collectItems(child, items);
    }
}

// The walk starts at the parent, so an item that is itself in the set does not count as inside.
// deleteItems needs this, because each item it tests is a member of the set.
bool isInside(const BookBaseItem *item, const QSet<const BookBaseItem *> &ancestors)
{
    for (const BookBaseItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (ancestors.contains(parent))
            return true;
    }
    return false;
}
} // namespace

BookController::BookController(Book *book, ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_book(book)
{
    if (m_book && m_context && m_book->managedObjectContext() != m_context) {
        qCWarning(lcBooks) << "A book controller was given a book of another context";
        m_book = nullptr;
    }
    if (m_context) {
        // This connection is kept apart from m_observation, so a controller whose observation is
        // paused still hears that the context is going and lets go of the book.
        m_contextGone = connect(m_context, &ManagedObjectContext::willBeDestroyed, this, [this] {
            stopObservingContext();
            m_book = nullptr;
        });
    }
    // The tree is recorded before observation starts, so the first notice already has something to
    // be compared with.
    m_knownTree = currentTree();
    startObservingContext();
}

BookController::~BookController()
{
    stopObservingContext();
    disconnect(m_contextGone);
}

// Gives null as soon as the context is missing or the book is no longer alive, so callers have one
// pointer to test instead of three conditions.
Book *BookController::book() const
{
    return m_context && m_book && m_book->isAlive() ? m_book : nullptr;
}

Book *BookController::editableBook() const
{
    // A read-only database refuses every change: the view must not hear of changes that never were.
    return m_context && !m_context->isReadOnly() ? book() : nullptr;
}

ManagedObjectContext *BookController::managedObjectContext() const
{
    return m_context;
}

void BookController::setBookControllerViewDelegate(BookControllerViewDelegateProtocol *delegate)
{
    m_delegate = delegate;
    // The delegate starts from the book as it is now.
    m_knownTree = currentTree();
}

void BookController::expandTopLevelItemsAsNeeded()
{
    Book *current = book();
    if (!current || !m_delegate)
        return;
    QList<BookBaseItem *> chapters;
    for (BookBaseItem *item : current->orderedChildren()) {
        if (!item->isLeafNode() && !item->orderedChildren().isEmpty())
            chapters.append(item);
    }
    if (!chapters.isEmpty())
        m_delegate->expandItems(chapters);
}

void BookController::startObservingContext()
{
    if (!m_context || m_observation)
        return;
    // What changed while the controller looked away is announced now, to the others only: the
    // context tells its changes once per pass, later than the pause itself.
    if (std::exchange(m_observationPaused, false))
        m_context->processPendingChanges();
    // Connecting comes after the flush above; the other way round this controller would receive
    // the held-back changes as well.
    m_observation = connect(m_context, &ManagedObjectContext::objectsDidChange, this,
        [this](const ObjectsChange &change) { contextDidChange(change); });
}

void BookController::stopObservingContext()
{
    // Noted only if a connection existed. The first start, made by the constructor, therefore
    // flushes nothing, while a start after a pause does.
    if (m_observation)
        m_observationPaused = true;
    disconnect(m_observation);
    m_observation = {};
}

void BookController::contextDidChange(const ObjectsChange &change)
{
    // During an operation the delegate is told of each step directly, so a notice that arrives in
    // the middle of one is passed over.
    if (m_changeDepth > 0 || !m_delegate || !m_book)
        return;
    // m_book is still set but book() refuses it, so the book has been deleted. Clearing m_book
    // makes later notices return at the test above.
    if (!book()) {
        // The book itself went: the view closes.
        m_knownTree.clear();
        m_book = nullptr;
        m_delegate->reloadData();
        return;
    }
    bool touchesBooks = change.invalidatedAll;
    QList<BookBaseItem *> updatedItems;
    const auto isBookObject = [](ManagedObject *object) {
        return object->isKindOfEntity(QStringLiteral("BookBaseItem"))
            || object->isKindOfEntity(QStringLiteral("Book"));
    };
    for (ManagedObject *object : change.inserted)
        touchesBooks = touchesBooks || isBookObject(object);
    for (ManagedObject *object : change.deleted)
        touchesBooks = touchesBooks || isBookObject(object);
    for (auto it = change.updated.cbegin(); it != change.updated.cend(); ++it) {
        if (!isBookObject(it.key()))
            continue;
        touchesBooks = true;
        // Items of other books are left out here although they set touchesBooks. An edit in
        // another book thus gets past the next test, finds the same tree and an empty list, and
        // the view hears nothing.
        if (auto *item = dynamic_cast<BookBaseItem *>(it.key());
            item && item->isAlive() && item->containingBook() == m_book)
            updatedItems.append(item);
    }
    if (!touchesBooks)
        return;
    const auto tree = currentTree();
    // Read and cleared in one go, so the flag covers one notice about books and not the next. It
    // is taken before the trees are compared, so that a reload does not leave it standing.
    const bool ownChanges = std::exchange(m_ownChangesPending, false);
    if (tree != m_knownTree) {
        // Undo, a sync or another window changed the tree: the view starts again from the book.
        m_knownTree = tree;
        m_delegate->reloadData();
        return;
    }
    // The notice of the controller's own changes: the view has had them already.
    if (ownChanges)
        return;
    // Many changed items are cheaper to show by one reload.
    if (updatedItems.size() > 50) {
        // Up to 50 changed items are reloaded one by one; the 51st tips it over to the full
        // reload.
        m_delegate->reloadData();
        return;
    }
    for (BookBaseItem *item : std::as_const(updatedItems))
        m_delegate->reloadBookItem(item);
}

// Maps each parent that has children to its children in order. A book with chapters A and B, where
// A holds section S, gives book: [A, B] and A: [S]; B has no entry. Because the lists are ordered,
// swapping A and B makes the tree differ just as an insertion or a deletion does. The pointers in
// m_knownTree may outlive their objects, so they may be compared but not followed.
QHash<ManagedObject *, QList<ManagedObject *>> BookController::currentTree() const
{
    QHash<ManagedObject *, QList<ManagedObject *>> tree;
    Book *current = book();
    if (!current)
        return tree;
    QList<ManagedObject *> pending = {current};
    while (!pending.isEmpty()) {
        ManagedObject *parent = pending.takeLast();
        const QList<BookBaseItem *> children = childrenOf(parent);
        if (children.isEmpty())
            continue;
        QList<ManagedObject *> &entry = tree[parent];
        entry.reserve(children.size());
        for (BookBaseItem *child : children) {
            entry.append(child);
            pending.append(child);
        }
    }
    return tree;
}

void BookController::willChange()
{
    // A nested call only counts. The undo group and the delegate's notices belong to the outermost
    // pair, so operations can be built from others and still be one step to undo.
    if (m_changeDepth > 0) {
        ++m_changeDepth;
        return;
    }
    // A sheet's write still waiting for its notice would otherwise arrive together with this
    // operation's and be taken for it: the view hears of it first, on its own.
    if (m_context)
        m_context->processPendingChanges();
    // Raised only after the flush above. contextDidChange ignores notices while the depth is above
    // zero, so raising it earlier would hide the waiting write from the view.
    ++m_changeDepth;
    // Each operation is one step to undo.
    if (UndoManager *undo = m_context ? m_context->undoManager() : nullptr)
        undo->beginUndoGrouping();
    if (m_delegate)
        m_delegate->bookContentsWillChange();
}

void BookController::didChange()
{
    // Each willChange needs its didChange. Without it the depth stays above zero, the undo group
    // stays open and contextDidChange ignores what follows.
    if (--m_changeDepth > 0)
        return;
    // The tree and the flag must be in place before processPendingChanges below. The depth is zero
    // again by then, so the notice does reach contextDidChange, which finds the tree unchanged,
    // sees the flag and stays silent.
    m_knownTree = currentTree();
    m_ownChangesPending = true;
    if (UndoManager *undo = m_context ? m_context->undoManager() : nullptr)
        undo->endUndoGrouping();
    // The same the other way: this operation's notice goes out now, before anything written
    // after it in the same pass could join it.
    if (m_context)
        m_context->processPendingChanges();
    if (m_delegate)
        m_delegate->bookContentsDidChange();
}

// Changes the model first and tells the delegate second, so the delegate finds the item in place
// when it asks the parent. Must run between willChange and didChange.
void BookController::insertChild(ManagedObject *parent, BookBaseItem *item, int index)
{
    parent->insertIntoMany(OrderedChildrenKey, item, index);
    if (m_delegate)
        m_delegate->insertItemsAtIndexes({index}, parent);
}

void BookController::removeFromParent(BookBaseItem *item)
{
    ManagedObject *parent = item->parent();
    if (!parent)
        return;
    // Looked up before the removal, as the item could not be found afterwards. The item is only
    // unlinked here; callers that want it gone delete it themselves.
    const int index = int(childrenOf(parent).indexOf(item));
    parent->removeFromMany(OrderedChildrenKey, item);
    if (m_delegate && index >= 0)
        m_delegate->removeItemsAtIndexes({index}, parent);
}

// Called after didChange, when the delegate has closed its update and can work with the new row.
// The last argument is false for a chapter; for other items showConfiguration decides.
void BookController::announceAdded(BookBaseItem *item)
{
    if (!m_delegate)
        return;
    const bool isSection = !dynamic_cast<BookChapter *>(item);
    m_delegate->addedNewBookItem(item, true, isSection && item->showConfiguration());
}

BookChapter *BookController::insertChapter(int chapterKind, int index)
{
    Book *current = editableBook();
    if (!current)
        return nullptr;
    willChange();
    auto *chapter = m_context->insertNew<BookChapter>();
    // The kind is set before the chapter joins the book, so the delegate sees a preface or an
    // appendix as such from the start. The index is used as given; callers must pass one that
    // fits.
    chapter->setChapterKind(chapterKind);
    insertChild(current, chapter, index);
    didChange();
    announceAdded(chapter);
    return chapter;
}

BookChapter *BookController::addPrefaceChapter()
{
    Book *current = editableBook();
    // A book takes one preface, so a second request returns null and changes nothing. The appendix
    // below follows the same rule.
    if (!current || current->prefaceChapter())
        return nullptr;
    return insertChapter(BookChapter::PrefaceChapter, 0);
}

BookChapter *BookController::addAppendixChapter()
{
    Book *current = editableBook();
    if (!current || current->appendixChapter())
        return nullptr;
    // The number of children is the position after the last one, which puts the appendix at the
    // end.
    return insertChapter(BookChapter::AppendixChapter, int(current->orderedChildren().size()));
}

BookChapter *BookController::addContentChapterAtIndex(int index)
{
    Book *current = editableBook();
    if (!current)
        return nullptr;
    const QList<BookBaseItem *> children = current->orderedChildren();
    int lowest = 0;
    int highest = int(children.size());
    if (BookChapter *preface = current->prefaceChapter())
        lowest = int(children.indexOf(preface)) + 1;
    if (BookChapter *appendix = current->appendixChapter())
        highest = int(children.indexOf(appendix));
    // Keeps content chapters between preface and appendix. For [preface, A, appendix] the range is
    // 1 to 2, so index 0 becomes 1 and index 9 becomes 2. qMax keeps the upper bound from falling
    // below the lower one, which qBound requires, even if the appendix stood before the preface.
    return insertChapter(BookChapter::ContentChapter, qBound(lowest, index, qMax(lowest, highest)));
}

template<class Section>
Section *BookController::insertSection(BookChapter *chapter, int index, const QString &generatorClass,
    const std::function<void(Section *)> &prepare)
{
    // The chapter must be alive and belong to this controller's book. This is tested before
    // willChange, so a refused call leaves no undo step behind.
    if (!chapter || !chapter->isAlive() || !editableBook() || chapter->containingBook() != m_book)
        return nullptr;
    willChange();
    // Made whole before it joins the chapter, so the view takes it in with what it holds.
    auto *section = m_context->insertNew<Section>();
    if (!generatorClass.isEmpty())
        section->setReportGeneratorClassName(generatorClass);
    if (prepare)
        prepare(section);
    // Comes after prepare, when the section already has its generator class and the entries
    // prepare gave it.
    storeBookDefaultsInNewItem(section);
    // Brings the index into the chapter's range: with three sections, -1 becomes 0 and 7 becomes
    // 3.
    insertChild(chapter, section, qBound(0, index, int(chapter->orderedChildren().size())));
    didChange();
    announceAdded(section);
    return section;
}

BookPersonSection *BookController::addPersonSectionInChapter(BookChapter *chapter, int index)
{
    // A new section is about the start person with the first report, until its sheet says more.
    return insertSection<BookPersonSection>(chapter, index, QString(), [this](BookPersonSection *section) {
        section->setPerson(m_context->startPerson());
        const QStringList reports = BookPersonSection::availablePersonReportGeneratorClasses();
        if (!reports.isEmpty())
            section->updateSectionToContainReportsForClasses({reports.first()});
    });
}

BookFamilySection *BookController::addFamilySectionInChapter(BookChapter *chapter, int index)
{
    // Unlike a person section, which gets the start person, this one is given no family, only the
    // first available report.
    return insertSection<BookFamilySection>(chapter, index, QString(), [](BookFamilySection *section) {
        const QStringList reports = BookFamilySection::availableFamilyReportGeneratorClasses();
        if (!reports.isEmpty())
            section->updateSectionToContainReportsForClasses({reports.first()});
    });
}

BookBaseReportGeneratorSection *BookController::addPersonBasedReportGeneratorSectionInChapter(
    BookChapter *chapter, const QString &reportGeneratorClass, int index)
{
    // The class is checked before insertSection opens a change, so an unknown one gives null with
    // no half-made section to take back.
    if (!BookGeneratorClasses::isReportClassAvailable(reportGeneratorClass))
        return nullptr;
    return insertSection<BookPersonBasedReportGeneratorSection>(
        chapter, index, reportGeneratorClass, [this](BookPersonBasedReportGeneratorSection *section) {
            // Without a start person the section begins with no entries.
            if (Person *start = m_context->startPerson()) {
                auto *entry = m_context->insertNew<BookReportGeneratorPerson>();
                entry->setBaseObject(start);
                // Added directly and not through insertChild: the section is not in the book yet,
                // and the delegate must not hear of children whose parent it does not know.
                section->addToMany(OrderedChildrenKey, entry);
            }
        });
}

BookBaseReportGeneratorSection *BookController::addFamilyBasedReportGeneratorSectionInChapter(
    BookChapter *chapter, const QString &reportGeneratorClass, int index)
{
    if (!BookGeneratorClasses::isReportClassAvailable(reportGeneratorClass))
        return nullptr;
    // The empty function means there is nothing to prepare. The section starts without families
    // until updateObjectBasedReportGeneratorSection fills it.
    return insertSection<BookFamilyBasedReportGeneratorSection>(chapter, index, reportGeneratorClass, {});
}

BookBaseReportGeneratorSection *BookController::addObjectsBasedReportGeneratorSectionInChapter(
    BookChapter *chapter, const QString &reportGeneratorClass, int index)
{
    if (!BookGeneratorClasses::isReportClassAvailable(reportGeneratorClass))
        return nullptr;
    return insertSection<BookBaseObjectsBasedReportGeneratorSection>(
        chapter, index, reportGeneratorClass, {});
}

BookGenericReportGeneratorSection *BookController::addGenericReportGeneratorSectionInChapter(
    BookChapter *chapter, const QString &reportGeneratorClass, int index)
{
    if (!BookGeneratorClasses::isReportClassAvailable(reportGeneratorClass))
        return nullptr;
    return insertSection<BookGenericReportGeneratorSection>(
        chapter, index, reportGeneratorClass, [&](BookGenericReportGeneratorSection *section) {
            // The type is derived from the same class name the section was just given, so the two
            // agree. The lambda may hold that name by reference because insertSection runs it
            // before returning.
            section->setType(
                BookGenericReportGeneratorSection::typeForReportGeneratorClass(reportGeneratorClass));
        });
}

BookDiagramReportGeneratorSection *BookController::addDiagramReportGeneratorSectionInChapter(
    BookChapter *chapter, const QString &diagramGeneratorClass, int index)
{
    if (!BookGeneratorClasses::isDiagramClassAvailable(diagramGeneratorClass))
        return nullptr;
    // A chart of a person starts on the person the chapter is about: the first person section's,
    // else the person of a chart already there.
    Person *chapterPerson = nullptr;
    // The chapter is tested here because its children are read before insertSection makes its own
    // check. A chart that needs no person skips the search.
    if (chapter && BookDiagramReportGeneratorSection::diagramClassNeedsPerson(diagramGeneratorClass)) {
        for (BookBaseItem *item : chapter->orderedChildren()) {
            if (auto *section = dynamic_cast<BookPersonSection *>(item))
                chapterPerson = section->person();
            else if (auto *chart = dynamic_cast<BookDiagramReportGeneratorSection *>(item))
                chapterPerson = dynamic_cast<Person *>(
                    chart->diagramBaseObjectForType(BookDiagramReportGeneratorSection::PersonBaseObjectType));
            // The children are tried in order and the first that yields a person ends the search.
            // A section or chart without one lets it go on.
            if (chapterPerson)
                break;
        }
    }
    return insertSection<BookDiagramReportGeneratorSection>(
        chapter, index, diagramGeneratorClass, [chapterPerson](BookDiagramReportGeneratorSection *section) {
            if (chapterPerson)
                section->setDiagramBaseObjectWithBaseObject(
                    chapterPerson, BookDiagramReportGeneratorSection::PersonBaseObjectType);
        });
}

void BookController::deleteItems(const QList<BookBaseItem *> &items)
{
    Book *current = editableBook();
    if (!current)
        return;
    // Null, deleted and foreign items are dropped here, so the loop below follows parents only
    // from items known to be alive.
    QSet<const BookBaseItem *> chosen;
    for (BookBaseItem *item : items) {
        if (item && item->isAlive() && item->containingBook() == current)
            chosen.insert(item);
    }
    // An item inside another one that goes goes with it.
    QList<BookBaseItem *> deleting;
    // With chapter A, its section S and a section T of another chapter chosen, only A and T are
    // deleted. Deleting S as well would touch an item that went with A. An item listed twice is
    // taken once.
    for (BookBaseItem *item : items) {
        if (chosen.contains(item) && !isInside(item, chosen) && !deleting.contains(item))
            deleting.append(item);
    }
    if (deleting.isEmpty())
        return;
    willChange();
    for (BookBaseItem *item : std::as_const(deleting)) {
        // Unlinked before it is deleted, so the delegate is given the index while the item still
        // exists.
        removeFromParent(item);
        m_context->deleteObject(item);
    }
    didChange();
}

void BookController::resetItem(BookBaseItem *item)
{
    // An item without edits returns here, so resetting it adds no empty step to the undo history.
    if (!item || !item->isAlive() || !item->isEdited() || item->containingBook() != editableBook())
        return;
    willChange();
    item->setEditedReportElementsData(QByteArray());
    // The delegate is told directly, because contextDidChange stays silent about the controller's
    // own changes.
    if (m_delegate)
        m_delegate->reloadBookItem(item);
    didChange();
}

void BookController::saveEditedSection(BookBaseItem *section, const ReportElementList &elements)
{
    if (!section || !section->isAlive() || section->containingBook() != editableBook())
        return;
    willChange();
    section->setEditedReportElements(elements);
    if (m_delegate)
        m_delegate->reloadBookItem(section);
    didChange();
}

void BookController::switchAllItemsToTextualStyle(bool textual)
{
    // Only where the report offers both styles.
    setOptionOfEveryItem(QString::fromLatin1(ReportGeneratorKeys::UseTextualStyleOption), textual,
        [](BaseReportGenerator *generator) {
            // The predicate gets a generator object, while the supported styles are known to its
            // class, which is found by the object's runtime class name. A report with just one
            // style, or of a class that is not found, keeps its option.
            const auto generatorClass =
                ReportGeneratorClass::generatorClassNamed(generator->metaObject()->className());
            return generatorClass && generatorClass->supportsTextualStyle()
                && generatorClass->supportsGraphicalStyle();
        });
}

void BookController::switchAllItemsToIncludeCitations(bool include)
{
    setOptionOfEveryItem(QString::fromLatin1(BookItemOptions::IncludeCitationsOption), include,
        [](BaseReportGenerator *) { return true; });
}

void BookController::setOptionOfEveryItem(
    const QString &key, const QVariant &value, const std::function<bool(BaseReportGenerator *)> &applies)
{
    Book *current = editableBook();
    if (!current)
        return;
    QList<BookBaseItem *> items;
    collectItems(current, items);
    willChange();
    for (BookBaseItem *item : std::as_const(items)) {
        // Items without a generator of their own are passed over, so the predicate is never called
        // with null. All options change within one undo step.
        BaseReportGenerator *generator = item->ownReportGenerator();
        if (generator && applies(generator))
            item->setGeneratorOptionValue(value, key);
    }
    if (m_delegate)
        m_delegate->redrawAllRowViews();
    didChange();
}

void BookController::updateObjectBasedReportGeneratorSection(
    BookBaseReportGeneratorSection *section, const QList<BaseObject *> &objects)
{
    if (!section || !section->isAlive() || !editableBook() || section->containingBook() != m_book)
        return;
    // This kind of section replaces its objects itself; the person and family sections below are
    // matched entry by entry, which keeps the entries that stay.
    if (auto *objectsSection = dynamic_cast<BookBaseObjectsBasedReportGeneratorSection *>(section)) {
        willChange();
        objectsSection->replaceCurrentBaseObjectsWithBaseObjects(objects);
        if (m_delegate)
            m_delegate->reloadBookItem(section);
        didChange();
        return;
    }
    const bool persons = dynamic_cast<BookPersonBasedReportGeneratorSection *>(section);
    const bool families = dynamic_cast<BookFamilyBasedReportGeneratorSection *>(section);
    if (!persons && !families)
        return;
    // The keys are the objects' addresses, wrapped so that matchChildren can compare them like any
    // other value. Null, deleted, unfitting and repeated objects are left out: [P1, P2, P1, null]
    // becomes [P1, P2].
    QVariantList wanted;
    for (BaseObject *object : objects) {
        const bool fits =
            persons ? bool(dynamic_cast<Person *>(object)) : bool(dynamic_cast<Family *>(object));
        const QVariant key = QVariant::fromValue(quintptr(object));
        if (object && object->isAlive() && fits && !wanted.contains(key))
            wanted.append(key);
    }
    matchChildren(
        section, wanted,
        [](BookBaseItem *child) {
            auto *entry = dynamic_cast<BookBaseObjectReportGenerator *>(child);
            // A child of another kind gives an invalid key, and an entry without an object gives
            // zero. Neither can be in the wanted list, so matchChildren removes such children.
            return entry ? QVariant::fromValue(quintptr(entry->baseObject())) : QVariant();
        },
        [&](const QVariant &key) -> BookBaseItem * {
            BookBaseObjectReportGenerator *entry = persons
                ? static_cast<BookBaseObjectReportGenerator *>(
                    m_context->insertNew<BookReportGeneratorPerson>())
                : static_cast<BookBaseObjectReportGenerator *>(
                    m_context->insertNew<BookReportGeneratorFamily>());
            // The address goes back to a pointer. This holds because the wanted keys were taken
            // from live objects earlier in this same call.
            entry->setBaseObject(reinterpret_cast<BaseObject *>(key.value<quintptr>()));
            return entry;
        });
}

void BookController::updateBaseObjectSection(
    BookBaseObjectSection *section, const QStringList &reportGeneratorClasses)
{
    if (!section || !section->isAlive() || !editableBook() || section->containingBook() != m_book)
        return;
    QVariantList wanted;
    for (const QString &className : reportGeneratorClasses) {
        // Repeated class names are dropped, as matchChildren expects each key once. The order of
        // first appearance becomes the order of the reports.
        if (!wanted.contains(className))
            wanted.append(className);
    }
    matchChildren(
        section, wanted,
        [](BookBaseItem *child) {
            auto *report = dynamic_cast<BookBaseObjectReportGenerator *>(child);
            return report ? QVariant(report->reportGeneratorClass()) : QVariant();
        },
        [&](const QVariant &key) -> BookBaseItem * {
            auto *report = m_context->insertNew<BookBaseObjectReportGenerator>();
            report->setReportGeneratorClassName(key.toString());
            return report;
        });
}

// Brings a parent's children into the order of the wanted keys while reusing those that fit, so
// kept reports retain their options and edits. For children [A, B, C] and wanted [C, A, D], B is
// deleted, C moves from 1 to 0, A already stands at 1, and D is made and inserted at 2. keyOf
// names a child's key and make builds the child for a missing one.
void BookController::matchChildren(BookBaseItem *parent, const QVariantList &wanted,
    const std::function<QVariant(BookBaseItem *)> &keyOf,
    const std::function<BookBaseItem *(const QVariant &)> &make)
{
    willChange();
    // Children no longer wanted go; those kept move into place; the missing ones come in.
    for (BookBaseItem *child : parent->orderedChildren()) {
        if (!wanted.contains(keyOf(child))) {
            removeFromParent(child);
            m_context->deleteObject(child);
        }
    }
    for (int i = 0; i < wanted.size(); ++i) {
        // Read anew in each round, since the round before may have moved or inserted a child.
        const QList<BookBaseItem *> children = parent->orderedChildren();
        int at = -1;
        // The places before i are settled already, so the search starts at i and a match can only
        // lie there or further on.
        for (int j = i; j < children.size(); ++j) {
            if (keyOf(children[j]) == wanted[i]) {
                at = j;
                break;
            }
        }
        if (at == i)
            continue;
        if (at > i) {
            BookBaseItem *child = children[at];
            // Done on the parent directly, so the delegate hears of one move and not of a removal
            // and an insertion. As i is smaller than at, taking the child out does not shift the
            // target.
            parent->removeFromMany(OrderedChildrenKey, child);
            parent->insertIntoMany(OrderedChildrenKey, child, i);
            if (m_delegate)
                m_delegate->moveItemAtIndex(at, parent, i, parent);
            continue;
        }
        insertChild(parent, make(wanted[i]), i);
    }
    if (m_delegate)
        m_delegate->reloadBookItem(parent);
    didChange();
}

// The empty string stands for no common type: the list is empty, holds a null item or mixes types.
QString BookController::commonTypeForItems(const QList<BookBaseItem *> &items)
{
    QString common;
    for (const BookBaseItem *item : items) {
        if (!item)
            return QString();
        const QString type = item->type();
        if (common.isEmpty())
            common = type;
        else if (type != common)
            return QString();
    }
    return common;
}

bool BookController::itemsCanBeDragged(const QList<BookBaseItem *> &items)
{
    if (items.isEmpty())
        return false;
    const Book *book = nullptr;
    for (const BookBaseItem *item : items) {
        if (!item || !item->isAlive())
            return false;
        const Book *containing = item->containingBook();
        // The first item only needs to be in a book; each later one must be in that same book.
        // archivedDataFromItems counts on this when it writes a single book ID for all items.
        if (!containing || (book && containing != book))
            return false;
        book = containing;
        // The preface and the appendix keep their places.
        if (const auto *chapter = dynamic_cast<const BookChapter *>(item);
            chapter && chapter->chapterKind() != BookChapter::ContentChapter)
            return false;
    }
    return true;
}

QByteArray BookController::archivedDataFromItems(const QList<BookBaseItem *> &items)
{
    if (!itemsCanBeDragged(items))
        return QByteArray();
    // The first line is the book's ID, followed by one line per item, so two items make three
    // lines. itemsCanBeDragged has refused an empty list and items without a book, which is why
    // the first item can be used unchecked.
    QStringList lines = {items.first()->containingBook()->objectIDString()};
    for (const BookBaseItem *item : items)
        lines.append(item->objectIDString());
    return lines.join(QLatin1Char('\n')).toUtf8();
}

QList<BookBaseItem *> BookController::itemsFromArchivedData(const QByteArray &data) const
{
    Book *current = book();
    // A drag's data is outside input: bounded, and every line must name an item of this book.
    if (!current || data.isEmpty() || data.size() > 4 * 1024 * 1024)
        return {};
    const QStringList lines = QString::fromUtf8(data).split(QLatin1Char('\n'));
    // Two lines are the least that can name a book and an item. Another book's ID refuses the data
    // before an object is looked up.
    if (lines.size() < 2 || lines.first() != current->objectIDString())
        return {};
    QList<BookBaseItem *> items;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        auto *item = dynamic_cast<BookBaseItem *>(m_context->objectForID(lines[i]));
        // One bad or repeated line rejects the whole drag, so a drop never carries out only part
        // of what was dragged.
        if (!item || !item->isAlive() || item->containingBook() != current || items.contains(item))
            return {};
        items.append(item);
    }
    return items;
}

bool BookController::addItems(
    const QList<BookBaseItem *> &items, ManagedObject *parent, int index, bool makeCopy)
{
    Book *current = editableBook();
    if (!current || !parent || items.isEmpty())
        return false;
    const auto *parentItem = dynamic_cast<BookBaseItem *>(parent);
    // A drop onto the parent itself puts the items at its end.
    if (index < 0)
        index = int(childrenOf(parent).size());
    if (parent == current) {
        // The book and an item are asked separately because parentItem is null when the target is
        // the book itself.
        if (!current->isValidDropTargetForItems(items, index))
            return false;
    } else if (!parentItem || !parentItem->isAlive() || parentItem->containingBook() != current
        || !parentItem->isValidDropTargetForItems(items, index)) {
        return false;
    }
    for (BookBaseItem *item : items) {
        // All items are checked before willChange, so a refusal leaves the tree as it was.
        if (!item || !item->isAlive() || item->containingBook() != current)
            return false;
        // Never into itself or below itself.
        for (const BookBaseItem *up = parentItem; up; up = up->parentItem()) {
            // The walk begins with the target itself, so this catches a drop of an item onto
            // itself as well as into its own contents. With the book as the target there is
            // nothing to walk.
            if (up == item)
                return false;
        }
    }
    willChange();
    int target = index;
    for (BookBaseItem *item : items) {
        if (makeCopy) {
            // The original stays where it is. If no copy is made, target does not advance, so the
            // next item takes that place.
            if (BookBaseItem *copy = item->createCopyInTargetContext(m_context, {}))
                insertChild(parent, copy, target++);
            continue;
        }
        ManagedObject *oldParent = item->parent();
        const int from = int(childrenOf(oldParent).indexOf(item));
        // Taking out an item that stands before the target shifts the rest down by one. Moving A
        // and B to 3 in [A, B, C]: A goes in at 2, giving [B, C, A]; B, now at 0, also goes in at
        // 2, giving [C, A, B].
        if (oldParent == parent && from < target)
            --target;
        oldParent->removeFromMany(OrderedChildrenKey, item);
        parent->insertIntoMany(OrderedChildrenKey, item, target);
        // An item that lands where it was is not announced, as the view has nothing to move.
        if (m_delegate && (oldParent != parent || from != target))
            m_delegate->moveItemAtIndex(from, oldParent, target, parent);
        ++target;
    }
    didChange();
    return true;
}

QList<BookGenerateErrorInformation> BookController::collectGenerateErrorInformationsAddWarnings(
    bool addWarnings) const
{
    QList<BookGenerateErrorInformation> found;
    Book *current = book();
    if (!current)
        return found;
    QList<BookBaseItem *> items;
    collectItems(current, items);
    // The reports inside a section that fails fail with it: the section alone tells.
    QSet<const BookBaseItem *> failing;
    for (BookBaseItem *item : std::as_const(items)) {
        BookGenerateErrorInformation information;
        // isInside comes first, so items below a failing one are not even tested. A failing
        // section with two failing reports gives one entry, and a failing chapter speaks for
        // everything in it.
        if (isInside(item, failing) || !generateErrorOfItem(item, addWarnings, &information))
            continue;
        failing.insert(item);
        found.append(information);
    }
    return found;
}

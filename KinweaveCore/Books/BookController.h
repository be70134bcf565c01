#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"
#include "KinweaveCore/Support/Message.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class BaseObject;
class BaseReportGenerator;
class Book;
class BookBaseItem;
class BookBaseObjectSection;
class BookBaseObjectsBasedReportGeneratorSection;
class BookChapter;
class BookControllerViewDelegateProtocol;
class BookDiagramReportGeneratorSection;
class BookFamilySection;
class BookGenericReportGeneratorSection;
class BookPersonSection;
class BookBaseReportGeneratorSection;
class ManagedObject;
class ManagedObjectContext;
class ReportContainer;
struct ObjectsChange;

// One item that cannot be made as it stands, for the book's error check.
struct BookGenerateErrorInformation
{
    BookBaseItem *bookBaseItem = nullptr;
    Message error; // why: the item's first warning, else what its generator said
    int resolveAction = 0;
};

// Edits one book: adds, deletes, moves and resets its items and tells its view delegate of every
// change of the tree, in the order BookControllerViewDelegateProtocol describes. The view never
// changes the book itself.
//
// Where new items go:
// - the preface is always the first top-level item and the appendix the last; a book has at most one
//   of each; content chapters go between them whatever index is asked;
// - a section goes into a chapter, at the index asked (clamped to the chapter's children);
// - a drop moves items only where the parent's isValidDropTargetForItems accepts them.
//
// In a read-only database nothing changes and nothing is announced.
//
// It also follows the book's context: a change of the tree that did not come through the controller
// (undo, a sheet, a sync) and the book's deletion reach the delegate as reloadData.
class BookController : public QObject
{
    Q_OBJECT
public:
    BookController(Book *book, ManagedObjectContext *context, QObject *parent = nullptr);
    ~BookController() override;

    Book *book() const;
    ManagedObjectContext *managedObjectContext() const;

    BookControllerViewDelegateProtocol *bookControllerViewDelegate() const { return m_delegate; }
    // Not owned; clear it before the delegate goes.
    void setBookControllerViewDelegate(BookControllerViewDelegateProtocol *delegate);

    // Expands every chapter that has content.
    void expandTopLevelItemsAsNeeded();
    void startObservingContext();
    void stopObservingContext();

    // Adding. Each answers the new item (none when it cannot be added: no chapter, a second preface,
    // a generator class nobody registered) and announces it as added, selected, and to configure
    // when the item needs it.
    BookChapter *addPrefaceChapter();
    BookChapter *addAppendixChapter();
    BookChapter *addContentChapterAtIndex(int index);
    BookPersonSection *addPersonSectionInChapter(BookChapter *chapter, int index);
    BookFamilySection *addFamilySectionInChapter(BookChapter *chapter, int index);
    BookBaseReportGeneratorSection *addPersonBasedReportGeneratorSectionInChapter(
        BookChapter *chapter, const QString &reportGeneratorClass, int index);
    BookBaseReportGeneratorSection *addFamilyBasedReportGeneratorSectionInChapter(
        BookChapter *chapter, const QString &reportGeneratorClass, int index);
    BookBaseReportGeneratorSection *addObjectsBasedReportGeneratorSectionInChapter(
        BookChapter *chapter, const QString &reportGeneratorClass, int index);
    BookGenericReportGeneratorSection *addGenericReportGeneratorSectionInChapter(
        BookChapter *chapter, const QString &reportGeneratorClass, int index);
    BookDiagramReportGeneratorSection *addDiagramReportGeneratorSectionInChapter(
        BookChapter *chapter, const QString &diagramGeneratorClass, int index);

    // Editing.
    // Deletes the items (an item inside another one deleted with it goes with it).
    void deleteItems(const QList<BookBaseItem *> &items);
    // Drops the item's hand edits: its report is generated again.
    void resetItem(BookBaseItem *item);
    // Keeps hand-edited elements as the item's report instead of a generation.
    void saveEditedSection(BookBaseItem *section, const ReportElementList &elements);
    void switchAllItemsToTextualStyle(bool textual);
    void switchAllItemsToIncludeCitations(bool include);
    // The covered persons or families of an object-based report section become these, in order.
    void updateObjectBasedReportGeneratorSection(
        BookBaseReportGeneratorSection *section, const QList<BaseObject *> &objects);
    // The reports of a person or family section become one per class, in this order; reports kept
    // keep their options.
    void updateBaseObjectSection(BookBaseObjectSection *section, const QStringList &reportGeneratorClasses);

    // The configuration sheets' changes (BookController_Sheets.cpp).
    // A change a sheet makes to an item itself (its name, its subject, the objects or reports it
    // holds), told to the view as one change and undone as one step: the item is reloaded, and when
    // the change touched the tree the whole outline is.
    void updateItemFromConfigurationSheet(BookBaseItem *item, const std::function<void()> &change);

    // Drag and drop. The data is the book's object ID string and the items' object ID strings, one
    // a line, nothing else: items of another book or database read back as none.
    // The type all the items share; empty when they differ or there are none.
    static QString commonTypeForItems(const QList<BookBaseItem *> &items);
    // Chapters, sections and the entries of person-based and family-based report sections can be
    // dragged; the reports inside a person or family section only within it.
    static bool itemsCanBeDragged(const QList<BookBaseItem *> &items);
    static QByteArray archivedDataFromItems(const QList<BookBaseItem *> &items);
    QList<BookBaseItem *> itemsFromArchivedData(const QByteArray &data) const;
    // Moves (or, with makeCopy, copies) the items into parent (the book for the top level) at index,
    // an index among parent's children before the move (-1: at its end). False when the parent
    // refuses them.
    bool addItems(const QList<BookBaseItem *> &items, ManagedObject *parent, int index, bool makeCopy);

    // Checks: every item that cannot be made, with its warning or its generator's error (a failing
    // section alone, not the reports inside it that fail with it); warnings (problems that do not
    // stop the book) only when asked.
    QList<BookGenerateErrorInformation> collectGenerateErrorInformationsAddWarnings(bool addWarnings) const;

    // Publishing the whole book (BookController_Publishing.cpp).
    // The report containers of the book, in reading order, for its PDF file and its printing: one
    // per section, made for the whole book (the chapter's heading with its first section only).
    // Sections that cannot be made are left out, and so are empty chapters. Empty without a book.
    QList<std::shared_ptr<ReportContainer>> currentBookReportContainers() const;
    // Whether the item stops the book (or, with addWarnings, only warns), and why.
    static bool generateErrorOfItem(
        BookBaseItem *item, bool addWarnings, BookGenerateErrorInformation *information);

    // MARK: book and page settings
    // Whether a colour counts as black or white: red + green + blue within 1/255 of 0 or of 3, so that
    // a colour converted from another colour space still counts.
    static bool colorIsBlackOrWhite(const QColor &color);
    // Where the highlight colour of a book template comes from (for no chapter in particular): the
    // lookup when one is set, else the template of that class; invalid for an unknown template.
    using TemplateHighlightColorLookup = std::function<QColor(const QString &templateClassName)>;
    static void setTemplateHighlightColorLookup(TemplateHighlightColorLookup lookup);
    static QColor templateHighlightColorForBook(const Book *book);
    QColor templateHighlightColor() const { return templateHighlightColorForBook(book()); }
    // The renderer style of the page background (0 to 4), after the text colours that the style
    // draws on its own ground turn grey: all four for style 0; for styles 1 and 3 when the template's
    // colour is black or white; for style 4 then only the page number's. The section number colour
    // never changes. Answers whether a colour changed.
    bool setPageBackgroundRendererStyle(int style);
    // A new item (and what it holds) keeps the book's present defaults for textual style and
    // citations as its own options, so that a later change of the defaults changes no existing item.
    void storeBookDefaultsInNewItem(BookBaseItem *item) const;

private:
    // The book while it can be changed.
    Book *editableBook() const;
    void contextDidChange(const ObjectsChange &change);
    void willChange();
    void didChange();
    void announceAdded(BookBaseItem *item);
    BookChapter *insertChapter(int chapterKind, int index);
    template<class Section>
    Section *insertSection(BookChapter *chapter, int index, const QString &generatorClass,
        const std::function<void(Section *)> &prepare);
    void insertChild(ManagedObject *parent, BookBaseItem *item, int index);
    void removeFromParent(BookBaseItem *item);
    // Sets an option of every item whose own generator it applies to.
    void setOptionOfEveryItem(
        const QString &key, const QVariant &value, const std::function<bool(BaseReportGenerator *)> &applies);
    // The parent's children become one per wanted key, in order, each change told to the view.
    void matchChildren(BookBaseItem *parent, const QVariantList &wanted,
        const std::function<QVariant(BookBaseItem *)> &keyOf,
        const std::function<BookBaseItem *(const QVariant &)> &make);
    // The tree as the delegate knows it: each parent's children.
    QHash<ManagedObject *, QList<ManagedObject *>> currentTree() const;

    QPointer<ManagedObjectContext> m_context;
    Book *m_book = nullptr;
    BookControllerViewDelegateProtocol *m_delegate = nullptr;
    QMetaObject::Connection m_observation;
    QMetaObject::Connection m_contextGone;
    QHash<ManagedObject *, QList<ManagedObject *>> m_knownTree;
    int m_changeDepth = 0;
    bool m_ownChangesPending = false;
    bool m_observationPaused = false;
};

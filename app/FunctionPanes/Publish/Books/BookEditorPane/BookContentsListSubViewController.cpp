/*
 * Connects the outline of a book with its BookController. User actions (adding, deleting, saving a
 * section) go to the controller; the controller's reports come back through the insert, move,
 * remove and reload methods, which pass them to the outline model and then bring row views,
 * selection and preview up to date. The row views are kept in m_views, one per item, made when
 * first needed and dropped before their rows go. m_changeDepth counts open change brackets, and
 * while it is above 0 an empty selection is tolerated.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"

#include "app/Controls/DeleteQuestion.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListBaseItemView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookPreviewViewSubViewController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/PathPaneContainerController.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseItem.h"
#include "KinweaveCore/Model/Entities/Books/BookChapter.h"

#include "platform/ClassRegistry.h"
#include "platform/Deferred.h"
#include "platform/Localization.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QVBoxLayout>

KW_REGISTER_SUBVIEW_CONTROLLER(BookContentsListSubViewController)

namespace {
namespace K = BookEditorKeys;
constexpr char configureCallName[] = "delayedConfigureItem";
} // namespace

BookContentsListSubViewController::BookContentsListSubViewController(
    FunctionPaneContainerView *functionPaneContainerView)
    : BaseFunctionPaneContainerSubViewController(functionPaneContainerView)
{
}

BookContentsListSubViewController::~BookContentsListSubViewController()
{
    // A teardown() called earlier is repeated here, so its steps have to bear a second run.
    teardown();
}

BookEditorPane *BookContentsListSubViewController::bookEditorPane() const
{
    // Null when the pane is missing or of another class. bookController() and book() pass that
    // null on, so their callers test the result each time.
    return qobject_cast<BookEditorPane *>(functionPane());
}

BookController *BookContentsListSubViewController::bookController() const
{
    BookEditorPane *pane = bookEditorPane();
    return pane ? pane->bookController() : nullptr;
}

Book *BookContentsListSubViewController::book() const
{
    BookController *controller = bookController();
    return controller ? controller->book() : nullptr;
}

// Builds the outline and its model under one content widget. The content owns the outline and the
// outline owns the model, so they go together.
bool BookContentsListSubViewController::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("BookContentsList"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_outlineView = new BookContentsListOutlineView(this, content);
    m_model = new BookContentsListOutlineModel(m_outlineView);
    m_model->setBook(book(), bookController());
    // setModel() creates the selection model, so the connection to selectionChanged has to come
    // after it.
    m_outlineView->setModel(m_model);
    m_outlineView->setKeyboardDelegate(this);
    layout->addWidget(m_outlineView);
    connect(m_outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { outlineViewSelectionDidChange(); });
    connect(m_outlineView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { doubleAction(index); });
    // The views of rows that go are dropped with them.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &parent, int first, int last) {
            forgetViewsOfRemovedRows(parent, first, last);
        });
    // Like the removal above, this is handled before the change, while the rows still exist.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { forgetAllViews(); });
    // Expanding and collapsing redraw the row, whose separator depends on it.
    connect(m_outlineView, &QTreeView::expanded, m_outlineView->viewport(), qOverload<>(&QWidget::update));
    connect(m_outlineView, &QTreeView::collapsed, m_outlineView->viewport(), qOverload<>(&QWidget::update));
    setContentView(content);
    return true;
}

void BookContentsListSubViewController::teardown()
{
    // Drops a configuration call still waiting from addedNewBookItem().
    Deferred::cancelAll(this);
    if (m_deleteQuestion)
        m_deleteQuestion->close();
    forgetAllViews();
    // The outline holds its keyboard delegate as a plain pointer and belongs to the content
    // widget, so it must not keep pointing at this object.
    if (m_outlineView)
        m_outlineView->setKeyboardDelegate(nullptr);
    BaseFunctionPaneContainerSubViewController::teardown();
}

// MARK: views of the rows

BookContentsListBaseItemView *BookContentsListSubViewController::existingViewForBookItem(
    BookBaseItem *item) const
{
    return m_views.value(item);
}

// The single place where row views are made. An item without a row gets none, so m_views does not
// gather views that no row removal would drop.
BookContentsListBaseItemView *BookContentsListSubViewController::viewForBookItem(BookBaseItem *item)
{
    if (!item || !m_model || !m_model->indexForItem(item).isValid())
        return nullptr;
    if (BookContentsListBaseItemView *view = m_views.value(item))
        return view;
    BookContentsListBaseItemView *view = BookContentsListBaseItemView::itemViewForItem(item, this);
    if (!view)
        return nullptr;
    view->setParent(this);
    connect(view, &BookContentsListBaseItemView::needsDisplay, this,
        [this](BookContentsListBaseItemView *changed) { redisplayItem(changed->bookItem()); });
    // Entered before setBookItem(), so that a lookup made while the view fills itself finds this
    // view and does not make a second one.
    m_views.insert(item, view);
    view->setBookItem(item);
    return view;
}

void BookContentsListSubViewController::forgetViewsOfRemovedRows(
    const QModelIndex &parent, int first, int last)
{
    // The rows below each removed row go with it.
    QList<QModelIndex> pending;
    for (int row = first; row <= last; ++row)
        pending << m_model->index(row, 0, parent);
    // Works through a stack instead of recursing: each row taken adds its children. A row that was
    // never shown has no view, and take() then gives null.
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.takeLast();
        if (BookContentsListBaseItemView *view = m_views.take(m_model->itemForIndex(index)))
            view->deleteLater();
        // Only rows the model already knows: reading further would load them.
        const int count = m_outlineView && m_outlineView->isExpanded(index) ? m_model->rowCount(index) : 0;
        for (int row = 0; row < count; ++row)
            pending << m_model->index(row, 0, index);
    }
}

void BookContentsListSubViewController::forgetAllViews()
{
    // deleteLater() lets a view finish its own handler when the reload was started from there.
    for (BookContentsListBaseItemView *view : std::as_const(m_views))
        view->deleteLater();
    m_views.clear();
}

void BookContentsListSubViewController::redisplayItem(BookBaseItem *item)
{
    if (!m_outlineView || !m_model)
        return;
    const QModelIndex index = m_model->indexForItem(item);
    // The whole row is repainted, the triangle's area included; an item without a row needs no
    // repaint.
    if (index.isValid())
        m_outlineView->viewport()->update(m_outlineView->rowRect(index));
}

// MARK: selection

BookBaseItem *BookContentsListSubViewController::selectedBookItem() const
{
    if (!m_outlineView || !m_model)
        return nullptr;
    // The row selected last.
    const QModelIndex current = m_outlineView->selectionModel()->currentIndex();
    // The current row need not be selected: a click with the modifier key can take it out of the
    // selection and leave it current. Then the last of the rows still selected is used.
    if (current.isValid() && m_outlineView->selectionModel()->isSelected(current))
        return m_model->itemForIndex(current);
    const QModelIndexList rows = m_outlineView->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->itemForIndex(rows.last());
}

QList<BookBaseItem *> BookContentsListSubViewController::selectedBookItems() const
{
    QList<BookBaseItem *> items;
    if (!m_outlineView || !m_model)
        return items;
    QModelIndexList rows = m_outlineView->selectionModel()->selectedRows();
    // selectedRows() does not follow the screen, so the rows are sorted by their top edge. If the
    // fifth row was picked before the second, the list still begins with the second.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) {
        return m_outlineView->visualRect(a).top() < m_outlineView->visualRect(b).top();
    });
    for (const QModelIndex &row : std::as_const(rows))
        items << m_model->itemForIndex(row);
    return items;
}

BookChapter *BookContentsListSubViewController::selectedBookChapter() const
{
    return dynamic_cast<BookChapter *>(selectedBookItem());
}

void BookContentsListSubViewController::outlineViewSelectionDidChange()
{
    if (!m_outlineView || !m_model)
        return;
    // The outline never stays without a selection while it has rows.
    if (!m_outlineView->selectionModel()->hasSelection() && m_model->rowCount() > 0 && m_changeDepth == 0) {
        // Selecting a row sends selectionChanged, which enters this method again with a selection;
        // that inner call updates the preview, so this one stops.
        ensureSelection();
        return;
    }
    QModelIndexList rows = m_outlineView->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) {
        return m_outlineView->visualRect(a).top() < m_outlineView->visualRect(b).top();
    });
    // With several rows selected the preview shows the topmost one, which can differ from
    // selectedBookItem(). With no rows at all it gets null.
    BookBaseItem *first = rows.isEmpty() ? nullptr : m_model->itemForIndex(rows.first());
    if (BookEditorPane *pane = bookEditorPane()) {
        if (BookPreviewViewSubViewController *preview = pane->bookPreviewViewSubViewController())
            preview->setBookItem(first);
    }
    if (first)
        rememberSelectedItem(first);
}

// Does nothing while something is selected or the outline is empty. It prefers the current row,
// which Qt moves to a neighbour when rows are removed, so the selection stays near the place of a
// deletion; otherwise it takes the first row.
void BookContentsListSubViewController::ensureSelection()
{
    if (!m_outlineView || !m_model || m_outlineView->selectionModel()->hasSelection()
        || m_model->rowCount() == 0)
        return;
    QModelIndex current = m_outlineView->selectionModel()->currentIndex();
    if (!current.isValid())
        current = m_model->index(0, 0);
    m_outlineView->selectionModel()->setCurrentIndex(
        current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void BookContentsListSubViewController::rememberSelectedItem(BookBaseItem *item)
{
    Book *book = this->book();
    BookEditorPane *pane = bookEditorPane();
    if (!book || !pane || !item)
        return;
    // Stored under the book's ID, so each book has its own remembered item and a later selection
    // replaces the earlier one.
    pane->functionPaneDescription().setLocalFunctionPaneAttribute(
        book->objectIDString(), item->objectIDString());
}

// Replaces the whole selection and makes the row current, so selectedBookItem() gives this item
// afterwards. An item without a row leaves the selection as it was.
void BookContentsListSubViewController::selectItemAlone(BookBaseItem *item)
{
    const QModelIndex index = m_model ? m_model->indexForItem(item) : QModelIndex();
    if (!index.isValid())
        return;
    m_outlineView->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool BookContentsListSubViewController::isItemExpanded(BookBaseItem *item) const
{
    const QModelIndex index = m_model ? m_model->indexForItem(item) : QModelIndex();
    return index.isValid() && m_outlineView->isExpanded(index);
}

// MARK: where new items go

BookChapter *BookContentsListSubViewController::containingBookChapterOfItem(BookBaseItem *item) const
{
    // The search starts at the item itself, so a chapter is its own containing chapter. A null
    // item gives null.
    for (BookBaseItem *step = item; step; step = step->parentItem()) {
        if (auto *chapter = dynamic_cast<BookChapter *>(step))
            return chapter;
    }
    return nullptr;
}

// Climbs from the item to the ancestor directly below the chapter and gives its place there. The
// result is -1 when the climb ends without meeting the chapter, which includes passing the chapter
// itself. chapter must not be null.
int BookContentsListSubViewController::indexOfSectionContainingItem(
    BookBaseItem *item, BookChapter *chapter) const
{
    BookBaseItem *section = item;
    while (section && section->parentItem() != chapter)
        section = section->parentItem();
    return section ? int(chapter->orderedChildren().indexOf(section)) : -1;
}

// Finds where a new section goes: behind the section that holds the selection, or at the chapter's
// end when the chapter itself is selected. In a chapter with sections A, B and C, selecting B
// gives 2 and selecting the chapter gives 3. Without a chapter around the selection the result is
// null and the index -1, and the add methods then do nothing.
BookChapter *BookContentsListSubViewController::bookChapterAndInsertionIndexForAddingSection(int *index) const
{
    if (index)
        *index = -1;
    BookBaseItem *selected = selectedBookItem();
    BookChapter *chapter = containingBookChapterOfItem(selected);
    if (!chapter)
        return nullptr;
    int at = -1;
    if (selected == chapter)
        at = int(chapter->orderedChildren().size());
    else {
        const int section = indexOfSectionContainingItem(selected, chapter);
        at = section < 0 ? int(chapter->orderedChildren().size()) : section + 1;
    }
    if (index)
        *index = at;
    return chapter;
}

void BookContentsListSubViewController::addPrefaceChapter()
{
    if (BookController *controller = bookController())
        controller->addPrefaceChapter();
}

void BookContentsListSubViewController::addAppendixChapter()
{
    if (BookController *controller = bookController())
        controller->addAppendixChapter();
}

void BookContentsListSubViewController::addContentChapter()
{
    BookController *controller = bookController();
    Book *book = this->book();
    if (!controller || !book)
        return;
    const QList<BookBaseItem *> top = book->orderedChildren();
    BookChapter *selected = selectedBookChapter();
    // The new chapter goes behind the selected one: with the second of four top-level chapters
    // selected, indexOf() gives 1 and the new index is 2. A selected section does not count as a
    // chapter, so the new one then goes to the end.
    const int at = selected ? int(top.indexOf(selected)) + 1 : int(top.size());
    controller->addContentChapterAtIndex(at);
}

void BookContentsListSubViewController::addPersonSection()
{
    int index = -1;
    BookChapter *chapter = bookChapterAndInsertionIndexForAddingSection(&index);
    // Nothing is inserted into the outline here. The row comes when the controller reports the
    // insertion, so the model changes in one way whoever started the change. The section methods
    // below follow the same pattern and differ in the controller method they call.
    if (chapter && index >= 0 && bookController())
        bookController()->addPersonSectionInChapter(chapter, index);
}

void BookContentsListSubViewController::addFamilySection()
{
    int index = -1;
    BookChapter *chapter = bookChapterAndInsertionIndexForAddingSection(&index);
    if (chapter && index >= 0 && bookController())
        bookController()->addFamilySectionInChapter(chapter, index);
}

void BookContentsListSubViewController::addPersonBasedReportGeneratorSectionWithReportGeneratorClass(
    const QString &generatorClassName)
{
    int index = -1;
    BookChapter *chapter = bookChapterAndInsertionIndexForAddingSection(&index);
    if (chapter && index >= 0 && bookController())
        bookController()->addPersonBasedReportGeneratorSectionInChapter(chapter, generatorClassName, index);
}

void BookContentsListSubViewController::addFamilyBasedReportGeneratorSectionWithReportGeneratorClass(
    const QString &generatorClassName)
{
    int index = -1;
    BookChapter *chapter = bookChapterAndInsertionIndexForAddingSection(&index);
    if (chapter && index >= 0 && bookController())
        bookController()->addFamilyBasedReportGeneratorSectionInChapter(chapter, generatorClassName, index);
}

void BookContentsListSubViewController::addObjectsBasedReportGeneratorSectionWithReportGeneratorClass(
    const QString &generatorClassName)
{
    int index = -1;
    BookChapter *chapter = bookChapterAndInsertionIndexForAddingSection(&index);
    if (chapter && index >= 0 && bookController())
        bookController()->addObjectsBasedReportGeneratorSectionInChapter(chapter, generatorClassName, index);
}

void BookContentsListSubViewController::addGenericSectionWithReportGeneratorClass(
    const QString &generatorClassName)
{
    int index = -1;
    BookChapter *chapter = bookChapterAndInsertionIndexForAddingSection(&index);
    if (chapter && index >= 0 && bookController())
        bookController()->addGenericReportGeneratorSectionInChapter(chapter, generatorClassName, index);
}

void BookContentsListSubViewController::addDiagramReportGeneratorSectionWithDiagramGeneratorClass(
    const QString &generatorClassName)
{
    int index = -1;
    BookChapter *chapter = bookChapterAndInsertionIndexForAddingSection(&index);
    if (chapter && index >= 0 && bookController())
        bookController()->addDiagramReportGeneratorSectionInChapter(chapter, generatorClassName, index);
}

// MARK: deleting

void BookContentsListSubViewController::performDeleteAction()
{
    deleteSelectedItems();
}

void BookContentsListSubViewController::deleteSelectedItems()
{
    // Read once before the question, so a selection changed while it is open does not change what
    // is deleted.
    const QList<BookBaseItem *> items = selectedBookItems();
    if (!items.isEmpty())
        deleteItemsWithSafetyQuestion(items);
}

void BookContentsListSubViewController::deleteItems(const QList<BookBaseItem *> &items)
{
    if (!items.isEmpty())
        deleteItemsWithSafetyQuestion(items);
}

// The deletion itself is in the callback, which runs deleteBookItemsNow() with the items as they
// were when the question was asked. The question is kept in m_deleteQuestion so that teardown()
// can close it.
QMessageBox *BookContentsListSubViewController::deleteItemsWithSafetyQuestion(
    const QList<BookBaseItem *> &items)
{
    QWidget *window = m_outlineView ? m_outlineView->window() : nullptr;
    m_deleteQuestion = askBeforeDeleting(
        window, L(QString::fromLatin1(K::TextTable), QStringLiteral("_DeleteBookItemAlertMessage")),
        QString::fromLatin1(K::SuppressDeleteBookItemAlertKey), [this, items] { deleteBookItemsNow(items); },
        DeleteQuestionSuppression::StoredOnDeleteOnly);
    return m_deleteQuestion;
}

// Time may have passed since the question was asked, so items that died meanwhile are left out. If
// none remains, the controller is not called.
void BookContentsListSubViewController::deleteBookItemsNow(const QList<BookBaseItem *> &items)
{
    QList<BookBaseItem *> alive;
    for (BookBaseItem *item : items) {
        if (item && item->isAlive())
            alive << item;
    }
    if (BookController *controller = bookController(); controller && !alive.isEmpty())
        controller->deleteItems(alive);
}

void BookContentsListSubViewController::saveEditedSection(
    BookBaseItem *section, const ReportElementList &elements)
{
    if (section && bookController())
        bookController()->saveEditedSection(section, elements);
}

// MARK: configuring

void BookContentsListSubViewController::doubleAction(const QModelIndex &index)
{
    BookBaseItem *item = m_model ? m_model->itemForIndex(index) : nullptr;
    // Takes an existing view only; a row the user can double click was painted before and so has
    // one.
    if (BookContentsListBaseItemView *view = existingViewForBookItem(item))
        view->openConfiguration();
}

void BookContentsListSubViewController::delayedConfigureItem(BookBaseItem *item)
{
    // The item can be deleted during the delay, for instance by undoing the insertion.
    if (!item || !item->isAlive())
        return;
    // Unlike doubleAction() this makes the view if needed, since the new row may not have been
    // painted yet.
    if (BookContentsListBaseItemView *view = viewForBookItem(item))
        view->openConfiguration();
}

// MARK: what the controller reports

void BookContentsListSubViewController::bookContentsWillChange()
{
    // The brackets can nest; only the outermost end brings the count back to 0.
    ++m_changeDepth;
}

void BookContentsListSubViewController::bookContentsDidChange()
{
    if (m_changeDepth > 0)
        --m_changeDepth;
    // Makes up for the selection changes passed over while the bracket was open. The full handler
    // is called, not ensureSelection(), because a book left without rows also has to clear the
    // preview's item.
    if (m_changeDepth == 0 && m_outlineView && !m_outlineView->selectionModel()->hasSelection())
        outlineViewSelectionDidChange();
    startPreviewRebuild();
}

void BookContentsListSubViewController::startPreviewRebuild()
{
    if (BookEditorPane *pane = bookEditorPane()) {
        if (BookPreviewViewSubViewController *preview = pane->bookPreviewViewSubViewController())
            preview->startRebuild();
    }
}

// Reads the whole outline anew and then restores open rows and selection, which are remembered as
// items because the indexes do not outlive the model's reset. If the book is gone, the pane is
// closed instead.
void BookContentsListSubViewController::reloadData()
{
    Book *book = this->book();
    if (!book || !book->isAlive()) {
        // The book is gone: so is its editor.
        BookEditorPane *pane = bookEditorPane();
        // The removal is queued because it can destroy this pane and its controllers; it must not
        // happen while their code is still running.
        PathPaneContainerController *path = pane ? pane->pathPaneContainerController() : nullptr;
        if (path)
            QMetaObject::invokeMethod(
                path, [path] { path->removeLastFunctionPane(); }, Qt::QueuedConnection);
        return;
    }
    if (!m_model)
        return;
    BookBaseItem *selected = selectedBookItem();
    // The rows open now stay open.
    QList<BookBaseItem *> expanded;
    // Begins with the invalid index, the top level, and goes level by level, so a parent stands
    // before its children in the list. Closed rows are skipped before rowCount() is called, so
    // their children are not loaded just for this.
    QList<QModelIndex> pending = {QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        if (parent.isValid() && !m_outlineView->isExpanded(parent))
            continue;
        if (parent.isValid())
            expanded << m_model->itemForIndex(parent);
        for (int row = 0, count = m_model->rowCount(parent); row < count; ++row)
            pending << m_model->index(row, 0, parent);
    }
    m_model->reloadData();
    // Parents are opened first, which gives their children rows again. Items that died are left
    // out.
    for (BookBaseItem *item : std::as_const(expanded)) {
        if (item->isAlive())
            expandItems({item});
    }
    // Comes after the expanding, so the selected row is scrolled to in the restored layout.
    if (selected && selected->isAlive())
        revealItem(selected, true);
    startPreviewRebuild();
}

// Refreshes one item in the model, its row view and, if the preview shows it, the preview. Null
// stands for the whole book.
void BookContentsListSubViewController::reloadBookItem(BookBaseItem *item)
{
    if (!item) {
        reloadData();
        return;
    }
    BookEditorPane *pane = bookEditorPane();
    BookPreviewViewSubViewController *preview = pane ? pane->bookPreviewViewSubViewController() : nullptr;
    if (preview && preview->bookItem() == item)
        preview->startRebuild();
    // The row too: a sheet may have renamed the item the preview shows.
    if (m_model)
        m_model->reloadBookItem(item);
    // Setting the same item again makes an existing view take over its new contents. An item
    // without a view needs nothing here.
    if (BookContentsListBaseItemView *view = existingViewForBookItem(item))
        view->setBookItem(item);
    redisplayItem(item);
}

void BookContentsListSubViewController::rowHeightChangedForItem(BookBaseItem *item)
{
    if (m_model)
        m_model->rowHeightChangedForItem(item);
}

void BookContentsListSubViewController::insertItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent)
{
    // The parent's own row view is brought up to date in addedNewBookItem().
    if (m_model)
        m_model->insertItemsAtIndexes(indexes, parent);
}

void BookContentsListSubViewController::moveItemAtIndex(
    int fromIndex, ManagedObject *oldParent, int toIndex, ManagedObject *newParent)
{
    // The model moves the row first, so the views updated below already find the new order.
    if (m_model)
        m_model->moveItemAtIndex(fromIndex, oldParent, toIndex, newParent);
    // The counters of both parents change.
    for (ManagedObject *parent : {oldParent, newParent}) {
        // A parent that is no BookBaseItem or has no view is passed over. For a move within one
        // parent the same view is updated twice, with the same result.
        if (auto *item = dynamic_cast<BookBaseItem *>(parent); item && existingViewForBookItem(item))
            existingViewForBookItem(item)->updateView();
    }
}

void BookContentsListSubViewController::removeItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent)
{
    // The model drops the rows first, and with them their views through rowsAboutToBeRemoved; then
    // the parent's view is updated.
    if (m_model)
        m_model->removeItemsAtIndexes(indexes, parent);
    if (auto *item = dynamic_cast<BookBaseItem *>(parent); item && existingViewForBookItem(item))
        existingViewForBookItem(item)->updateView();
}

void BookContentsListSubViewController::redrawAllRowViews()
{
    if (m_outlineView)
        m_outlineView->viewport()->update();
}

// Opens the parent, selects the new row, scrolls to it and, if asked, opens its configuration
// after a short delay.
void BookContentsListSubViewController::addedNewBookItem(
    BookBaseItem *item, bool /*shouldBeSelected*/, bool needsConfiguration)
{
    if (!item || !m_model)
        return;
    if (BookBaseItem *parent = item->parentItem()) {
        // Opening the parent loads its children, without which the new item might have no row to
        // select.
        expandItems({parent});
        if (BookContentsListBaseItemView *view = existingViewForBookItem(parent))
            view->updateView();
    }
    const QModelIndex index = m_model->indexForItem(item);
    if (index.isValid()) {
        // The new item is selected whatever was asked: the user just added it.
        selectItemAlone(item);
        m_outlineView->scrollTo(index);
    }
    if (needsConfiguration) {
        // If several items are added quickly, only the last one opens its configuration: each call
        // cancels the one still waiting.
        Deferred::cancelAll(this);
        QPointer<BookContentsListSubViewController> self = this;
        // The item is captured as a plain pointer; delayedConfigureItem() asks whether it is alive
        // before using it further.
        Deferred::call(this, QString::fromLatin1(configureCallName), configureDelayMs, [self, item] {
            if (self)
                self->delayedConfigureItem(item);
        });
    }
}

void BookContentsListSubViewController::expandItems(const QList<BookBaseItem *> &items)
{
    if (!m_model)
        return;
    for (BookBaseItem *item : items) {
        // Opens the ancestors first, because an item inside a parent whose children were never
        // read has no index to expand. It also scrolls to the item.
        revealItem(item, false);
        const QModelIndex index = m_model->indexForItem(item);
        if (index.isValid())
            m_outlineView->expand(index);
    }
}

void BookContentsListSubViewController::revealItem(BookBaseItem *item, bool select)
{
    if (!item || !m_model || !m_outlineView)
        return;
    // Every ancestor from the top down, so that the rows exist.
    QList<BookBaseItem *> chain;
    // Prepending turns the climb around: for an item in section S of chapter C the chain is C, S.
    for (BookBaseItem *step = item->parentItem(); step; step = step->parentItem())
        chain.prepend(step);
    for (BookBaseItem *ancestor : std::as_const(chain)) {
        const QModelIndex index = m_model->indexForItem(ancestor);
        // An ancestor without a row means that nothing below it can have one either.
        if (!index.isValid())
            break;
        // Called for its effect, not its result: asking for the children makes the model read
        // them, so the next ancestor in the chain gets an index.
        m_model->rowCount(index);
        m_outlineView->expand(index);
    }
    const QModelIndex index = m_model->indexForItem(item);
    if (!index.isValid())
        return;
    m_outlineView->scrollTo(index);
    if (select)
        selectItemAlone(item);
}

#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineModel.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListOutlineView.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include "KinweaveCore/Books/BookControllerViewDelegateProtocol.h"
#include "KinweaveCore/Reports/ReportBaseElement.h"

#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QPointer>

class Book;
class BookBaseItem;
class BookChapter;
class BookContentsListBaseItemView;
class BookContentsListOutlineModel;
class BookController;
class BookEditorPane;
class QMessageBox;

namespace BookEditorKeys {
inline constexpr char SuppressDeleteBookItemAlertKey[] = "SuppressDeleteBookItemAlert";
} // namespace BookEditorKeys

// The right column of the book editor: the outline of the book. It plays every change the book's
// controller reports into the outline's rows, turns the selection into the item the preview shows
// (and remembers it in the pane's description), decides where the add menus put new items, deletes
// after asking, and moves items by drag and drop.
class BookContentsListSubViewController : public BaseFunctionPaneContainerSubViewController,
                                          public BookControllerViewDelegateProtocol,
                                          public BookContentsListOutlineViewKeyboardDelegateProtocol
{
    Q_OBJECT
public:
    static constexpr int configureDelayMs = 500;

    explicit BookContentsListSubViewController(FunctionPaneContainerView *functionPaneContainerView);
    ~BookContentsListSubViewController() override;

    BookEditorPane *bookEditorPane() const;
    BookController *bookController() const;
    Book *book() const;
    BookContentsListOutlineView *bookContentsListOutlineView() const { return m_outlineView; }
    BookContentsListOutlineModel *outlineModel() const { return m_model; }

    // Sub-view hooks.
    bool manuallyCreateContentView() override;
    bool showHeaderTab() const override { return false; }
    void teardown() override;

    // For the pane's add menus.
    void addPrefaceChapter();
    void addContentChapter();
    void addAppendixChapter();
    void addPersonSection();
    void addFamilySection();
    void addPersonBasedReportGeneratorSectionWithReportGeneratorClass(const QString &generatorClassName);
    void addFamilyBasedReportGeneratorSectionWithReportGeneratorClass(const QString &generatorClassName);
    void addObjectsBasedReportGeneratorSectionWithReportGeneratorClass(const QString &generatorClassName);
    void addGenericSectionWithReportGeneratorClass(const QString &generatorClassName);
    void addDiagramReportGeneratorSectionWithDiagramGeneratorClass(const QString &generatorClassName);
    // The row's view of the item, made when needed; none when the item has no row or no view.
    BookContentsListBaseItemView *viewForBookItem(BookBaseItem *item);
    // The view already made for the item, if any.
    BookContentsListBaseItemView *existingViewForBookItem(BookBaseItem *item) const;

    // For the row views and the sheets.
    void deleteItems(const QList<BookBaseItem *> &items);
    void saveEditedSection(BookBaseItem *section, const ReportElementList &elements);
    bool isItemExpanded(BookBaseItem *item) const;
    BookChapter *selectedBookChapter() const;
    BookBaseItem *selectedBookItem() const;
    // The items of the selected rows, in row order.
    QList<BookBaseItem *> selectedBookItems() const;
    BookChapter *containingBookChapterOfItem(BookBaseItem *item) const;
    int indexOfSectionContainingItem(BookBaseItem *item, BookChapter *chapter) const;
    // Where a new section goes: the chapter, and the index through the out parameter (-1: nowhere).
    BookChapter *bookChapterAndInsertionIndexForAddingSection(int *index) const;
    // Selects the first row when nothing is selected and the book has rows.
    void ensureSelection();
    void deleteSelectedItems();
    // Asks first unless the user asked not to be asked; answers the question while it is open.
    QMessageBox *deleteItemsWithSafetyQuestion(const QList<BookBaseItem *> &items);
    void deleteBookItemsNow(const QList<BookBaseItem *> &items);
    void doubleAction(const QModelIndex &index);
    void delayedConfigureItem(BookBaseItem *item);

    // BookContentsListOutlineViewKeyboardDelegateProtocol.
    void performDeleteAction() override;

    // BookControllerViewDelegateProtocol.
    void bookContentsWillChange() override;
    void reloadData() override;
    void reloadBookItem(BookBaseItem *item) override;
    void rowHeightChangedForItem(BookBaseItem *item) override;
    void insertItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent) override;
    void moveItemAtIndex(
        int fromIndex, ManagedObject *oldParent, int toIndex, ManagedObject *newParent) override;
    void removeItemsAtIndexes(const QList<int> &indexes, ManagedObject *parent) override;
    void redrawAllRowViews() override;
    void addedNewBookItem(BookBaseItem *item, bool shouldBeSelected, bool needsConfiguration) override;
    void expandItems(const QList<BookBaseItem *> &items) override;
    void revealItem(BookBaseItem *item, bool select) override;
    void bookContentsDidChange() override;

private:
    void outlineViewSelectionDidChange();
    void selectItemAlone(BookBaseItem *item);
    void forgetViewsOfRemovedRows(const QModelIndex &parent, int first, int last);
    void forgetAllViews();
    void startPreviewRebuild();
    void rememberSelectedItem(BookBaseItem *item);
    void redisplayItem(BookBaseItem *item);

    QPointer<BookContentsListOutlineView> m_outlineView;
    QPointer<BookContentsListOutlineModel> m_model;
    QHash<BookBaseItem *, BookContentsListBaseItemView *> m_views;
    QPointer<QMessageBox> m_deleteQuestion;
    int m_changeDepth = 0;
    bool m_selectionChangedDuringChange = false;
};

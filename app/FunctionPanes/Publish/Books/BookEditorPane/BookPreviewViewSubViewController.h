#pragma once

#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Reports/ReportControllerDelegateProtocol.h"

#include <QPointer>

class BookBaseItem;
class BookEditorPane;
class BookPreviewContentView;
class ProgressSpinner;
class ReportView;
class ReportViewContainerView;

namespace BookPreviewKeys {
// The error domain and code of the two messages shown in place of a report, and their texts.
inline constexpr char ErrorDomain[] = "Kinweave_ReportGenerator";
inline constexpr int NothingToShowErrorCode = 1001;
inline constexpr char TextTable[] = "CoreBooks";
inline constexpr char NothingToDisplayKey[] = "_BookEditor_PreviewView_NothingToDisplay";
inline constexpr char NothingSelectedKey[] = "_BookEditor_PreviewView_NothingSelected";
} // namespace BookPreviewKeys

// The book editor's preview of the selected item: the report the book prints for it, on pages of the
// document's page setup, at the pane's zoom, with the overlay buttons of the item. Requests to
// rebuild wait a tenth of a second and replace one still waiting: another item is shown from the
// top, a rebuild of the same item keeps the place the user scrolled to. A page setup change of the
// document only pages the report anew. A click on a name opens that object's editor.
class BookPreviewViewSubViewController : public BaseFunctionPaneContainerSubViewController,
                                         public ReportControllerDelegateProtocol
{
    Q_OBJECT
public:
    static constexpr int rebuildDelayMs = 100;
    static constexpr int indicatorRemovalDelayMs = 100;
    static constexpr int progressIndicatorSize = 32;

    explicit BookPreviewViewSubViewController(FunctionPaneContainerView *functionPaneContainerView);
    ~BookPreviewViewSubViewController() override;

    bool manuallyCreateContentView() override;
    void subViewDidAddToContainerView() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    bool showHeaderTab() const override { return false; }
    void teardown() override;

    BookBaseItem *bookItem() const { return m_bookItem; }
    // Another item (or none) is shown from the top; the same item again does nothing.
    void setBookItem(BookBaseItem *item);
    void setZoomFactor(double factor);
    // The item's report is made again; the scroll position stays.
    void startRebuild();
    void rebuildElements(bool rebuild, bool scrollToTop);
    // What the selected item shows: its first item with a report that can be made; none without.
    BookBaseItem *currentlyVisibleBookItem() const;
    void updateOverlayButtons();
    void printInfoChanged();

    void showGenerateProgressIndicator();
    void delayedRemoveGenerateProgressIndicator();

    ReportViewContainerView *reportViewContainerView() const;
    ReportView *reportView() const;
    BookPreviewContentView *previewContentView() const;
    ProgressSpinner *progressIndicator() const;
    BookEditorPane *bookEditorPane() const;

    // How many reports were made, for tests and benchmarks.
    int generationCount() const { return m_generationCount; }

    // Clicks on names open their editors; edits are not made here.
    void reportControllerDidClickOnElementWithAttribute(
        ReportController *controller, const QString &attribute, const QVariant &value) override;
    void reportControllerDidChangeElement(ReportController *, ReportBaseElement *) override { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centerProgressIndicator();

    // The item while it and its database are there: a rebuild already due may run after the
    // database has closed and taken its objects with it.
    BookBaseItem *liveBookItem() const;

    BookBaseItem *m_bookItem = nullptr;
    QPointer<ManagedObjectContext> m_bookItemContext;
    QPointer<BookPreviewContentView> m_contentView;
    QPointer<ReportViewContainerView> m_reportViewContainerView;
    QPointer<ProgressSpinner> m_progressIndicator;
    int m_generationCount = 0;
    bool m_didTearDown = false;
};

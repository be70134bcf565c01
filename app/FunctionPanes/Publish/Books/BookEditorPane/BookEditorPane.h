#pragma once

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ButtonBarPopUpButton.h"
#include "app/Controls/ButtonBarPopUpButtonDelegateProtocol.h"
#include "app/Controls/ButtonBarSpacer.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/Controls/ZoomPopUpButton.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookHasErrorsSheet.h"
#include "app/MainWindow/BaseOptionsFunctionPaneController.h"
#include "app/MainWindow/ListBesideContentLayout.h"
#include "app/MainWindow/ProgressWindow.h"
#include "app/MainWindow/TouchBar.h"

#include "KinweaveCore/Reports/ReportPDFWriter.h"
#include "KinweaveCore/Reports/ReportPDFWriterDelegateProtocol.h"
#include "KinweaveCore/Support/Message.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Book;
class BookBaseItem;
class BookContentsListSubViewController;
class BookController;
class BookPreviewViewSubViewController;
class BaseSheet;
class QPrinter;

namespace BookEditorKeys {
inline constexpr char PaneName[] = "BookEditorPane";
// The book the pane edits, in the description's local attributes.
inline constexpr char BookKey[] = "Book";
inline constexpr char ZoomKey[] = "zoom";
inline constexpr char ContentsSplitter[] = "contentsSplitter";
inline constexpr char PreviewName[] = "BookPreviewViewSubViewController";
inline constexpr char ContentsListName[] = "BookContentsListSubViewController";
inline constexpr char TextTable[] = "CoreBooks";
inline constexpr char TouchBarOptions[] = "bookPreviewOptions";
inline constexpr char TouchBarConfigure[] = "bookPreviewConfigure";

// The configuration sheets of the items, made by name with the item and the pane's controller.
inline constexpr char ChapterSheet[] = "BookChapterItemConfigurationSheet";
inline constexpr char PersonSectionSheet[] = "BookPersonSectionItemConfigurationSheet";
inline constexpr char FamilySectionSheet[] = "BookFamilySectionItemConfigurationSheet";
inline constexpr char ObjectBasedSectionSheet[] =
    "BookObjectBasedReportGeneratorSectionItemConfigurationSheet";
inline constexpr char IntroductionSheet[] = "BookIntroductionReportGeneratorSectionConfigurationSheet";
inline constexpr char CommentSheet[] = "BookCommentReportGeneratorSectionConfigurationSheet";
inline constexpr char TitlePageSheet[] = "BookTitlePageReportGeneratorSectionConfigurationSheet";
inline constexpr char MediaPageSheet[] = "BookMediaPageReportGeneratorSectionConfigurationSheet";
inline constexpr char GenericSectionSheet[] = "BookGenericReportGeneratorSectionConfigurationSheet";
inline constexpr char ObjectsBasedSectionSheet[] =
    "BookBaseObjectsBasedReportGeneratorSectionItemConfigurationSheet";
inline constexpr char RelationshipChartSheet[] =
    "BookRelationshipDiagramReportGeneratorSectionConfigurationSheet";
inline constexpr char StatisticsChartSheet[] =
    "BookStatisticsDiagramReportGeneratorSectionConfigurationSheet";
inline constexpr char ChartSheet[] = "BookDiagramReportGeneratorSectionConfigurationSheet";
inline constexpr char PersonChartSheet[] = "BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet";
} // namespace BookEditorKeys

// The pane in which the user edits one book: the preview of the selected item on the left, the
// book's outline on the right, and a bottom bar with the settings, the add menus, publishing and the
// preview's zoom. The pane owns the book's controller; the outline is its view delegate while the
// pane is shown. It chooses the configuration sheet of every kind of item.
class BookEditorPane : public BaseOptionsFunctionPaneController,
                       public ButtonBarPopUpButtonDelegateProtocol,
                       public ReportPDFWriterDelegateProtocol
{
    Q_OBJECT
public:
    // What decides an item's configuration sheet: its entity and the entities it is a kind of (its
    // own first), its type, and for a chart section the class chain of its chart generator (none
    // when its generator is no chart generator).
    struct SheetChoiceFacts
    {
        QStringList entityChain;
        QString type;
        bool hasChartGenerator = false;
        QStringList chartGeneratorClassChain;
    };
    static SheetChoiceFacts sheetChoiceFactsForItem(BookBaseItem *item);
    // The class name of the sheet for those facts; none when the item has no sheet.
    static QString configurationSheetClassName(const SheetChoiceFacts &facts);

    explicit BookEditorPane(const FunctionPaneDescription &description);
    ~BookEditorPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool displayLoadingScreenPriorToOpen() { return true; }
    static Book *bookOfDescription(const FunctionPaneDescription &description);

    Book *book() const;
    BookController *bookController() const { return m_bookController.get(); }
    BookContentsListSubViewController *bookContentsListSubViewController() const;
    BookPreviewViewSubViewController *bookPreviewViewSubViewController() const;
    BookBaseItem *lastSelectedBookItem() const { return m_lastSelectedBookItem; }

    // A new configuration sheet for the item, or none; the caller opens it on its window.
    BaseSheet *configurationSheetForBookItem(BookBaseItem *item) const;
    // Opens the sheet for the item as a sheet on the pane's window; false when it has none.
    bool openConfigurationSheetForBookItem(BookBaseItem *item, QWidget *window = nullptr) const;
    void showOptionsForBookItem(BookBaseItem *item, QWidget *attachedToView);
    void showStyleOptionsForBookItem(BookBaseItem *item, QWidget *attachedToView);
    void overlayButtonsStateChanged();

    // Pane hooks.
    QString nibName() const override { return QString::fromLatin1(BookEditorKeys::PaneName); }
    bool manuallyCreateContentView() override;
    QVariant defaultValueForKey(const QString &key) const override;
    QStringList subViewControllerClassNames() const override;
    QString subViewControllerNameToAttachBottomButtonBarTo() const override;
    QRectF rectOfSubViewController(BaseFunctionPaneContainerSubViewController *controller,
        const QRectF &forBounds, FunctionPaneContainerView *inFunctionPaneContainerView) override;
    QList<FunctionPaneContainerViewSplitterView *> subViewControllerSplittersForBounds(
        const QRectF &bounds) override;
    qint64 positionOfSplitter(FunctionPaneContainerViewSplitterView *splitter, qint64 *minimumRay,
        qint64 *maximumRay, const QRectF &inBounds,
        FunctionPaneContainerView *inFunctionPaneContainerView) override;
    void splitterHasBeenDraggedByDelta(
        FunctionPaneContainerViewSplitterView *splitter, qint64 delta, const QRectF &inBounds) override;
    void populateBottomButtonBar(ButtonBar *bar) override;
    QMenu *menuForButtonBarPopUpButton(ButtonBarPopUpButton *button) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void paneWillBeRemoved() override;
    QObject *touchBar() const override;
    void teardown() override;

    // Menu and control actions.
    void addPrefaceChapter();
    void addContentChapter();
    void addAppendixChapter();
    void addPersonSection();
    void addFamilySection();
    void addPersonBasedReportGeneratorSection(const QString &generatorClassName);
    void addFamilyBasedReportGeneratorSection(const QString &generatorClassName);
    void addObjectsBasedReportGeneratorSection(const QString &generatorClassName);
    void addGenericReportGeneratorSection(const QString &generatorClassName);
    void addDiagramReportGeneratorSection(const QString &generatorClassName);
    void zoomChanged();
    // MARK: the book settings and page settings popovers
    // Each opening builds its interface file anew from the book's current values and shows it below
    // the button. The handlers write the book (the controller's observation paused around the write)
    // and have the preview rebuilt; the two that only set a default for new items rebuild nothing.
    void selectBookSettings(QWidget *sender);
    void selectPageSettings(QWidget *sender);
    void loadBookSettingsNib();
    void releaseBookSettingsNib();
    void loadPageSettingsNib();
    void releasePageSettingsNib();
    QWidget *bookSettingsContentView() const { return m_bookSettingsContentView; }
    QWidget *pageSettingsContentView() const { return m_pageSettingsContentView; }
    ExternalViewWidget *settingsPopover() const { return m_settingsPopover; }
    void openPageSetup();
    void chapterNumeralsTypeChanged();
    void chapterNamesOnSeparatePagesChanged();
    void onlyColorizeChapterPagesChanged();
    void stylePopupChanged();
    void useTextualStyleAsDefaultChanged();
    void graphicalOrTextualPopupChanged(int tag);
    void includeCitationsAsDefaultChanged();
    void includeCitationsPopupChanged(int tag);
    void fontScalingSliderChanged();
    void languagePopupChanged();
    void reformatDatesChanged();
    void pageNumberPositionChanged();
    void pageNumberAlignmentChanged();
    void pageBackgroundChapterTitleColorChanged();
    void pageBackgroundChapterNumberColorChanged();
    void pageBackgroundSectionTitleColorChanged();
    void pageBackgroundSectionNumberColorChanged();
    void pageBackgroundPageNumberColorChanged();
    void pageBackgroundRendererStyleChanged();

    void updateTouchBar();

    // MARK: printing and PDF (BookEditorPane_Publish.cpp)
    // The pane prints by itself: the document's Print command comes here. The book's pages are drawn
    // straight on the printer, the same pages as its PDF file.
    bool handlesPrintingWithoutDocument() const override { return true; }
    bool printNowWithoutDocument() override;
    // The publish menu's actions: the book's error check first (and its sheet when anything fails),
    // then the second half.
    void print();
    void saveAsPDF();
    // Print: the print dialog with the document's page setup, then the pages onto the printer.
    void continuePrintAfterErrorCheck();
    // Save as PDF: the save panel with the book's file name, then the file 0.1 s later.
    void continueSaveAsPDFAfterErrorCheck();
    // Writes the book as PDF under a progress window; says so when the file cannot be written and,
    // when it is, offers to open it. False when nothing was written (cancelled, failed).
    bool saveAsPDFAtPath(const QString &path);
    // Draws the book's pages onto the printer under a progress window; Cancel prints nothing.
    bool printBookOnPrinter(QPrinter *printer);
    // The book as PDF data while the progress window shows how far it is; none when cancelled or
    // nothing could be made (lastPDFError says why).
    QByteArray generatePDFDataWithProgressWindow(ProgressWindow *window, bool *canceled = nullptr);
    QString pdfCreatorString() const;
    ProgressWindow *pdfWriterProgressWindow() const { return m_pdfWriterProgressWindow; }
    bool isWritingBook() const { return m_pdfWriter != nullptr; }
    const Message &lastPDFError() const { return m_lastPDFError; }
    // The error sheet while it is open.
    BookHasErrorsSheet *errorsSheet() const { return m_errorsSheet; }
    // The progress text under the indicator for a report of the book and its own progress.
    static QString progressTextForReport(int currentReportIndex, int totalReportsCount, float progress);

    // ReportPDFWriterDelegateProtocol.
    void reportPDFWriterDidStartCreatingPagesForReportContainer(
        ReportPDFWriter *writer, ReportContainer *container) override;
    void reportPDFWriterDidReachLayoutCheckpoint(
        ReportPDFWriter *writer, float progress, int totalReportsCount, int currentReportIndex) override;
    void reportPDFWriterDidFinishedCreatingPagesForReportContainer(
        ReportPDFWriter *writer, ReportContainer *container) override;

    // For the bar and for tests.
    ButtonBarButton *bookSettingsButton() const { return m_bookSettingsButton; }
    ButtonBarButton *pageSettingsButton() const { return m_pageSettingsButton; }
    ButtonBarPopUpButton *addBookElementsPopupButton() const { return m_addBookElementsPopupButton; }
    ButtonBarPopUpButton *addReportSectionPopupButton() const { return m_addReportSectionPopupButton; }
    ButtonBarPopUpButton *addDiagramSectionPopupButton() const { return m_addDiagramSectionPopupButton; }
    ButtonBarPopUpButton *startPublishPopupButton() const { return m_startPublishPopupButton; }
    QComboBox *zoomPopupButton() const { return m_zoomPopupButton; }
    QSize buttonBarPopUpMenuItemIconSize() const { return m_buttonBarPopUpMenuItemIconSize; }

private:
    void runAfterErrorCheck(const std::function<void()> &secondHalf);
    // Runs the book's writer under the progress window (work gets the configured writer); Print and
    // Save are disabled meanwhile, and Cancel, removing the pane or deleting the book stops it.
    bool runBookWriter(
        ProgressWindow *window, const std::function<bool(ReportPDFWriter &)> &work, bool *canceled);
    QWidget *windowForSheets() const;
    QList<ReportPageFormat> bookPageFormats() const;
    void updatePublishButton();
    void cancelBookWriting();
    void tellPublishFailure(const char *messageKey);

    QMenu *addBookElementsMenu();
    QMenu *addReportSectionMenu();
    QMenu *addDiagramSectionMenu();
    QMenu *startPublishMenu();
    QMenu *freshMenu();
    void delayedUpdateTouchBar();

    std::unique_ptr<BookController> m_bookController;
    BookBaseItem *m_lastSelectedBookItem = nullptr;
    QSize m_buttonBarPopUpMenuItemIconSize;
    ListBesideContentLayout m_layout;
    QPointer<ButtonBarButton> m_bookSettingsButton;
    QPointer<ButtonBarButton> m_pageSettingsButton;
    QPointer<ButtonBarPopUpButton> m_addBookElementsPopupButton;
    QPointer<ButtonBarPopUpButton> m_addReportSectionPopupButton;
    QPointer<ButtonBarPopUpButton> m_addDiagramSectionPopupButton;
    QPointer<ButtonBarPopUpButton> m_startPublishPopupButton;
    QPointer<ButtonBarSpacer> m_leftSpacer;
    QPointer<ZoomPopUpButton> m_zoomPopupButton;
    QPointer<QMenu> m_menu;
    mutable QPointer<TouchBar> m_touchBar;
    QPointer<ProgressWindow> m_pdfWriterProgressWindow;
    QPointer<BookHasErrorsSheet> m_errorsSheet;
    ReportPDFWriter *m_pdfWriter = nullptr;
    Message m_lastPDFError;
    // The settings popovers.
    template<class Control>
    Control *settingsControl(const char *name) const;
    void writeBook(const std::function<void(Book *)> &write, bool rebuild);
    void fillBookSettings();
    void fillPageSettings();
    void showSettingsPopover(QWidget *content, QWidget *sender);
    QPointer<QWidget> m_bookSettingsContentView;
    QPointer<QWidget> m_pageSettingsContentView;
    QPointer<ExternalViewWidget> m_settingsPopover;
};

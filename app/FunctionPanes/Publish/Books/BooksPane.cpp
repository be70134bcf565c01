/*
 * Shows the books of a database in a scrollable library and carries out what the user asks of
 * them. The bottom buttons and the library view end in the same should... methods, which check the
 * book themselves. A new book runs from the chosen template to a configured generator, through the
 * assistant sheet, to generateBook() and back through the delegate call, which opens the editor or
 * reports failure. The library view and the generator both depend on the pane's BooksController,
 * so teardown() closes the sheet and deletes the view before releasing it.
 */
#include "app/FunctionPanes/Publish/Books/BooksPane.h"

#include "app/Controls/ButtonBar.h"
#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ChoiceQuestion.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"
#include "app/FunctionPanes/Publish/Books/BooksPaneNewBookConfigurationSheet.h"
#include "app/FunctionPanes/Publish/Books/BooksStartViewSectionBookItemView.h"
#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/WindowDocument.h"

#include "KinweaveCore/Books/BookGenerator.h"
#include "KinweaveCore/Books/BooksController.h"
#include "KinweaveCore/Books/BooksLogging.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/Books/Book.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

#include <QEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollBar>

KW_REGISTER_FUNCTION_PANE(BooksPane)
KW_REGISTER_CLASS(BooksInstructionView, QWidget, QWidget *)

namespace {
QString text(const char *key)
{
    return L(BooksPaneKeys::TextTable, key);
}

QImage paneIcon()
{
    return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BooksPaneIcon"));
}
} // namespace

BooksPane::BooksPane(const FunctionPaneDescription &description)
    : BaseFunctionPaneController(description)
    , m_booksController(std::make_unique<BooksController>(description.managedObjectContext()))
{
}

// teardown() may have run already. Its steps in this class bear a second run, because the guarded
// pointers are null by then and resetting an empty controller does nothing.
BooksPane::~BooksPane()
{
    teardown();
}

QString BooksPane::displayNameWithDescription(const FunctionPaneDescription &)
{
    return L("CoreFunctionPaneNames", "_FunctionTitle_BooksPaneName");
}

QImage BooksPane::displayIconWithDescription(const FunctionPaneDescription &)
{
    return paneIcon();
}

// MARK: Building

void BooksPane::pathPaneContainerControllerDidFinishAddingPane()
{
    // The library is built once; a later call only refreshes it. m_scrollView is not assigned in
    // this class's code but comes in through its property, so it is checked first.
    if (!m_booksStartView && m_scrollView && m_booksController) {
        m_booksStartView = new BooksStartView(
            m_booksController.get(), QRect(QPoint(), contentView() ? contentView()->size() : QSize()));
        m_booksStartView->setDelegate(this);
        // The library sizes itself to the visible width and the height its sections need.
        m_scrollView->setWidgetResizable(false);
        m_scrollView->setWidget(m_booksStartView);
        // The viewport is watched rather than the scroll area, because its size also changes when
        // a scroll bar appears or goes.
        m_scrollView->viewport()->installEventFilter(this);
    }
    updatePane();
    countPaneUsage();
}

bool BooksPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_scrollView && watched == m_scrollView->viewport())
        frameChanged();
    // The resize is only observed; it still goes on to its normal handling.
    return BaseFunctionPaneController::eventFilter(watched, event);
}

void BooksPane::frameChanged()
{
    // The rectangle starts at the origin whatever the scroll position; only the visible size is
    // passed on.
    if (m_booksStartView && m_scrollView)
        m_booksStartView->resizeBooksStartViewForVisibleRect(
            QRectF(QPointF(), m_scrollView->viewport()->size()));
}

void BooksPane::updatePane()
{
    // The contents come first, because the buttons' enabled state is read from the selection that
    // is left after the update.
    if (m_booksStartView)
        m_booksStartView->updateContents();
    setBottomButtonBarHidden(false);
    updateBottomBarButtons();
}

// MARK: Bottom bar

void BooksPane::populateBottomButtonBar(ButtonBar *bar)
{
    BaseFunctionPaneController::populateBottomButtonBar(bar);
    if (!bar)
        return;
    // Makes a button on first use and stores it in the member passed by reference, so filling a
    // bar again reuses the same button. The action is a member function pointer, called on this
    // pane at a click.
    const auto button = [this](QPointer<ButtonBarButton> &held, const char *image, const char *key,
                            const char *name, void (BooksPane::*action)()) {
        if (!held) {
            held = new ButtonBarButton(BRDrawing_ImagesHelper::imageNamed(QString::fromLatin1(image)),
                text(key), text(key), this, [this, action](QWidget *) { (this->*action)(); });
            held->setObjectName(QString::fromLatin1(name));
        }
        return held.data();
    };
    bar->addView(button(m_openBookButton, "OpenBookButton", "_Books_OpenBook", "openBookButton",
                     &BooksPane::openBookButtonAction),
        true, ButtonBar::PositionLeft);
    bar->addView(button(m_duplicateBookButton, "DuplicateBookButton", "_Books_DuplicateBook",
                     "duplicateBookButton", &BooksPane::duplicateBookButtonAction),
        true, ButtonBar::PositionLeft);
    bar->addView(button(m_deleteBookButton, "RemoveBookButton", "_Books_DeleteBook", "deleteBookButton",
                     &BooksPane::deleteBookButtonAction),
        true, ButtonBar::PositionLeft);
    // Shown once the library is there.
    setBottomButtonBarHidden(!m_booksStartView);
    updateBottomBarButtons();
}

void BooksPane::setBottomButtonBarHidden(bool hidden)
{
    for (ButtonBarButton *button :
        {m_openBookButton.data(), m_duplicateBookButton.data(), m_deleteBookButton.data()}) {
        if (button)
            button->setVisible(!hidden);
    }
}

void BooksPane::updateBottomBarButtons()
{
    const bool selected = m_booksStartView && m_booksStartView->selectedSectionItemView();
    for (ButtonBarButton *button :
        {m_openBookButton.data(), m_duplicateBookButton.data(), m_deleteBookButton.data()}) {
        if (button)
            button->setEnabled(selected);
    }
}

// Gives null without a library, without a selection, or when the selected tile isn't a book's. The
// button actions pass that on unchecked, since the should... methods ignore a null book.
Book *BooksPane::selectedBook() const
{
    auto *tile = qobject_cast<BooksStartViewSectionBookItemView *>(
        m_booksStartView ? m_booksStartView->selectedSectionItemView() : nullptr);
    return tile ? tile->book() : nullptr;
}

// Before the content view exists, the document's window stands in; without a document the result
// is null.
QWidget *BooksPane::windowForAlerts() const
{
    if (contentView())
        return contentView()->window();
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    return document ? document->windowForSheet() : nullptr;
}

void BooksPane::openBookButtonAction()
{
    shouldOpenBook(selectedBook());
}

void BooksPane::duplicateBookButtonAction()
{
    shouldDuplicateBook(selectedBook());
}

void BooksPane::deleteBookButtonAction()
{
    shouldDeleteBook(selectedBook());
}

// MARK: The library's delegate

void BooksPane::selectionDidChangeForBooksStartView(BooksStartView *)
{
    updateBottomBarButtons();
}

void BooksPane::didSelectTemplateWithClassName(const QString &className)
{
    beginSetupForNewBookWithTemplateClassName(className);
}

void BooksPane::shouldDeleteSelectedBook()
{
    deleteBookButtonAction();
}

void BooksPane::shouldOpenBook(Book *book)
{
    PathPaneContainerController *path = pathPaneContainerController();
    WindowDocument *document = path ? path->document() : nullptr;
    if (!book || !book->isAlive() || !document)
        return;
    FunctionPaneDescription description(
        QString::fromLatin1(BookEditorKeys::PaneName), document->managedObjectContext());
    // The book travels to the editor as an attribute of the description, so it has to be set
    // before the pane is appended.
    description.setLocalFunctionPaneAttribute(QString::fromLatin1(BookEditorKeys::BookKey), kvcVariant(book));
    path->appendFunctionPaneWithFunctionPaneDescription(description);
}

// The copy is made in the context of the original, and the original stays unchanged.
void BooksPane::shouldDuplicateBook(Book *book)
{
    if (!book || !book->isAlive())
        return;
    ManagedObjectContext *context = book->managedObjectContext();
    Book *copy = book->createCopyInTargetContext(context);
    if (!copy)
        return;
    // Both values go into one arg() call, which replaces them in a single pass. A title that
    // itself contains "%2" therefore stays intact, which chained calls would not ensure. With
    // "Copy" as the text, "Family" becomes "Family - Copy".
    copy->setTitle(QStringLiteral("%1 - %2").arg(book->title(), text("_Books_DuplicateBook_Copy")));
    // The change notification rebuilds the library.
    context->processPendingChanges();
}

void BooksPane::shouldDeleteBook(Book *book)
{
    if (!book || !book->isAlive() || !m_booksController)
        return;
    // The answer comes through a callback, and by then the pane may be gone; the guarded pointer
    // lets the callback notice.
    QPointer<BooksPane> self(this);
    QMessageBox *alert = askChoiceQuestion(windowForAlerts(), text("_Books_DeleteBook_MessageText"),
        LF(BooksPaneKeys::TextTable, "_Books_DeleteBook_InformativeText", book->title()),
        {L("CoreCommon", "_Common_DeleteButton"), L("CoreCommon", "_Common_CancelButton")},
        [self, book](int answer) {
            // Answer 0 is the first button in the list, Delete; another answer changes nothing.
            // The controller and the book are checked again, because either may have gone while
            // the question was open.
            if (answer != 0 || !self || !self->m_booksController || !book->isAlive())
                return;
            self->m_booksController->deleteBook(book);
        });
    if (alert) {
        alert->setObjectName(QStringLiteral("deleteBookQuestion"));
        // The icon keeps its proportions within 64 by 64 pixels: an image of 128 by 96 becomes 64
        // by 48.
        alert->setIconPixmap(
            QPixmap::fromImage(paneIcon().scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

// MARK: A new book

void BooksPane::beginSetupForNewBookWithTemplateClassName(const QString &templateClassName)
{
    if (!m_booksController)
        return;
    BookGenerator *generator =
        m_booksController->configuredBookGeneratorWithTemplateClassName(templateClassName);
    // An unknown template name ends here with a log entry, before an assistant that is already
    // open gets closed.
    if (!generator) {
        qCWarning(lcBooks).noquote() << "No book template named" << templateClassName;
        return;
    }
    // Makes the generator report its result to bookGeneratorDidFinishGeneratingBook().
    generator->setBookGeneratorDelegate(this);
    // One assistant at a time.
    if (BooksPaneNewBookConfigurationSheet *open = newBookConfigurationSheet())
        open->close();
    auto *sheet = new BooksPaneNewBookConfigurationSheet(generator, this);
    m_newBookSheet = sheet;
    sheet->openAsSheetModalForWindow(windowForAlerts());
    // The pane gives up its own hold once the sheet is open. The guarded m_newBookSheet keeps
    // nothing alive and turns null when the sheet is deleted.
    sheet->release();
}

BooksPaneNewBookConfigurationSheet *BooksPane::newBookConfigurationSheet() const
{
    auto *sheet = qobject_cast<BooksPaneNewBookConfigurationSheet *>(m_newBookSheet.data());
    // A sheet that has closed but is not yet deleted counts as none.
    return sheet && sheet->isOpen() ? sheet : nullptr;
}

void BooksPane::bookConfigurationSheetDone(BooksPaneNewBookConfigurationSheet *sheet)
{
    if (sheet)
        sheet->close();
    BookGenerator *generator = m_booksController ? m_booksController->bookGenerator() : nullptr;
    if (!generator)
        return;
    showGenerateProgressIndicator();
    // Cleared before generateBook(), because the delegate call that sets it can come while that
    // call is still running. Clearing it afterwards would lose the result and report a failure for
    // a finished book.
    m_generatorFinished = false;
    QPointer<BooksPane> self(this);
    generator->generateBook();
    // A generator that returns without a word has made no book either.
    if (self && !m_generatorFinished)
        bookGeneratorDidFinishGeneratingBook(generator, nullptr);
}

void BooksPane::showGenerateProgressIndicator()
{
    QWidget *content = contentView();
    if (!content)
        return;
    if (!m_progressIndicator) {
        m_progressIndicator = new ProgressSpinner(content);
        m_progressIndicator->setObjectName(QStringLiteral("generateProgressIndicator"));
    }
    // Centres the 32 pixel spinner by going back half its size from the middle: in a content view
    // of 800 by 600 it starts at 384, 284.
    m_progressIndicator->setGeometry(
        qRound(content->width() / 2.0) - 16, qRound(content->height() / 2.0) - 16, 32, 32);
    m_progressIndicator->startAnimation();
    m_progressIndicator->show();
    m_progressIndicator->raise();
    if (m_scrollView)
        m_scrollView->hide();
    // The generator works without returning to the event loop: draw the spinner first.
    content->repaint();
}

// Works without a spinner too, since deleting a null pointer does nothing; the library is shown
// again either way.
void BooksPane::removeGenerateProgressIndicator()
{
    delete m_progressIndicator;
    if (m_scrollView)
        m_scrollView->show();
}

// Called by the generator, or by bookConfigurationSheetDone() with a null book when the generator
// reported nothing. The flag is set first so that this fallback doesn't run after a real report.
// The spinner goes in both outcomes, before the failure message or the editor appears.
void BooksPane::bookGeneratorDidFinishGeneratingBook(BookGenerator *, Book *book)
{
    m_generatorFinished = true;
    removeGenerateProgressIndicator();
    if (!book || !book->isAlive()) {
        askChoiceQuestion(windowForAlerts(), text("_Books_NewBookFailed_MessageText"),
            text("_Books_NewBookFailed_InformativeText"), {L("CoreCommon", "_Common_OKButton")}, nullptr);
        return;
    }
    shouldOpenBook(book);
}

void BooksPane::teardown()
{
    // The assistant works on the controller's generator, which goes with the pane.
    if (BooksPaneNewBookConfigurationSheet *open = newBookConfigurationSheet())
        open->close();
    if (m_scrollView && m_scrollView->viewport())
        m_scrollView->viewport()->removeEventFilter(this);
    if (m_booksStartView) {
        // The view is built on the controller, so it is torn down and deleted while the controller
        // still exists.
        m_booksStartView->teardown();
        // takeWidget() hands ownership back to the caller, hence the delete. A view that is not in
        // the scroll area is deleted directly, and if it is already gone the whole block is
        // skipped.
        if (m_scrollView && m_scrollView->widget() == m_booksStartView)
            delete m_scrollView->takeWidget();
        else
            delete m_booksStartView;
    }
    // The bar may have deleted its buttons already; the guarded pointers are then null and these
    // deletes do nothing.
    delete m_openBookButton;
    delete m_duplicateBookButton;
    delete m_deleteBookButton;
    delete m_progressIndicator;
    // Released after its users above; methods that need the controller check for null from here
    // on.
    m_booksController.reset();
    BaseFunctionPaneController::teardown();
}

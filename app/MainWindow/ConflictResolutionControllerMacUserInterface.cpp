/*
 * Shows conflicts one at a time in a sheet or window, with a spinner while none is on screen.
 * presentConflict puts a conflict view over the content, reopening the sheet if needed;
 * conflictIsDone takes that view away and brings the spinner back. open picks the parent window
 * from what the controller supplies. close marks itself as driven by the controller, so that
 * sheetWillClose can tell it from a user's close, which cancels the presented conflict. teardown
 * cuts the links to content, view and controller, and the destructor runs it too.
 */
#include "app/MainWindow/ConflictResolutionControllerMacUserInterface.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/MainWindow/ConflictResolutionControllerMacUserInterfaceConflictView.h"
#include "app/MainWindow/WindowDocument.h"
#include "app/MainWindow/WindowDocumentController.h"

#include "KinweaveCore/Packages/CoreDataPackageController.h"

#include "platform/ClassRegistry.h"

#include <QEvent>

#include <functional>

namespace {
// The sheet's content, which lays out its children as it is resized.
class ConflictResolutionContentView : public QWidget
{
public:
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (resized)
            resized();
    }
};
} // namespace

KW_REGISTER_CLASS(ConflictResolutionControllerMacUserInterface,
    ConflictResolutionControllerUserInterfaceProtocol, ConflictResolutionController *)

ConflictResolutionControllerMacUserInterface::ConflictResolutionControllerMacUserInterface(
    ConflictResolutionController *controller)
    : m_conflictResolutionController(controller)
{
    setObjectName(QStringLiteral("ConflictResolutionControllerMacUserInterface"));
    init();
    if (sheet()) {
        sheet()->setObjectName(QStringLiteral("ConflictResolutionControllerMacUserInterface"));
        sheet()->resize(minSheetSize());
    }
}

ConflictResolutionControllerMacUserInterface::~ConflictResolutionControllerMacUserInterface()
{
    teardown();
}

QString ConflictResolutionControllerMacUserInterface::titleForHeader() const
{
    return ApplicationTexts::mainTableText(
        QStringLiteral("_ConflictResolutionControllerMacUserInterface_Title"));
}

QWidget *ConflictResolutionControllerMacUserInterface::manuallyCreateContentView()
{
    auto *content = new ConflictResolutionContentView;
    content->resize(minSheetSize().width(), minSheetSize().height() - BaseSheet::headerHeight);
    m_content = content;
    // The callback captures this object, so teardown has to clear it before the object goes away.
    content->resized = [this]() {
        layoutContent();
    };
    m_spinningProgressIndicator = new ProgressSpinner(content);
    m_spinningProgressIndicator->setObjectName(QStringLiteral("spinningProgressIndicator"));
    m_spinningProgressIndicator->resize(32, 32);
    m_spinningProgressIndicator->hide();
    layoutContent();
    return content;
}

void ConflictResolutionControllerMacUserInterface::layoutContent()
{
    if (!m_content)
        return;
    const QSize size = m_content->size();
    // The spinner stays centred, the conflict fills the content.
    if (m_spinningProgressIndicator)
        m_spinningProgressIndicator->move(size.width() / 2 - 16, size.height() / 2 - 16);
    if (m_currentlyPresentedConflictView)
        m_currentlyPresentedConflictView->setGeometry(m_content->rect());
}

void ConflictResolutionControllerMacUserInterface::open()
{
    if (isOpen())
        return;
    QObject *attachment = m_conflictResolutionController
        ? m_conflictResolutionController->attachmentInformationForUserInterface()
        : nullptr;
    QWidget *window = nullptr;
    // A package controller is mapped to its document's window. If the shared controller or the
    // document is absent, window stays null and the sheet opens as a window of its own.
    if (auto *package = qobject_cast<CoreDataPackageController *>(attachment)) {
        if (WindowDocumentController *documents = WindowDocumentController::shared()) {
            if (WindowDocument *document = documents->documentWithPackageController(package))
                window = document->windowForSheet();
        }
    } else if (attachment && attachment->isWidgetType()) {
        window = static_cast<QWidget *>(attachment);
    }
    if (window)
        openAsSheetModalForWindow(window);
    else
        openAsWindow();
    // presentConflict calls open after removing the old view, so the spinner may start here and be
    // stopped again before the new view appears.
    if (m_spinningProgressIndicator && !m_currentlyPresentedConflictView) {
        m_spinningProgressIndicator->show();
        m_spinningProgressIndicator->startAnimation();
    }
}

void ConflictResolutionControllerMacUserInterface::close()
{
    if (!isOpen())
        return;
    // While the flag is set, sheetWillClose leaves the presented conflict alone; without it, a
    // close asked for by the controller would cancel that conflict.
    m_closingForController = true;
    BaseSheet::close(this);
    m_closingForController = false;
}

void ConflictResolutionControllerMacUserInterface::sheetWillClose()
{
    if (!m_closingForController && m_currentlyPresentedConflictView)
        m_currentlyPresentedConflictView->cancel();
}

void ConflictResolutionControllerMacUserInterface::teardown()
{
    // The cast holds because m_content is only ever assigned a ConflictResolutionContentView.
    if (auto *content = static_cast<ConflictResolutionContentView *>(m_content.data()))
        content->resized = {};
    removePresentedConflictView();
    if (m_spinningProgressIndicator) {
        m_spinningProgressIndicator->stopAnimation();
        delete m_spinningProgressIndicator;
    }
    m_conflictResolutionController = nullptr;
}

void ConflictResolutionControllerMacUserInterface::removePresentedConflictView()
{
    if (m_currentlyPresentedConflictView) {
        ConflictResolutionControllerMacUserInterfaceConflictView *view = m_currentlyPresentedConflictView;
        // Cleared before the view is torn down, so that code reached from the teardown no longer
        // finds the outgoing view here.
        m_currentlyPresentedConflictView = nullptr;
        view->teardown();
        view->hide();
        // The view may be the one whose button ended the conflict.
        view->deleteLater();
    }
    m_currentlyPresentedConflict = nullptr;
}

void ConflictResolutionControllerMacUserInterface::presentConflict(
    ConflictResolutionControllerConflict *conflict)
{
    // Has to come before the new conflict is stored, because the removal also resets
    // m_currentlyPresentedConflict. A null conflict therefore just clears the screen.
    removePresentedConflictView();
    m_currentlyPresentedConflict = conflict;
    if (!conflict || !m_content)
        return;
    // Closed by the user on the conflict before: the next one opens the sheet again.
    if (!isOpen())
        open();
    if (m_spinningProgressIndicator) {
        m_spinningProgressIndicator->stopAnimation();
        m_spinningProgressIndicator->hide();
    }
    auto *view = new ConflictResolutionControllerMacUserInterfaceConflictView(
        m_content->rect(), conflict, this, m_content);
    m_currentlyPresentedConflictView = view;
    view->show();
}

void ConflictResolutionControllerMacUserInterface::conflictIsDone(
    ConflictResolutionControllerConflict *conflict)
{
    // A notice about a conflict other than the one on screen is ignored, so a late call cannot
    // remove its successor's view.
    if (!conflict || conflict != m_currentlyPresentedConflict)
        return;
    removePresentedConflictView();
    if (m_spinningProgressIndicator) {
        m_spinningProgressIndicator->show();
        m_spinningProgressIndicator->startAnimation();
    }
}

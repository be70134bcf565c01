#include "app/MainWindow/PathPaneDeferedWindowController.h"

#include "app/MainWindow/FunctionPaneClass.h"
#include "app/MainWindow/FunctionPaneDescriptionsContainer.h"
#include "app/MainWindow/PathPaneContainerController.h"
#include "app/MainWindow/PathPaneContainerWindow.h"
#include "app/MainWindow/WindowDocument.h"

#include <QFileInfo>

PathPaneDeferedWindowController::PathPaneDeferedWindowController(
    const FunctionPaneDescription &description, WindowDocument *document, QObject *parent)
    : QObject(parent)
{
    auto *window = new PathPaneContainerWindow;
    window->setObjectName(QString::fromLatin1(windowNibName));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(1000, 700);
    m_window = window;
    auto *host = new QWidget(window);
    window->setCentralWidget(host);
    auto *controller = new PathPaneContainerController(this);
    m_pathPaneContainerController = controller;
    controller->addAsSubViewToContainerView(host);
    setDocument(document);
    controller->setFunctionPaneDescriptionContainer(
        FunctionPaneDescriptionsContainer::containerWithRootFunctionPaneDescription(description));
    if (!window->pathPaneContainerController())
        window->setPathPaneContainerController(controller);
    // The window goes with its controller; closing it ends the panes, before its widgets go.
    connect(window, &PathPaneContainerWindow::willClose, this, [this] {
        if (m_pathPaneContainerController) {
            m_pathPaneContainerController->flushAllPanes();
            m_pathPaneContainerController->setDocument(nullptr);
        }
    });
    connect(controller, &PathPaneContainerController::functionPaneDescriptionContainerDidChange, this,
        &PathPaneDeferedWindowController::synchronizeWindowTitleWithDocumentName);
    synchronizeWindowTitleWithDocumentName();
}

PathPaneDeferedWindowController::~PathPaneDeferedWindowController()
{
    if (m_pathPaneContainerController)
        m_pathPaneContainerController->teardown();
    delete m_window.data();
}

void PathPaneDeferedWindowController::setDocument(WindowDocument *document)
{
    m_document = document;
    if (m_pathPaneContainerController)
        m_pathPaneContainerController->setDocument(document);
    synchronizeWindowTitleWithDocumentName();
}

QString PathPaneDeferedWindowController::displayNameOfDocument(const WindowDocument *document)
{
    return document ? QFileInfo(document->fileURL()).completeBaseName() : QString();
}

QString PathPaneDeferedWindowController::windowTitleForDocumentDisplayName(const QString &displayName) const
{
    const FunctionPaneDescriptionsContainer *path = m_pathPaneContainerController
        ? m_pathPaneContainerController->functionPaneDescriptionContainer()
        : nullptr;
    if (!path || path->functionPaneDescriptions().isEmpty())
        return displayName;
    return QStringLiteral("%1 - %2").arg(
        FunctionPaneClass::displayTitle(path->functionPaneDescriptions().first()), displayName);
}

void PathPaneDeferedWindowController::synchronizeWindowTitleWithDocumentName()
{
    if (m_window)
        m_window->setWindowTitle(windowTitleForDocumentDisplayName(displayNameOfDocument(m_document)));
}

PathPaneContainerWindow *PathPaneDeferedWindowController::window() const
{
    return m_window;
}

PathPaneContainerController *PathPaneDeferedWindowController::pathPaneContainerController() const
{
    return m_pathPaneContainerController;
}

WindowDocument *PathPaneDeferedWindowController::document() const
{
    return m_document;
}

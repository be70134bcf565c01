#pragma once

#include "KinweaveCore/Registry/FunctionPaneDescription.h"

#include <QObject>
#include <QPointer>

class WindowDocument;
class PathPaneContainerController;
class PathPaneContainerWindow;

// A window of its own for one pane, beside the document's main window: its path starts with the
// pane's description and grows by drill-down like the main window's. The window is titled
// "<pane> - <document>".
class PathPaneDeferedWindowController : public QObject
{
    Q_OBJECT
public:
    PathPaneDeferedWindowController(
        const FunctionPaneDescription &description, WindowDocument *document, QObject *parent = nullptr);
    ~PathPaneDeferedWindowController() override;

    static constexpr char windowNibName[] = "PathPaneDeferedWindow";

    PathPaneContainerWindow *window() const;
    PathPaneContainerController *pathPaneContainerController() const;
    WindowDocument *document() const;
    void setDocument(WindowDocument *document);
    // The title for a document of that display name.
    QString windowTitleForDocumentDisplayName(const QString &displayName) const;
    static QString displayNameOfDocument(const WindowDocument *document);
    void synchronizeWindowTitleWithDocumentName();

private:
    QPointer<PathPaneContainerWindow> m_window;
    QPointer<PathPaneContainerController> m_pathPaneContainerController;
    QPointer<WindowDocument> m_document;
};

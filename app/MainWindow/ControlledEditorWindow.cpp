/*
 * Lets a controller veto closing through one callback and run one-time setup through another when
 * the window first shows.
 */
#include "app/MainWindow/ControlledEditorWindow.h"

#include <QCloseEvent>
#include <QMenuBar>

ControlledEditorWindow::ControlledEditorWindow(
    std::function<bool()> shouldClose, std::function<void()> didFirstShow)
    : m_shouldClose(std::move(shouldClose))
    , m_didFirstShow(std::move(didFirstShow))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void ControlledEditorWindow::forgetController()
{
    m_shouldClose = nullptr;
    m_didFirstShow = nullptr;
}

void ControlledEditorWindow::closeEvent(QCloseEvent *event)
{
    if (m_shouldClose && !m_shouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void ControlledEditorWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only a direct child with this object name is taken; later shows skip it once it is
    // installed.
    if (QMenuBar *bar = findChild<QMenuBar *>(QStringLiteral("MainMenu"), Qt::FindDirectChildrenOnly);
        bar && menuWidget() != bar)
        setMenuBar(bar);
    if (!m_shown && m_didFirstShow) {
        // Set before the call, so a nested show cannot run the setup twice.
        m_shown = true;
        m_didFirstShow();
    }
}

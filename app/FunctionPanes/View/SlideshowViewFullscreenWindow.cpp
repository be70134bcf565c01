/*
 * Covers one screen with a black, frameless window and keeps a single content view stretched over
 * it, both when the view is handed in and whenever the window is resized.
 */
#include "app/FunctionPanes/View/SlideshowViewFullscreenWindow.h"

#include <QGuiApplication>
#include <QScreen>

SlideshowViewFullscreenWindow::SlideshowViewFullscreenWindow(QScreen *screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SlideshowViewFullscreenWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Black until the show has drawn, so the screen never flashes the desktop.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // A null screen falls back to the primary one.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
}

void SlideshowViewFullscreenWindow::setContentView(QWidget *view)
{
    m_contentView = view;
    if (!view)
        return;
    // setParent() hides the widget it moves, so show() has to come after it.
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
}

void SlideshowViewFullscreenWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_contentView)
        m_contentView->setGeometry(rect());
}

/*
 * Compares the pixel ratio on a screen change with the one last seen, and passes a change on to
 * the document widget by method name, so the document needs no particular base class.
 */
#include "app/Controls/LayerAwareScrollView.h"

#include "platform/ClassRegistry.h"

#include <QEvent>
#include <QMetaMethod>

LayerAwareScrollView::LayerAwareScrollView(QWidget *parent)
    : QScrollArea(parent)
{
}

void LayerAwareScrollView::viewDidChangeBackingProperties()
{
    // Stored before the document check, so a change is used up even while no document is set.
    m_lastPixelRatio = devicePixelRatioF();
    QWidget *document = widget();
    if (!document)
        return;
    const QMetaObject *meta = document->metaObject();
    if (meta->indexOfMethod("viewDidChangeBackingProperties()") >= 0)
        QMetaObject::invokeMethod(document, "viewDidChangeBackingProperties", Qt::DirectConnection);
}

bool LayerAwareScrollView::event(QEvent *event)
{
    const bool handled = QScrollArea::event(event);
    // Qt tells every widget of a window that moved to another screen with this event.
    if (event->type() == QEvent::ScreenChangeInternal && devicePixelRatioF() != m_lastPixelRatio)
        viewDidChangeBackingProperties();
    return handled;
}

KW_REGISTER_CLASS(LayerAwareScrollView, QWidget, QWidget *)

/*
 * Turns the edit view's selection into one scrollable view. A selection change reaches
 * selectedObjectsChanged by signal, which picks a class name from the objects and passes it to
 * instantiateViewForClass; that drops the old view, creates the new one through ClassRegistry,
 * hands it a proxy for the objects and lays it out. Font changes come through NotificationCenter
 * and go on to the view on screen. teardown cuts both sources before it drops the view.
 */
#include "app/FunctionPanes/Charts/DiagramEditViewInspector.h"

#include "app/FunctionPanes/Charts/BaseDiagramEditViewInspectorView.h"
#include "app/FunctionPanes/Charts/DiagramEditView.h"
#include "app/FunctionPanes/Charts/DiagramEditViewInspectorProxy.h"

#include "KinweaveCore/Charts/BaseDiagramObject.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

KW_REGISTER_CLASS(DiagramEditViewInspector, DiagramEditViewSidebarBaseContentView, DiagramEditView *)

DiagramEditViewInspector::DiagramEditViewInspector(DiagramEditView *editView, QWidget *parent)
    : DiagramEditViewSidebarBaseContentView(parent)
    , m_editView(editView)
{
    setObjectName(QStringLiteral("DiagramEditViewInspector"));
    m_scrollViewForCurrentView = new QScrollArea(this);
    m_scrollViewForCurrentView->setObjectName(QStringLiteral("scrollViewForCurrentView"));
    m_scrollViewForCurrentView->setFrameShape(QFrame::NoFrame);
    // No horizontal bar is needed, since layOutCurrentView makes the content exactly as wide as
    // the viewport.
    m_scrollViewForCurrentView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollViewForCurrentView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The sidebar's own background shows through.
    m_scrollViewForCurrentView->setAutoFillBackground(false);
    m_scrollViewForCurrentView->viewport()->setAutoFillBackground(false);
    m_scrollViewContentView = new QWidget;
    m_scrollViewContentView->setObjectName(QStringLiteral("scrollViewContentView"));
    m_scrollViewContentView->setAutoFillBackground(false);
    m_scrollViewForCurrentView->setWidget(m_scrollViewContentView);
    m_scrollViewForCurrentView->setWidgetResizable(false);
    m_scrollViewForCurrentView->setGeometry(rect());
    if (m_editView) {
        connect(m_editView, &DiagramEditView::selectedObjectsChanged, this,
            &DiagramEditViewInspector::selectedObjectsChanged);
        NotificationCenter::defaultCenter()->addObserver(this,
            QString::fromLatin1(DiagramEditView::FontDidChangeNotification),
            static_cast<const QObject *>(m_editView.data()),
            [this](const Notification &) { fontDidChange(); });
    }
    // No signal announces the selection that exists at construction, so the first view is made
    // here.
    selectedObjectsChanged();
}

DiagramEditViewInspector::~DiagramEditViewInspector()
{
    teardown();
}

void DiagramEditViewInspector::teardown()
{
    // The destructor calls this too, so a second call must do nothing. The flag also makes
    // selectedObjectsChanged ignore late calls, which would otherwise build a new view in a pane
    // that is closing.
    if (m_tornDown)
        return;
    m_tornDown = true;
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (m_editView)
        disconnect(m_editView, nullptr, this, nullptr);
    dropCurrentView();
}

QString DiagramEditViewInspector::displayName() const
{
    return L("DiagramEditor", "_DiagramEditViewInspector_Title");
}

void DiagramEditViewInspector::selectedObjectsChanged()
{
    if (m_tornDown)
        return;
    const QList<BaseDiagramObject *> selection =
        m_editView ? m_editView->selectedObjects() : QList<BaseDiagramObject *>();
    if (selection.isEmpty()) {
        DiagramObjectsContainer *chart = m_editView ? m_editView->objectsContainer() : nullptr;
        if (chart)
            instantiateViewForClass(QString::fromLatin1(ObjectsContainerViewClassName), {chart});
        else
            instantiateViewForClass(QString(), {});
        return;
    }
    // One kind of object, one view; any other kind among them and there is nothing to show.
    const QString className = selection.first()->classForInspectorView();
    QList<QObject *> objects;
    // With two boxes and a grid selected, the loop stops at the grid if its class name differs
    // from the first box's, and the pane is left empty.
    for (BaseDiagramObject *object : selection) {
        if (object->classForInspectorView() != className) {
            instantiateViewForClass(QString(), {});
            return;
        }
        objects.append(object);
    }
    instantiateViewForClass(className, objects);
}

void DiagramEditViewInspector::dropCurrentView()
{
    if (!m_currentView)
        return;
    // The bindings end with the controller's content, before the objects can go.
    BaseDiagramEditViewInspectorView *view = m_currentView;
    // Cleared before the view's teardown, so that a call coming back here meanwhile finds no view
    // and returns.
    m_currentView = nullptr;
    view->teardown();
    view->hide();
    // Deletion waits for the event loop, so code of the view that is still running when it is
    // dropped can finish.
    view->deleteLater();
}

void DiagramEditViewInspector::instantiateViewForClass(
    const QString &className, const QList<QObject *> &objects)
{
    // The old view goes first, so an empty name, an unregistered class or a failed load leaves the
    // pane without a view.
    dropCurrentView();
    if (className.isEmpty()) {
        m_scrollViewContentView->resize(m_scrollViewForCurrentView->viewport()->width(), 0);
        return;
    }
    BaseDiagramEditViewInspectorView *view =
        ClassRegistry::create<BaseDiagramEditViewInspectorView>(className);
    if (!view)
        return;
    if (!view->initWithSuperview(m_scrollViewContentView, false)) {
        // Nothing else refers to the view yet, so it can be deleted at once.
        delete view;
        return;
    }
    m_currentView = view;
    view->setProxy(new DiagramEditViewInspectorProxy(objects));
    layOutCurrentView();
}

void DiagramEditViewInspector::layOutCurrentView()
{
    if (!m_currentView)
        return;
    const int width = m_scrollViewForCurrentView->viewport()->width();
    int height = m_currentView->height();
    QWidget *content = m_currentView->contentView();
    // heightForWidth gives -1 for a content view whose height does not depend on its width, and
    // then the minimum height decides: -1 and 310 make 310. With 340 for the width and a minimum
    // of 310, the result is 340.
    if (content)
        height = std::max(content->heightForWidth(width), content->minimumSizeHint().height());
    // The document view first: the view follows its size changes, and is then placed exactly.
    m_scrollViewContentView->resize(width, height);
    m_currentView->setGeometry(0, 0, width, height);
    if (content)
        content->setGeometry(0, 0, width, height);
}

void DiagramEditViewInspector::fontDidChange()
{
    if (m_currentView)
        m_currentView->fontDidChange();
}

void DiagramEditViewInspector::resizeEvent(QResizeEvent *event)
{
    DiagramEditViewSidebarBaseContentView::resizeEvent(event);
    // The scroll area is resized before the layout, which reads its width from the viewport.
    m_scrollViewForCurrentView->setGeometry(rect());
    layOutCurrentView();
}

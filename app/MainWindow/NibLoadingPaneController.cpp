/*
 * Gets a content view from code or from an interface file, places it in a host widget and frees it
 * again if no host holds it. Both addAsSubView methods remember the host, call loadNib, place the
 * view and then switch the bindings on; awakeFromNib loads and places by itself when neither has
 * run. The widgets are held through guarded pointers, and a widget's parent decides who frees it:
 * teardown deletes only objects without one. A container's size is followed through an event
 * filter, while a scroll host takes the view as its widget.
 */
#include "app/MainWindow/NibLoadingPaneController.h"

#include "app/MainWindow/PanesLogging.h"

#include "platform/Widgets/Nib.h"
#include "platform/Widgets/NibCache.h"

#include <QDebug>
#include <QEvent>
#include <QScrollArea>
#include <QWidget>

namespace {
// Whether object has an invokable method of that signature ("teardown()"), and if so calls it.
bool sendIfAnswered(QObject *object, const char *signature, const char *name)
{
    // The lookup needs the full signature with parentheses, the call below only the bare name. A
    // null object or an absent method gives false without a call.
    if (!object || object->metaObject()->indexOfMethod(signature) < 0)
        return false;
    return QMetaObject::invokeMethod(object, name, Qt::DirectConnection);
}
} // namespace

NibLoadingPaneController::NibLoadingPaneController(QObject *parent)
    : PreferenceSavingPaneController(parent)
{
}

NibLoadingPaneController::~NibLoadingPaneController()
{
    // Named with its class because virtual dispatch no longer reaches a subclass here; a subclass
    // with its own cleanup has to run it in its own destructor.
    NibLoadingPaneController::teardown();
}

void NibLoadingPaneController::teardown()
{
    disableUIBindings();
    stopFollowingContainer();
    // Sent before anything is deleted, while the content view and its children still exist.
    sendIfAnswered(m_contentView, "teardown()", "teardown");
    // What a superview holds stays with it (it owns its children); what nobody holds is ours to free.
    const QList<QPointer<QObject>> topLevelObjects = std::exchange(m_topLevelObjectsFromNib, {});
    for (const QPointer<QObject> &object : topLevelObjects) {
        if (object && !object->parent())
            delete object.data();
    }
    // If the top bar was a child of a root deleted above, its guarded pointer is already null and
    // it is not deleted twice. The same holds for the content view below.
    if (m_topBar && !m_topBar->parent())
        delete m_topBar.data();
    m_topBar = nullptr;
    // Built in code or taken out of our own file: ours unless a superview holds it now.
    if (m_ownsContentView && m_contentView && !m_contentView->parent())
        delete m_contentView.data();
    m_ownsContentView = false;
    m_didManuallyCreateContentView = false;
    m_contentView = nullptr;
}

QString NibLoadingPaneController::nibName() const
{
    return QString();
}

void NibLoadingPaneController::nibDidLoad() { }

bool NibLoadingPaneController::manuallyCreateContentView()
{
    return false;
}

void NibLoadingPaneController::contentViewDidAddToSuperView() { }

void NibLoadingPaneController::contentViewWillBeRemovedFromSuperView()
{
    sendIfAnswered(
        m_contentView, "contentViewWillBeRemovedFromSuperView()", "contentViewWillBeRemovedFromSuperView");
}

void NibLoadingPaneController::loadNib()
{
    if (m_nibHasBeenLoaded)
        return;
    const char *className = metaObject()->className();
    if (manuallyCreateContentView()) {
        if (m_contentView) {
            m_didManuallyCreateContentView = true;
            m_ownsContentView = true;
        } else
            qCWarning(lcPanes, "Manually creating content view did not produce content view from Class %s",
                className);
        nibDidLoad();
        m_nibHasBeenLoaded = true;
        return;
    }
    const QString name = nibName();
    const std::shared_ptr<const Nib> nib =
        name.isEmpty() ? nullptr : NibCache::nibNamed(name, NibCache::QuietlyMissingFile);
    // The loaded flag stays false here, so a later call tries the file again; nibDidLoad is not
    // called.
    if (!nib) {
        // An outer interface file may have supplied the content view already.
        if (!m_contentView)
            qCWarning(
                lcPanes, "Nib named '%s' failed loading from Class %s", qUtf8Printable(name), className);
        return;
    }
    // Marked before instantiating: the file's wake-up of this owner must not load again.
    m_nibHasBeenLoaded = true;
    // The wake-up is deferred so that bindInterface can connect the controls first. Objects woken
    // by sendAwakeFromNib then find the outlets filled and the bindings made.
    QWidget *root = nib->instantiate(this, nullptr, Nib::DeferAwakeFromNib);
    if (root) {
        m_topLevelObjectsFromNib.append(root);
        if (!m_contentView)
            m_contentView = root;
        // Only a content view that is the root or lies inside it counts as owned. One set
        // beforehand from elsewhere keeps its owner, and teardown leaves it alone.
        m_ownsContentView = m_contentView == root || root->isAncestorOf(m_contentView);
        bindInterface(root);
        Nib::sendAwakeFromNib(this, root);
    }
    nibDidLoad();
}

bool NibLoadingPaneController::addAsSubViewToContainerView(QWidget *view)
{
    // Set before loading, because the file's wake-up may call awakeFromNib. That would otherwise
    // place the view first, and the placement below would find a parent and return false.
    m_awakeFromNibCalled = true;
    m_containerView = view;
    loadNib();
    const bool placed = placeContentViewIntoContainerView();
    enableUIBindings();
    return placed;
}

bool NibLoadingPaneController::addAsSubViewToScrollView(QScrollArea *scrollView)
{
    m_awakeFromNibCalled = true;
    m_scrollContainerView = scrollView;
    loadNib();
    const bool placed = placeContentViewIntoScrollView();
    enableUIBindings();
    return placed;
}

bool NibLoadingPaneController::placeContentViewIntoContainerView()
{
    // A view that already has a parent is not moved, so adding it a second time returns false
    // until removeFromSuperView has detached it.
    if (!m_contentView || !m_containerView || m_contentView->parentWidget())
        return false;
    // Changing the parent hides a widget, hence the show() after the geometry is set.
    m_contentView->setParent(m_containerView);
    m_contentView->setGeometry(0, 0, m_containerView->width(), m_containerView->height());
    m_contentView->show();
    // The content view resizes with its container in both directions.
    stopFollowingContainer();
    m_followedContainer = m_containerView;
    m_containerView->installEventFilter(this);
    contentViewDidAddToSuperView();
    return true;
}

bool NibLoadingPaneController::placeContentViewIntoScrollView()
{
    if (!m_contentView || !m_scrollContainerView || m_contentView->parentWidget())
        return false;
    // The scroll area takes ownership of the view and deletes the widget it held before.
    m_scrollContainerView->setWidget(m_contentView);
    m_contentView->show();
    contentViewDidAddToSuperView();
    return true;
}

void NibLoadingPaneController::removeFromSuperView()
{
    if (!m_contentView || !m_contentView->parentWidget())
        return;
    contentViewWillBeRemovedFromSuperView();
    stopFollowingContainer();
    // takeWidget makes the scroll area give up its ownership before the view is detached.
    // Afterwards the view has no parent, so teardown frees it if m_ownsContentView is set.
    if (m_scrollContainerView && m_scrollContainerView->widget() == m_contentView)
        m_scrollContainerView->takeWidget();
    if (m_contentView) {
        m_contentView->hide();
        m_contentView->setParent(nullptr);
    }
    delete m_topBar.data();
    m_topBar = nullptr;
    disableUIBindings();
}

void NibLoadingPaneController::awakeFromNib()
{
    // Loads and places only once, trying the container before the scroll host. The base class is
    // woken on each call.
    if (!m_awakeFromNibCalled) {
        m_awakeFromNibCalled = true;
        loadNib();
        if (!placeContentViewIntoContainerView())
            placeContentViewIntoScrollView();
    }
    PreferenceSavingPaneController::awakeFromNib();
}

QList<QObject *> NibLoadingPaneController::topLevelObjectsFromNib() const
{
    QList<QObject *> objects;
    for (const QPointer<QObject> &object : m_topLevelObjectsFromNib) {
        if (object)
            objects.append(object);
    }
    return objects;
}

bool NibLoadingPaneController::eventFilter(QObject *watched, QEvent *event)
{
    // The container already has its new size when this event arrives, so its width and height can
    // be read directly. A content view since moved to another parent is left alone.
    if (watched == m_followedContainer && event->type() == QEvent::Resize && m_contentView
        && m_contentView->parentWidget() == m_followedContainer)
        m_contentView->setGeometry(0, 0, m_followedContainer->width(), m_followedContainer->height());
    return PreferenceSavingPaneController::eventFilter(watched, event);
}

void NibLoadingPaneController::stopFollowingContainer()
{
    if (m_followedContainer)
        m_followedContainer->removeEventFilter(this);
    m_followedContainer = nullptr;
}

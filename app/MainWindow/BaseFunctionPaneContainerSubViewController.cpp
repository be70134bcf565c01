/*
 * Builds, lays out and takes down one part of a pane: a frame widget holding a content view and,
 * optionally, a button bar along the bottom. initializeSubView gets the content first, from the
 * interface file or the subclass, and then builds the frame around it. From then on an event
 * filter on the frame refits content and bar at each resize. Questions about the pane, its
 * description and its defaults go through the weakly held container view, and give empty answers
 * once that is gone. teardown undoes it all once, either by an explicit call or from the
 * destructor.
 */
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include "app/Controls/ButtonBar.h"
#include "app/MainWindow/BaseFunctionPaneController.h"
#include "app/MainWindow/FunctionPaneContainerView.h"
#include "app/MainWindow/FunctionPaneSubViewContainerView.h"

#include "platform/Widgets/Nib.h"
#include "platform/Widgets/NibCache.h"

#include <QEvent>
#include <QWidget>

BaseFunctionPaneContainerSubViewController::BaseFunctionPaneContainerSubViewController(
    FunctionPaneContainerView *functionPaneContainerView)
    : m_functionPaneContainerView(functionPaneContainerView)
{
}

BaseFunctionPaneContainerSubViewController::~BaseFunctionPaneContainerSubViewController()
{
    // A virtual call from a destructor does not reach subclasses, which the qualified name makes
    // plain. Cleanup in a subclass's override therefore runs only if teardown is called before
    // destruction; this second call then returns at once.
    BaseFunctionPaneContainerSubViewController::teardown();
}

void BaseFunctionPaneContainerSubViewController::initializeSubView()
{
    if (!manuallyCreateContentView())
        loadContentViewNib();
    // Has to come after the content exists: only a content view known by now is put into the
    // frame.
    buildContainerViewsAndAddContentView();
}

void BaseFunctionPaneContainerSubViewController::loadContentViewNib()
{
    // Content that is already set is kept, so a second call loads nothing.
    if (m_contentView)
        return;
    const QString name = nibName();
    const std::shared_ptr<const Nib> nib =
        name.isEmpty() ? nullptr : NibCache::nibNamed(name, NibCache::QuietlyMissingFile);
    if (!nib)
        return;
    // The awake message is held back here and sent at the end, when the content view is known and
    // the bindings are on.
    QWidget *root = nib->instantiate(this, nullptr, Nib::DeferAwakeFromNib);
    if (!root)
        return;
    m_contentTopLevelObjects.append(root);
    // Loading may already have set the content view through the contentView outlet; the root
    // stands in only when it did not.
    if (!m_contentView)
        m_contentView = root;
    bindInterface(root);
    enableUIBindings();
    Nib::sendAwakeFromNib(this, root);
}

void BaseFunctionPaneContainerSubViewController::buildContainerViewsAndAddContentView()
{
    if (m_subView)
        return;
    // A provisional size to lay the content out in; the resize filter below adjusts it once the
    // frame gets its real one.
    m_subView = new FunctionPaneSubViewContainerView(QRect(0, 0, 1000, 500));
    m_subView->setController(this);
    if (m_contentView) {
        m_contentView->setParent(m_subView);
        m_contentView->setGeometry(contentRect().toRect());
        // Qt hides a widget when its parent changes, so it has to be shown again.
        m_contentView->show();
    }
    m_subView->installEventFilter(this);
}

// The area left for the content inside the frame. With a frame of 1000 by 500, a margin of 10, a
// header tab of 20 and a bar of 30 it is 980 by 430 at (10, 30): it ends at 460, one margin above
// the bar's top at 470. The result is empty before the frame exists.
QRectF BaseFunctionPaneContainerSubViewController::contentRect() const
{
    if (!m_subView)
        return QRectF();
    const qreal m = marginsForContent();
    const qreal tab = showHeaderTab() ? FunctionPaneSubViewContainerView::headerTabHeight : 0;
    const qreal bar = m_attachedBottomButtonBar ? m_attachedBottomButtonBar->height() : 0;
    return QRectF(m, m + tab, m_subView->width() - 2 * m, m_subView->height() - 2 * m - tab - bar);
}

FunctionPaneContainerView *BaseFunctionPaneContainerSubViewController::functionPaneContainerView() const
{
    return m_functionPaneContainerView;
}

BaseFunctionPaneController *BaseFunctionPaneContainerSubViewController::functionPane() const
{
    return m_functionPaneContainerView ? m_functionPaneContainerView->functionPaneController() : nullptr;
}

FunctionPaneDescription BaseFunctionPaneContainerSubViewController::functionPaneDescription() const
{
    BaseFunctionPaneController *pane = functionPane();
    return pane ? pane->functionPaneDescription() : FunctionPaneDescription();
}

ManagedObjectContext *BaseFunctionPaneContainerSubViewController::managedObjectContext() const
{
    return functionPaneDescription().managedObjectContext();
}

PathPaneContainerController *BaseFunctionPaneContainerSubViewController::pathPaneContainerController() const
{
    BaseFunctionPaneController *pane = functionPane();
    return pane ? pane->pathPaneContainerController() : nullptr;
}

// Asks the pane under "<class>_<key>". The class name comes from the meta object, so it is that of
// the actual subclass, provided it declares Q_OBJECT. Without a pane the answer is an invalid
// QVariant.
QVariant BaseFunctionPaneContainerSubViewController::defaultValueForKeyFromFunctionPane(
    const QString &key) const
{
    BaseFunctionPaneController *pane = functionPane();
    if (!pane)
        return QVariant();
    return pane->classDefaultValueForKey(
        QStringLiteral("%1_%2").arg(QString::fromLatin1(metaObject()->className()), key));
}

QVariant BaseFunctionPaneContainerSubViewController::classDefaultValueForKey(const QString &key) const
{
    return defaultValueForKeyFromFunctionPane(key);
}

void BaseFunctionPaneContainerSubViewController::attachBottomButtonBar(ButtonBar *bar)
{
    if (m_attachedBottomButtonBar) {
        ButtonBar *old = m_attachedBottomButtonBar;
        m_attachedBottomButtonBar = nullptr;
        // A bar replaced by another one is deleted here, so callers must not keep using it.
        // Attaching the same bar again only places it anew.
        if (old != bar)
            delete old;
    }
    if (!bar || !m_subView)
        return;
    // Stored before the content is refitted below, because contentRect subtracts this bar's
    // height.
    m_attachedBottomButtonBar = bar;
    bar->setParent(m_subView);
    // Along the part's bottom edge; the content ends above it.
    bar->setGeometry(0, m_subView->height() - bar->height(), m_subView->width(), bar->height());
    bar->show();
    if (m_contentView)
        m_contentView->setGeometry(contentRect().toRect());
}

QList<QObject *> BaseFunctionPaneContainerSubViewController::contentTopLevelObjects() const
{
    QList<QObject *> objects;
    for (const QPointer<QObject> &object : m_contentTopLevelObjects) {
        // An object destroyed elsewhere has turned into a null pointer and is left out.
        if (object)
            objects.append(object);
    }
    return objects;
}

void BaseFunctionPaneContainerSubViewController::teardown()
{
    if (m_didTearDown)
        return;
    // Set before anything is taken down, so a call arriving in the middle of it returns at once.
    m_didTearDown = true;
    disableUIBindings();
    if (m_subView) {
        // The frame lives on until its deferred deletion and can outlast this controller, so both
        // of its links back are cut first.
        m_subView->removeEventFilter(this);
        m_subView->setController(nullptr);
    }
    // The frame holds the content view and the bar; it goes at the end of the event, as one of its
    // controls may be handling the click that removed the part.
    if (m_subView) {
        m_subView->hide();
        m_subView->deleteLater();
    } else {
        delete m_attachedBottomButtonBar.data();
    }
    // The list is emptied before anything is deleted. Only objects without a parent are deleted,
    // since the others go with their parent, and the weak pointers turn null if one deletion takes
    // another object along.
    for (const QPointer<QObject> &object : std::exchange(m_contentTopLevelObjects, {})) {
        if (object && !object->parent())
            delete object.data();
    }
    // Content that was not put into a frame has no owner but this controller. If it was the root
    // deleted above, the pointer is already null.
    if (m_contentView && !m_contentView->parent())
        delete m_contentView.data();
    m_contentView = nullptr;
}

QString BaseFunctionPaneContainerSubViewController::nibName() const
{
    return QString();
}

QString BaseFunctionPaneContainerSubViewController::subViewDisplayName() const
{
    return classSubViewDisplayName();
}

// Being static it cannot be overridden: subViewDisplayName in this class calls this very version,
// so a part with its own name has to override subViewDisplayName.
QString BaseFunctionPaneContainerSubViewController::classSubViewDisplayName()
{
    return QStringLiteral("No Display Name set!");
}

void BaseFunctionPaneContainerSubViewController::populatePaneBottomButtonBar(ButtonBar *) { }

bool BaseFunctionPaneContainerSubViewController::manuallyCreateContentView()
{
    return false;
}

void BaseFunctionPaneContainerSubViewController::pathPaneContainerControllerDidFinishAddingPane() { }

void BaseFunctionPaneContainerSubViewController::subViewDidAddToContainerView() { }

void BaseFunctionPaneContainerSubViewController::subViewWillBeRemoved() { }

// The key settings are stored under. A pane named "Map" and a part class "ListPart" give
// "Map_ListPart_width" for "width"; without a pane the first piece is empty and the key starts
// with an underscore.
QString BaseFunctionPaneContainerSubViewController::globalKeyForKey(const QString &key) const
{
    BaseFunctionPaneController *pane = functionPane();
    const QString paneName = pane ? pane->nameForSavingPreferences() : QString();
    return QStringLiteral("%1_%2_%3").arg(paneName, QString::fromLatin1(metaObject()->className()), key);
}

int BaseFunctionPaneContainerSubViewController::backgroundMode() const
{
    return 10;
}

bool BaseFunctionPaneContainerSubViewController::showHeaderTab() const
{
    return true;
}

int BaseFunctionPaneContainerSubViewController::marginsForContent() const
{
    return 0;
}

void BaseFunctionPaneContainerSubViewController::customDrawingForFunctionPaneSubViewContainerViewInRect(
    QPainter *, const QRectF &)
{
}

void BaseFunctionPaneContainerSubViewController::didBeginOrderInPaneAnimation() { }
void BaseFunctionPaneContainerSubViewController::didEndOrderInPaneAnimation() { }
void BaseFunctionPaneContainerSubViewController::didBeginOrderOutPaneAnimation() { }
void BaseFunctionPaneContainerSubViewController::didEndOrderOutPaneAnimation() { }

bool BaseFunctionPaneContainerSubViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The content and the attached bar follow the frame's size. The type first: watched objects also
    // send events while they are being destroyed, when they can no longer be compared as views.
    if (event->type() == QEvent::Resize && watched == m_subView) {
        if (m_attachedBottomButtonBar)
            m_attachedBottomButtonBar->setGeometry(0,
                m_subView->height() - m_attachedBottomButtonBar->height(), m_subView->width(),
                m_attachedBottomButtonBar->height());
        // Content that has been moved out of the frame is left alone.
        if (m_contentView && m_contentView->parentWidget() == m_subView)
            m_contentView->setGeometry(contentRect().toRect());
    }
    // The resize is only observed here; whether it goes on to the frame is up to the base class.
    return PreferenceSavingPaneController::eventFilter(watched, event);
}

FunctionPaneSubViewContainerView *BaseFunctionPaneContainerSubViewController::view() const
{
    return m_subView;
}

QWidget *BaseFunctionPaneContainerSubViewController::contentView() const
{
    return m_contentView;
}

// Only remembers the view. It is placed in the frame by buildContainerViewsAndAddContentView, so
// manuallyCreateContentView, which runs before that, is the place to call this.
void BaseFunctionPaneContainerSubViewController::setContentView(QWidget *view)
{
    m_contentView = view;
}

QWidget *BaseFunctionPaneContainerSubViewController::containerView() const
{
    // This is the content view; the frame around it comes from view().
    return m_contentView;
}

ButtonBar *BaseFunctionPaneContainerSubViewController::attachedBottomButtonBar() const
{
    return m_attachedBottomButtonBar;
}

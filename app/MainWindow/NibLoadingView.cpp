/*
 * Makes a widget that fills itself with a content view from an interface file. It starts either
 * through initWithSuperview, which also follows the superview's size, or through awakeFromNib when
 * the view already has its place; both go through loadNib, which loads successfully only once.
 * m_adjustSizeToSuperview decides who sets the size: when true the content takes this view's size,
 * when false this view takes the content's. It has to be set before loadNib reads it.
 */
#include "app/MainWindow/NibLoadingView.h"

#include "app/MainWindow/PanesLogging.h"

#include "platform/Widgets/NibCache.h"

#include <QDebug>
#include <QEvent>
#include <QResizeEvent>

NibLoadingView::NibLoadingView(QWidget *parent)
    : QWidget(parent)
{
}

NibLoadingView::~NibLoadingView()
{
    if (m_followedSuperview)
        m_followedSuperview->removeEventFilter(this);
    // The root of the file is ours unless it became part of this view (or of another view).
    for (const QPointer<QObject> &object : std::as_const(m_topLevelObjectsFromNib)) {
        // This runs before QWidget deletes its children, so a root placed inside this view still
        // has its parent and is left to QWidget.
        if (object && !object->parent())
            delete object.data();
    }
}

bool NibLoadingView::initWithSuperview(QWidget *superview, bool adjustViewSizeToSuperview)
{
    if (superview) {
        // The size is set before loading because loadNib copies it to the content when adjusting
        // is on.
        setGeometry(0, 0, superview->width(), superview->height());
        m_followedSuperview = superview;
        superview->installEventFilter(this);
    }
    m_adjustSizeToSuperview = adjustViewSizeToSuperview;
    const bool loaded = loadNib();
    if (loaded && superview) {
        // Only a loaded view enters the superview. Changing the parent hides it, so it is shown
        // afterwards.
        setParent(superview);
        show();
    }
    return loaded;
}

QString NibLoadingView::nibName() const
{
    return QString();
}

void NibLoadingView::nibDidLoad() { }

void NibLoadingView::contentViewDidAddToSuperView() { }

void NibLoadingView::contentViewWillBeRemovedFromSuperView() { }

bool NibLoadingView::loadNib()
{
    if (m_nibHasBeenLoaded)
        return true;
    const QString name = nibName();
    const std::shared_ptr<const Nib> nib =
        name.isEmpty() ? nullptr : NibCache::nibNamed(name, NibCache::QuietlyMissingFile);
    if (!nib) {
        qCWarning(lcPanes, "Nib named '%s' failed loading from Class %s", qUtf8Printable(name),
            metaObject()->className());
        return false;
    }
    // Set before instantiating, so an awakeFromNib that reaches this view meanwhile returns at
    // once.
    m_nibHasBeenLoaded = true;
    QWidget *root = nib->instantiate(this, nullptr);
    if (root) {
        m_topLevelObjectsFromNib.append(root);
        if (!m_contentView)
            m_contentView = root;
    }
    if (m_contentView) {
        if (m_adjustSizeToSuperview) {
            m_contentView->setGeometry(0, 0, width(), height());
        } else {
            // A file's root without a size of its own takes the size it asks for.
            if (!m_contentView->testAttribute(Qt::WA_Resized))
                m_contentView->adjustSize();
            resize(m_contentView->size());
        }
        m_contentView->setParent(this);
        m_contentView->show();
        contentViewDidAddToSuperView();
    }
    nibDidLoad();
    return true;
}

void NibLoadingView::removeFromSuperview()
{
    // Called first, while the view still has its superview. Afterwards the view has no parent, so
    // no superview will delete it.
    contentViewWillBeRemovedFromSuperView();
    if (m_followedSuperview)
        m_followedSuperview->removeEventFilter(this);
    m_followedSuperview = nullptr;
    hide();
    setParent(nullptr);
}

void NibLoadingView::awakeFromNib()
{
    if (m_nibHasBeenLoaded)
        return;
    // Here the view's own size counts, so the content is fitted to it and not the other way round.
    m_adjustSizeToSuperview = true;
    loadNib();
    if (m_contentView) {
        m_contentView->setGeometry(rect());
        // loadNib normally sets this parent itself. The branch serves a content view that was
        // already set when no file could be loaded.
        if (m_contentView->parentWidget() != this) {
            m_contentView->setParent(this);
            m_contentView->show();
        }
    } else {
        qCWarning(lcPanes, "No subview found for view %s", metaObject()->className());
    }
}

QList<QObject *> NibLoadingView::topLevelObjectsFromNib() const
{
    QList<QObject *> objects;
    for (const QPointer<QObject> &object : m_topLevelObjectsFromNib) {
        if (object)
            objects.append(object);
    }
    return objects;
}

void NibLoadingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_adjustSizeToSuperview && m_contentView && m_contentView->parentWidget() == this)
        m_contentView->setGeometry(rect());
}

bool NibLoadingView::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes with the superview in both directions, keeping its margins.
    if (watched == m_followedSuperview && event->type() == QEvent::Resize) {
        auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->oldSize().isValid()) {
            // Applying the difference keeps the margins: if the superview grows from 400x300 to
            // 500x300, a view of 200x100 becomes 300x100.
            const QSize delta = resize->size() - resize->oldSize();
            this->resize(width() + delta.width(), height() + delta.height());
        } else {
            // Without a valid old size there is no difference to apply, so the view takes the
            // superview's whole area.
            setGeometry(0, 0, resize->size().width(), resize->size().height());
        }
    }
    return QWidget::eventFilter(watched, event);
}

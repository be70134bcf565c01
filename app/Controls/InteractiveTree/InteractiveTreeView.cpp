/*
 * Joins an InteractiveTreeEngine, which is asked for the root object, selection and read-only
 * state, with a viewer widget that fills the view. Accessors and setters pass through to the
 * engine, and its signals come back as key-value change notices. Over the viewer lies a panel
 * offering to create the first person; the engine decides whether it shows, and
 * updateCreateFirstPersonOverlay() asks again after scene, context, delegate and read-only
 * changes. teardown() ends all this, viewer first and engine second, and the destructor calls it
 * too.
 */
#include "app/Controls/InteractiveTree/InteractiveTreeView.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeEngine.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewInfoContainer.h"
#include "KinweaveCore/InteractiveTree/InteractiveTreeViewTreeBuilder.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char *key)
{
    return L(InteractiveTreeEngine::TextTable, key);
}

// A white panel with soft corners over the tree.
class OverlayPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(6, 4, -6, -8);
        // Four faint layers make a soft shadow: they overlap near the panel and thin out with
        // distance. The shift of 2 drops it downwards, so the outermost reaches 4 to the sides, 2
        // above and 6 below, which the insets of 6, 4 and 8 leave room for.
        for (int i = 4; i >= 1; --i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(20, 30, 45, 10));
            painter.drawRoundedRect(r.adjusted(-i, -i + 2, i, i + 2), 12 + i, 12 + i);
        }
        painter.setBrush(QColor(255, 255, 255, 246));
        painter.setPen(QPen(QColor(0, 0, 0, 30), 1));
        painter.drawRoundedRect(r, 12, 12);
    }
};

} // namespace

// Either class name may be empty, which selects the default class. The engine is made first
// because the viewer is given it; the overlay comes last and stays hidden until an update asks for
// it.
InteractiveTreeView::InteractiveTreeView(const QRect &frame, ManagedObjectContext *context,
    FamilySearchCoordinator *coordinator, const QString &builderClassName, const QString &viewerClassName,
    InteractiveTreeViewDelegate *delegate, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InteractiveTreeView"));
    setGeometry(frame);
    auto *builder = ClassRegistry::create<InteractiveTreeViewTreeBuilder>(
        builderClassName.isEmpty() ? QString::fromLatin1(DefaultBuilderClassName) : builderClassName);
    m_engine = new InteractiveTreeEngine(context, coordinator, builder, this);
    m_engine->setView(this);
    m_engine->setDelegate(delegate);
    m_viewer = ClassRegistry::create<InteractiveTreeView3DViewer>(
        viewerClassName.isEmpty() ? QString::fromLatin1(DefaultViewerClassName) : viewerClassName);
    // When the registry yields no viewer, the plain one stands in, since the lines below use
    // m_viewer unchecked.
    if (!m_viewer)
        m_viewer = new InteractiveTreeView3DViewer;
    m_viewer->setParent(this);
    m_viewer->setGeometry(rect());
    m_viewer->setEngine(m_engine);
    setFocusProxy(m_viewer);

    connect(m_engine, &InteractiveTreeEngine::rootObjectDidChange, this,
        [this] { didChangeValueForKey(QStringLiteral("rootObject")); });
    connect(m_engine, &InteractiveTreeEngine::selectionDidChange, this, [this] {
        didChangeValueForKey(QStringLiteral("selectedInfos"));
        didChangeValueForKey(QStringLiteral("selectedObjects"));
    });
    connect(m_engine, &InteractiveTreeEngine::sceneDidChange, this,
        &InteractiveTreeView::updateCreateFirstPersonOverlay);
    if (context)
        connect(context, &ManagedObjectContext::objectsDidChange, this,
            &InteractiveTreeView::updateCreateFirstPersonOverlay);

    m_overlay = new OverlayPanel(this);
    m_overlay->setObjectName(QStringLiteral("InteractiveTreeView3DViewer_CreateFirstPersonOverlayView"));
    auto *layout = new QVBoxLayout(m_overlay);
    layout->setContentsMargins(34, 28, 34, 34);
    layout->setSpacing(10);
    auto *icon = new QLabel(m_overlay);
    QImage image = BRDrawing_ImagesHelper::createColorFilledImage(
        BRDrawing_ImagesHelper::imageNamed(QStringLiteral("InteractiveTreeMaskIcon")),
        QColor(0x2a, 0x7a, 0xe2));
    icon->setPixmap(QPixmap::fromImage(image.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    icon->setAlignment(Qt::AlignCenter);
    auto *title =
        new QLabel(text("_InteractiveTreeView3DViewer_CreateFirstPersonOverlayView_Title"), m_overlay);
    QFont titleFont = title->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #222830;"));
    m_overlayMessage = new QLabel(m_overlay);
    m_overlayMessage->setWordWrap(true);
    m_overlayMessage->setAlignment(Qt::AlignCenter);
    m_overlayMessage->setStyleSheet(QStringLiteral("color: #5e6874;"));
    m_createFirstPersonButton = new QPushButton(
        text("_InteractiveTreeView3DViewer_CreateFirstPersonOverlayView_CreateFirstPersonButton"), m_overlay);
    m_createFirstPersonButton->setObjectName(QStringLiteral("CreateFirstPersonButton"));
    m_createFirstPersonButton->setDefault(true);
    m_createFirstPersonButton->setMinimumHeight(30);
    connect(m_createFirstPersonButton, &QPushButton::clicked, this, &InteractiveTreeView::createFirstPerson);
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addWidget(m_overlayMessage);
    layout->addSpacing(6);
    layout->addWidget(m_createFirstPersonButton, 0, Qt::AlignHCenter);
    m_overlay->hide();
}

InteractiveTreeView::~InteractiveTreeView()
{
    teardown();
}

void InteractiveTreeView::teardown()
{
    if (m_tornDown)
        return;
    // Set first, so that a second call, such as the destructor's after an explicit teardown, does
    // nothing.
    m_tornDown = true;
    if (m_viewer)
        m_viewer->teardown();
    if (m_engine) {
        // Disconnected before the engine is taken down, so that signals it sends while doing so no
        // longer reach this view.
        disconnect(m_engine, nullptr, this, nullptr);
        m_engine->teardown();
    }
    if (ManagedObjectContext *c = context())
        disconnect(c, nullptr, this, nullptr);
}

// Answers three keys from the view's own state and leaves the rest to KeyValueCoding; kvcVariant()
// wraps the viewer pointer for transport in a QVariant.
QVariant InteractiveTreeView::valueForKey(const QString &key) const
{
    if (key == QLatin1String("viewer"))
        return kvcVariant(m_viewer.data());
    if (key == QLatin1String("rootObject"))
        return rootObject();
    if (key == QLatin1String("selectedObjects"))
        return selectedObjects();
    return KeyValueCoding::valueForKey(key);
}

InteractiveTreeViewDelegate *InteractiveTreeView::interactiveTreeViewDelegate() const
{
    return m_engine ? m_engine->delegate() : nullptr;
}

void InteractiveTreeView::setInteractiveTreeViewDelegate(InteractiveTreeViewDelegate *delegate)
{
    // After teardown the engine gets no new delegate; the overlay update below then returns at
    // once by the same flag.
    if (m_engine && !m_tornDown)
        m_engine->setDelegate(delegate);
    updateCreateFirstPersonOverlay();
}

InteractiveTreeViewTreeBuilder *InteractiveTreeView::builder() const
{
    return m_engine ? m_engine->builder() : nullptr;
}

InteractiveTreeViewInfoContainer *InteractiveTreeView::infoContainer() const
{
    return m_engine ? m_engine->infoContainer() : nullptr;
}

ManagedObjectContext *InteractiveTreeView::context() const
{
    return m_engine ? m_engine->context() : nullptr;
}

QVariant InteractiveTreeView::rootObject() const
{
    // Without an engine the answer is an invalid QVariant, as the other accessors answer null,
    // false or an empty list.
    return m_engine ? m_engine->rootObject() : QVariant();
}

void InteractiveTreeView::setRootObject(const QVariant &rootObject)
{
    if (m_engine)
        m_engine->setRootObject(rootObject);
}

InteractiveTreeViewBaseInfo *InteractiveTreeView::rootObjectInfo() const
{
    return m_engine ? m_engine->rootObjectInfo() : nullptr;
}

QVariantList InteractiveTreeView::selectedObjects() const
{
    return m_engine ? m_engine->selectedObjects() : QVariantList();
}

void InteractiveTreeView::setSelectedObjects(const QVariantList &objects)
{
    if (m_engine)
        m_engine->setSelectedObjects(objects);
}

QList<InteractiveTreeViewBaseInfo *> InteractiveTreeView::selectedInfos() const
{
    return m_engine ? m_engine->selectedInfos() : QList<InteractiveTreeViewBaseInfo *>();
}

void InteractiveTreeView::setSelectedInfos(const QList<InteractiveTreeViewBaseInfo *> &infos)
{
    if (m_engine)
        m_engine->setSelectedInfos(infos);
}

bool InteractiveTreeView::isInReadOnlyMode() const
{
    return m_engine && m_engine->isInReadOnlyMode();
}

void InteractiveTreeView::setIsInReadOnlyMode(bool readOnly)
{
    if (m_engine)
        m_engine->setIsInReadOnlyMode(readOnly);
    updateCreateFirstPersonOverlay();
}

void InteractiveTreeView::updateCreateFirstPersonOverlay()
{
    if (!m_overlay || !m_engine || m_tornDown)
        return;
    // Two separate answers: the panel can be due while creating is not possible, and then shows
    // the read-only message with its button disabled.
    const bool show = m_engine->shouldShowCreateFirstPersonOverlay();
    const bool writable = m_engine->canCreateFirstPerson();
    m_overlayMessage->setText(
        text(writable ? "_InteractiveTreeView3DViewer_CreateFirstPersonOverlayView_Message"
                      : "_InteractiveTreeView3DViewer_CreateFirstPersonOverlayView_ReadOnlyMessage"));
    m_createFirstPersonButton->setEnabled(writable);
    m_overlay->setVisible(show);
    if (show) {
        // Placed after the text is set, because the message's length affects the panel's height.
        placeOverlay();
        m_overlay->raise();
    }
}

void InteractiveTreeView::createFirstPerson()
{
    // Asked again here, since the button's state dates from the last update.
    if (!m_engine || !m_engine->canCreateFirstPerson())
        return;
    // Back to the default zoom first, so the new person does not appear at whatever zoom was left
    // from before.
    if (m_viewer)
        m_viewer->setZoom(InteractiveTreeView3DViewer::defaultZoom());
    m_engine->createFirstPerson();
    updateCreateFirstPersonOverlay();
}

void InteractiveTreeView::placeOverlay()
{
    if (!m_overlay)
        return;
    // At a width of 800 the panel is 420 wide and starts at 190; at 250 the 210 that remain are
    // raised to 240 and it starts at 5.
    const int w = std::min(420, width() - 40);
    m_overlay->setFixedWidth(std::max(240, w));
    // The width is set first because the height of the wrapped message depends on it.
    m_overlay->adjustSize();
    // Sits 20 above the middle but never closer than 10 to the top: with a panel 260 high, a view
    // of 600 gives 150, and one of 200 gives -50 and so 10.
    m_overlay->move(
        (width() - m_overlay->width()) / 2, std::max(10, (height() - m_overlay->height()) / 2 - 20));
}

void InteractiveTreeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the viewer and the overlay, so both are placed by hand.
    if (m_viewer)
        m_viewer->setGeometry(rect());
    placeOverlay();
}

void InteractiveTreeView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor leaves the overlay hidden, so showing the view has to evaluate it.
    updateCreateFirstPersonOverlay();
}

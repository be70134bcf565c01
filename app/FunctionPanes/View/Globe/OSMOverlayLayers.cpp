/*
 * Builds the layers drawn over a map view and routes the view's mouse to them. OSMOverlayLayers
 * owns the set and is also the host that the panels ask for the view's bounds and whether to
 * animate. Events reach it through an event filter: a resize lays every panel out again, and mouse
 * events go to the responder layer that took the press. Laying out a panel has a fixed order:
 * frameForViewBounds measures the text and stores the sizes, the frame is set, and layoutSublayers
 * then places the parts from those stored sizes. Showing and hiding is done through opacity alone,
 * so the panels stay in the layer tree throughout.
 */
#include "app/FunctionPanes/View/Globe/OSMOverlayLayers.h"

#include "app/Controls/GUIAnimations.h"
#include "app/Controls/StringAdditions.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Drawing/DropShadowLayer.h"
#include "KinweaveCore/Drawing/ImageLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"

#include "platform/Localization.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {

QFont overlayFont(qreal size = 16)
{
    // The size is in pixels, not points, and a fraction is cut off: 16.7 gives 16.
    QFont font = QGuiApplication::font();
    font.setPixelSize(int(size));
    return font;
}

// The panels' look: rounded and framed in light grey (their shadows are layers of their own).
void setPanelLook(DrawingLayer *layer, qreal backgroundAlpha)
{
    layer->setBackgroundColor(QColor::fromRgbF(0, 0, 0, float(backgroundAlpha)));
    layer->setCornerRadius(5);
    layer->setBorder(QColor::fromRgbF(0.7f, 0.7f, 0.7f, 0.8f), 2);
}

// A shadow down and to the right of a panel.
DropShadowLayer *makePanelShadow(DrawingLayer *panel, QObject *parent)
{
    // The shadow is not put into a layer tree here. The caller adds it before the panel, so that
    // it lies beneath.
    auto *shadow = new DropShadowLayer(panel, parent);
    shadow->setShadow(Qt::black, 0.8, 2, QPointF(2, 2));
    return shadow;
}

TextLayer *makeTextLayer(QObject *parent, bool wraps)
{
    // The parent only owns the layer as a QObject; the caller still has to add it as a sublayer
    // for it to be drawn.
    auto *text = new TextLayer(parent);
    text->setFont(overlayFont());
    text->setForegroundColor(Qt::white);
    text->setAlignment(BRDrawing_StringDrawingHelper::AlignmentCenter);
    text->setLineBreakMode(wraps ? BRDrawing_StringDrawingHelper::LineBreakByWordWrapping
                                 : BRDrawing_StringDrawingHelper::LineBreakByClipping);
    return text;
}

// The image fitted into a square (the layer's contents fill its bounds), at twice the size for sharp
// screens.
DrawingLayer *makeIconLayer(QObject *parent, const char *imageName, int size)
{
    // For a size of 64 this is 128 by 128 pixels. A new QImage has undefined contents, so it is
    // cleared before anything is painted on it.
    QImage square(2 * size, 2 * size, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QImage image = BRDrawing_ImagesHelper::imageNamed(QLatin1String(imageName));
    // A wide image (the large warning sign has room at its sides) gives its middle square.
    if (image.width() > image.height())
        image = image.copy((image.width() - image.height()) / 2, 0, image.height(), image.height());
    // By now an image of 300 by 200 has been cut to the 200 by 200 square that starts at x = 50; a
    // square or tall one arrives whole.
    ImageLayer fitted;
    fitted.setImage(image);
    fitted.setFrame(QRectF(0, 0, 2 * size, 2 * size));
    {
        // The inner scope ends the painter before the image is handed on, since an image should
        // not be shared while a painter is still active on it.
        QPainter painter(&square);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        fitted.draw(&painter);
    }
    auto *icon = new DrawingLayer(parent);
    icon->setContents(square);
    return icon;
}

// Frames change without animation; only opacity moves, as the host wants.
void setOpacityOf(DrawingLayer *layer, qreal opacity, const OSMOverlayHost *host)
{
    DrawingLayer::AnimationOptions options;
    // Without a host the change is immediate.
    options.animated = host && host->animatesOverlays();
    layer->animate(DrawingLayer::AnimatedProperty::Opacity, opacity, options);
}

} // namespace

// MARK: responder

OSMResponderLayer *OSMResponderLayer::responderSuperlayer(QPointF &point) const
{
    // Gives null when the superlayer takes no mouse, and then leaves point untouched. Otherwise
    // point is rewritten in the superlayer's space, so callers pass a copy of their own.
    auto *super = qobject_cast<OSMResponderLayer *>(superlayer());
    if (super)
        point = convertPoint(point, super);
    return super;
}

// Hands the press upwards one layer at a time, converting the point at each step, until an
// override keeps it or a superlayer is not an OSMResponderLayer. The drag and the release below
// climb the same way.
void OSMResponderLayer::selectionDownAtPoint(const QPointF &point)
{
    QPointF inSuper = point;
    if (OSMResponderLayer *super = responderSuperlayer(inSuper))
        super->selectionDownAtPoint(inSuper);
}

void OSMResponderLayer::selectionDraggedToPoint(const QPointF &point)
{
    QPointF inSuper = point;
    if (OSMResponderLayer *super = responderSuperlayer(inSuper))
        super->selectionDraggedToPoint(inSuper);
}

void OSMResponderLayer::selectionUpAtPoint(const QPointF &point)
{
    QPointF inSuper = point;
    if (OSMResponderLayer *super = responderSuperlayer(inSuper))
        super->selectionUpAtPoint(inSuper);
}

// MARK: information panel

OSMInfoLayer::OSMInfoLayer(OSMOverlayHost *view, QObject *parent)
    : DrawingLayer(parent)
    , m_infoTextLayer(makeTextLayer(this, true))
    , m_iconLayer(makeIconLayer(this, "LargeWarningSign.png", 100))
    , m_openGLView(view)
{
    // The host is only stored in this constructor, not called: OSMOverlayLayers creates its panels
    // while it is itself still being constructed.
    setPanelLook(this, 0.4);
    // Hidden until it has a text: an empty panel says nothing.
    setOpacity(0);
    addSublayer(m_iconLayer);
    addSublayer(m_infoTextLayer);
}

QString OSMInfoLayer::infoText() const
{
    return m_infoTextLayer->string();
}

void OSMInfoLayer::setInfoText(const QString &text)
{
    // The text has to be set first, because frameForViewBounds measures the stored string, and
    // layoutSublayers comes last because it uses the result. Without a host the frame and the
    // earlier measurements stay as they are.
    m_infoTextLayer->setString(text);
    setOpacityOf(this, text.isEmpty() ? 0 : 1, m_openGLView);
    if (m_openGLView)
        setFrame(frameForViewBounds(m_openGLView->overlayViewBounds()));
    layoutSublayers();
}

void OSMInfoLayer::updateSizes()
{
    setPanelLook(this, 0.4);
    m_infoTextLayer->setFont(overlayFont());
    m_border = 10;
    m_iconSize = 100;
}

// Not a plain query: it also stores the text size that layoutSublayers reads. The width comes to
// 300, of which 280 is text. With a text 20 high the height is 30 + 20 + 100 = 150, so in a view
// of 800 by 600 the panel lies at (250, 225). Rounding keeps its edges on whole units.
QRectF OSMInfoLayer::frameForViewBounds(const QRectF &bounds)
{
    updateSizes();
    m_textWidth = std::round(300 - 2 * m_border);
    m_textHeight = std::round(
        StringAdditions::heightOfStringWhenDrawingWithWidth(infoText(), float(m_textWidth), overlayFont()));
    const qreal width = 2 * m_border + m_textWidth;
    const qreal height = 3 * m_border + m_textHeight + m_iconSize;
    const QRectF frame(std::round(bounds.x() + (bounds.width() - width) / 2),
        std::round(bounds.y() + (bounds.height() - height) / 2), std::ceil(width), std::ceil(height));
    return frame;
}

void OSMInfoLayer::layoutSublayers()
{
    // The sign at the top, the text below it.
    m_iconLayer->setFrame(QRectF((frame().width() - m_iconSize) / 2, m_border, m_iconSize, m_iconSize));
    // In the panel's own coordinates: with a border of 10 and an icon of 100 the text starts at
    // (10, 120).
    m_infoTextLayer->setFrame(QRectF(m_border, 2 * m_border + m_iconSize, m_textWidth, m_textHeight));
}

// MARK: connection problem

OSMConnectionProblemLayer::OSMConnectionProblemLayer(OSMOverlayHost *view, QObject *parent)
    : DrawingLayer(parent)
    , m_iconLayer(makeIconLayer(this, "OSMConnectionProblem2.png", 64))
    , m_infoTextLayer(makeTextLayer(this, true))
    , m_openGLView(view)
{
    setPanelLook(this, 0.2);
    setOpacity(0);
    m_infoTextLayer->setString(L("VirtualGlobePane", "_VirtualGlobePane_NoConnectionToTileServer"));
    // Keeps the text inside its frame, which shrinks to zero width when the explanation is hidden.
    m_infoTextLayer->setMasksToBounds(true);
    addSublayer(m_iconLayer);
    addSublayer(m_infoTextLayer);
}

void OSMConnectionProblemLayer::setDisconnected(bool disconnected)
{
    // Repeated reports of the same state end here, without a new fade or layout. The opacity is
    // compared too, so a layer whose opacity does not match its state is still corrected.
    if (disconnected == m_disconnected && opacity() == (disconnected ? 1 : 0))
        return;
    m_disconnected = disconnected;
    setOpacityOf(this, disconnected ? 1 : 0, m_openGLView);
    if (m_openGLView)
        m_openGLView->adjustLayerFrames();
}

void OSMConnectionProblemLayer::updateSizes()
{
    setPanelLook(this, 0.2);
    const QFont font = overlayFont();
    m_infoTextLayer->setFont(font);
    const QString text = m_infoTextLayer->string();
    // The extra 1 gives the word-wrapping text a little room beyond its measured width. The height
    // is measured for this same width, so the width must come first.
    m_textWidth = StringAdditions::widthOfStringWithAttributes(text, font) + 1;
    m_textHeight = StringAdditions::heightOfStringWhenDrawingWithWidth(text, float(m_textWidth), font);
    m_border = 10;
    m_iconSize = 64;
}

QRectF OSMConnectionProblemLayer::frameForViewBounds(const QRectF &bounds)
{
    updateSizes();
    // With a text width of 201 the open panel is 64 + 201 + 20 = 285 wide; closed, it is just the
    // 64 of the icon. setShowInfoText uses the same formula, and the two must agree or the panel
    // would change width at the next layout.
    const qreal width = m_showInfoText ? m_iconSize + m_textWidth + 2 * m_border : m_iconSize;
    return QRectF(bounds.x() + m_border, bounds.y() + m_border, width, m_iconSize);
}

void OSMConnectionProblemLayer::setShowInfoText(bool show)
{
    // Called for every mouse move, so an unchanged state must cost nothing.
    if (show == m_showInfoText)
        return;
    m_showInfoText = show;
    const QRectF old = frame();
    // The upper left corner stays put and only the width changes, using the text width from the
    // last updateSizes.
    setFrame(QRectF(
        old.topLeft(), QSizeF(show ? m_iconSize + m_textWidth + 2 * m_border : m_iconSize, m_iconSize)));
    updateSublayerLayout();
}

void OSMConnectionProblemLayer::updateSublayerLayout()
{
    m_iconLayer->setFrame(QRectF(0, 0, m_iconSize, m_iconSize));
    // Centres the text beside the icon: a text 20 high in the frame of 64 starts at y = 22. The
    // frame must therefore be set before this runs.
    const qreal y = (frame().height() - m_textHeight) / 2;
    if (m_showInfoText)
        m_infoTextLayer->setFrame(QRectF(m_iconSize + m_border, y, m_textWidth, m_textHeight));
    else
        m_infoTextLayer->setFrame(QRectF(m_iconSize, y, 0, m_textHeight));
}

void OSMConnectionProblemLayer::layoutSublayers()
{
    updateSublayerLayout();
}

// MARK: attribution

QUrl OSMCopyrightLayer::serverTilesPage()
{
    return QUrl(QStringLiteral("https://www.openstreetmap.org/copyright"));
}

QUrl OSMCopyrightLayer::offlineMapPage()
{
    return QUrl(QStringLiteral("https://www.naturalearthdata.com/"));
}

OSMCopyrightLayer::OSMCopyrightLayer(OSMOverlayHost *view, QObject *parent)
    : DrawingLayer(parent)
    , m_openGLView(view)
    , m_textLayer(makeTextLayer(this, true))
    , m_hitLayer(new OSMCopyrightHitLayer(this))
    , m_textShadow(new DropShadowLayer(m_textLayer, this))
{
    // The shadow is built from m_textLayer, so that field must stay declared before m_textShadow
    // in the class. It is added first to lie under the text.
    m_textShadow->setShadow(Qt::black, 0.8, 2, QPointF());
    addSublayer(m_textShadow);
    m_textLayer->setOpacity(0.5);
    m_hitLayer->setObjectName(QStringLiteral("CopyRightHitLayer"));
    // As a sublayer of the text, the hit layer moves with it and covers just its area.
    m_textLayer->addSublayer(m_hitLayer);
    addSublayer(m_textLayer);
}

QString OSMCopyrightLayer::copyRightText() const
{
    return m_textLayer->string();
}

void OSMCopyrightLayer::setCopyRightText(const QString &text)
{
    m_textLayer->setString(text);
    // This fades the whole attribution; the text layer keeps its own 0.5, so a shown text is still
    // half transparent.
    setOpacityOf(this, text.isEmpty() ? 0 : 1, m_openGLView);
    if (m_openGLView)
        setFrame(frameForViewBounds(m_openGLView->overlayViewBounds()));
    layoutSublayers();
}

void OSMCopyrightLayer::setTilesFromServer(bool fromServer)
{
    // Page and text change together, so a click opens the page that belongs to the attribution on
    // show.
    m_hitLayer->setPage(fromServer ? serverTilesPage() : offlineMapPage());
    setCopyRightText(fromServer ? L("VirtualGlobePane", "_VirtualGlobePane_ServerTilesCopyright")
                                : L("VirtualGlobePane", "_VirtualGlobePane_OfflineMapCopyright"));
}

void OSMCopyrightLayer::updateSizes()
{
    m_textLayer->setFont(overlayFont(16));
    m_border = 10;
}

QRectF OSMCopyrightLayer::frameForViewBounds(const QRectF &bounds)
{
    updateSizes();
    const QFont font = m_textLayer->font();
    const QString text = copyRightText();
    // Rounded up, so the frame is not narrower than the text it was measured for. In a view 600
    // high, a text 20 high gets y = 600 - 10 - 20 = 570.
    const qreal width = std::ceil(StringAdditions::widthOfStringWithAttributes(text, font));
    const qreal height =
        std::ceil(StringAdditions::heightOfStringWhenDrawingWithWidth(text, float(width), font));
    // The lower left corner, 10 from both edges.
    return QRectF(
        std::round(bounds.x() + m_border), std::round(bounds.bottom() - m_border - height), width, height);
}

void OSMCopyrightLayer::layoutSublayers()
{
    // The shadow's frame reaches 10 beyond the text on each side, leaving room for the blur.
    m_textShadow->setFrame(bounds().adjusted(-m_border, -m_border, m_border, m_border));
    m_textLayer->setFrame(bounds());
    m_hitLayer->setFrame(m_textLayer->bounds());
}

// Left empty to keep the press here; the inherited version would pass it to the superlayer. The
// drag below is kept in the same way, and only the release acts.
void OSMCopyrightHitLayer::selectionDownAtPoint(const QPointF &) { }

void OSMCopyrightHitLayer::selectionDraggedToPoint(const QPointF &) { }

void OSMCopyrightHitLayer::selectionUpAtPoint(const QPointF &point)
{
    // Released away from the text (after a drag off it): no click.
    if (!containsPoint(point) || !m_page.isValid())
        return;
    QDesktopServices::openUrl(m_page);
}

// MARK: the set of overlays

OSMOverlayLayers::OSMOverlayLayers(QWidget *view, DrawingLayer *root, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_root(root)
    , m_infoLayer(new OSMInfoLayer(this, this))
    , m_connectionProblemLayer(new OSMConnectionProblemLayer(this, this))
    , m_copyrightLayer(new OSMCopyrightLayer(this, this))
    , m_infoShadow(makePanelShadow(m_infoLayer, this))
    , m_connectionProblemShadow(makePanelShadow(m_connectionProblemLayer, this))
{
    // Each shadow goes in before its panel, and the attribution last, in front of the others.
    // Without a root the layers exist but belong to no tree.
    if (m_root) {
        m_root->addSublayer(m_infoShadow);
        m_root->addSublayer(m_infoLayer);
        m_root->addSublayer(m_connectionProblemShadow);
        m_root->addSublayer(m_connectionProblemLayer);
        m_root->addSublayer(m_copyrightLayer);
    }
    m_copyrightLayer->setTilesFromServer(false);
    if (m_view) {
        // Without tracking, Qt reports moves only while a button is held, and hovering over the
        // icon would go unnoticed.
        m_view->setMouseTracking(true);
        m_view->installEventFilter(this);
    }
    adjustLayerFrames();
}

OSMOverlayLayers::~OSMOverlayLayers()
{
    // The QPointer is null if the view was destroyed first.
    if (m_view)
        m_view->removeEventFilter(this);
}

QRectF OSMOverlayLayers::overlayViewBounds() const
{
    return m_view ? QRectF(m_view->rect()) : QRectF();
}

bool OSMOverlayLayers::animatesOverlays() const
{
    return GUIAnimations::animateGUIElements();
}

void OSMOverlayLayers::adjustLayerFrames()
{
    const QRectF bounds = overlayViewBounds();
    // The shadow layers span the whole view, so they need no new frame when a panel changes its
    // own size.
    m_infoShadow->setFrame(bounds);
    m_connectionProblemShadow->setFrame(bounds);
    m_infoLayer->setFrame(m_infoLayer->frameForViewBounds(bounds));
    m_infoLayer->layoutSublayers();
    m_connectionProblemLayer->setFrame(m_connectionProblemLayer->frameForViewBounds(bounds));
    m_connectionProblemLayer->layoutSublayers();
    m_copyrightLayer->setFrame(m_copyrightLayer->frameForViewBounds(bounds));
    m_copyrightLayer->layoutSublayers();
    if (m_view)
        m_view->update();
}

bool OSMOverlayLayers::mousePressed(const QPointF &point)
{
    // Forgets a layer left over from a press whose release never arrived.
    m_tracked = nullptr;
    if (!m_root)
        return false;
    // Only the layer hit by the test counts. The information and connection panels are not
    // responders, so a press that hits one returns false and goes on to the view.
    auto *responder = qobject_cast<OSMResponderLayer *>(m_root->hitTest(point));
    if (!responder)
        return false;
    m_tracked = responder;
    responder->selectionDownAtPoint(m_root->convertPoint(point, responder));
    return true;
}

void OSMOverlayLayers::mouseMoved(const QPointF &point, bool buttonDown)
{
    // The drag stays with the layer that took the press, even when the point has left it.
    if (buttonDown && m_tracked && m_root)
        m_tracked->selectionDraggedToPoint(m_root->convertPoint(point, m_tracked));
    // Only a shown icon explains itself.
    const bool over =
        m_connectionProblemLayer->opacity() > 0 && m_connectionProblemLayer->frame().contains(point);
    // The test uses the current frame, so once the panel is open, the mouse may move along its
    // text without closing it.
    m_connectionProblemLayer->setShowInfoText(over);
    if (m_view)
        m_view->update();
}

bool OSMOverlayLayers::mouseReleased(const QPointF &point)
{
    // Tracking ends before the handler runs. The layer gets the release wherever the mouse is and
    // decides for itself whether the point still counts.
    OSMResponderLayer *tracked = m_tracked;
    m_tracked = nullptr;
    if (!tracked || !m_root)
        return false;
    tracked->selectionUpAtPoint(m_root->convertPoint(point, tracked));
    return true;
}

bool OSMOverlayLayers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return false;
    // Returning true keeps an event from the view. Resize and Show are only observed and still
    // reach it.
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
        adjustLayerFrames();
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Other buttons fail the first test, so mousePressed is not called and the view gets the
        // event.
        return mouse->button() == Qt::LeftButton && mousePressed(mouse->position());
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        mouseMoved(mouse->position(), mouse->buttons() & Qt::LeftButton);
        // A drag that began on an overlay is the overlay's.
        return m_tracked != nullptr;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        return mouse->button() == Qt::LeftButton && mouseReleased(mouse->position());
    }
    case QEvent::Leave:
        // Once the mouse is outside, no further move arrives to close the explanation.
        m_connectionProblemLayer->setShowInfoText(false);
        break;
    default:
        break;
    }
    return false;
}

/*
 * Shows a row of pictures with one in front and the others turned aside, overlapping and paler,
 * and loads their images lazily from a data source. The model holds the count, the front index and
 * the gathered wheel movement and computes the geometry; the viewer applies that geometry to one
 * layer a picture and shifts the whole row so that the front one is centred. Clicks, keys, wheel
 * and buttons change the front index, after which the layers are placed again and the pictures
 * near the front that still lack an image are queued for a timer. The count has to be set for
 * pictures to appear, since it creates the layers.
 */
#include "app/FunctionPanes/View/ImagesViewer.h"

#include "app/Controls/GUIAnimations.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/ButtonLayer.h"
#include "KinweaveCore/Drawing/ImageLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

KW_REGISTER_CLASS(ImagesViewer, ImagesViewerOperations, QWidget *)

namespace {
// The turn of the pictures beside the front one, and how much they shrink and move aside.
constexpr qreal sideTurn = 1.2;
constexpr qreal sideScale = 0.8;
constexpr qreal sideShift = 40;
// The splash stands this far inside the view.
constexpr qreal splashInset = 40;

qreal rounded(qreal value)
{
    // Halves away from zero.
    return std::round(value);
}

// The data source's splash picture as a layer of the tree, drawn again at every new size.
class SplashLayer : public DrawingLayer
{
public:
    // Takes over the image layer, which isn't part of the layer tree itself.
    explicit SplashLayer(std::unique_ptr<ImageLayer> image)
        : m_image(std::move(image))
    {
        setNeedsDisplay();
    }

protected:
    void drawInContext(QPainter *context) override
    {
        // The tree doesn't size the image layer, so it gets this layer's bounds before it is
        // drawn.
        m_image->setFrame(bounds());
        m_image->draw(context);
    }

private:
    std::unique_ptr<ImageLayer> m_image;
};

// Remote addresses are left out, so the list may be empty even though the data holds URLs; null
// data gives an empty list too.
QStringList filePathsOfMimeData(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}
} // namespace

// The model

qint32 ImagesViewerModel::clampedFrontIndex(qint32 index, qint32 count)
{
    // With 5 pictures, index 7 becomes 4 and -2 becomes 0. Index 0 in an empty row becomes -1,
    // which the functions below take as no front picture.
    if (index >= count)
        return count - 1;
    return index < 0 ? 0 : index;
}

// Places the pictures from left to right, each centred in its own step: the front one takes a full
// side, the others a fifth of it, so they overlap. A holder 200 high gives a side of 160 and y
// 176; with 3 pictures and front 1 the steps are 32, 160 and 32 and the x positions 16, 112 and
// 208. These are positions in the unshifted row; rowShift brings the front one to the middle.
QList<ImagesViewerModel::PictureGeometry> ImagesViewerModel::layout(
    qint32 count, qint32 front, const QSizeF &holder)
{
    QList<PictureGeometry> geometry;
    if (count <= 0)
        return geometry;
    geometry.reserve(count);
    const qreal height = holder.height();
    const qreal side = rounded(0.8 * height);
    // The centre line stands a little under the middle: S / 2.1 above the bottom half's middle, in the
    // upward measure the numbers were made for.
    const qreal y = height - rounded(height / 2 - side / 2.1);
    qreal accumulated = 0;
    for (qint32 i = 0; i < count; ++i) {
        PictureGeometry picture;
        // Twice as high as wide, because the upper half holds the picture and the lower half its
        // reflection.
        picture.size = QSizeF(side, 2 * side);
        qreal step = side / 5;
        if (i > front) {
            picture.transform.rotationY = -sideTurn;
            picture.transform.scale = QPointF(sideScale, sideScale);
            picture.transform.translation = QPointF(sideShift, 0);
            picture.zPosition = (i - front) - 30;
        } else if (i < front) {
            picture.transform.rotationY = sideTurn;
            picture.transform.scale = QPointF(sideScale, sideScale);
            picture.transform.translation = QPointF(-sideShift, 0);
            picture.zPosition = (front - i) - 30;
        } else {
            picture.zPosition = 0;
            step = side;
        }
        picture.position = QPointF(rounded(accumulated + step / 2), y);
        accumulated += step;
        // The direct neighbour gets 0.1, the next 0.2, and from the fifth on it stays at 0.5.
        picture.whitePointAdjustment = std::min<qreal>(0.5, std::abs(i - front) / 10.0);
        geometry.append(picture);
    }
    return geometry;
}

// In a width of 600 with the front picture at x 112, the shift is 188, which puts it at 300.
// Without a valid front index it is half the width.
qreal ImagesViewerModel::rowShift(const QList<PictureGeometry> &geometry, qint32 front, qreal width)
{
    if (front < 0 || front >= geometry.size())
        return width / 2;
    return width / 2 - geometry.at(front).position.x();
}

bool ImagesViewerModel::isPictureVisible(
    const QList<PictureGeometry> &geometry, qint32 index, qint32 front, qreal width)
{
    if (index < 0 || index >= geometry.size() || front < 0 || front >= geometry.size())
        return false;
    // The distance is measured from the front picture, which stands in the middle, yet compared
    // with the full width. In a width of 600 a picture 500 away is already past the edge but still
    // counts as visible, so images are loaded somewhat ahead of being seen.
    const qreal distance = std::abs(geometry.at(index).position.x() - geometry.at(front).position.x());
    return qint64(distance) < width;
}

QList<qint32> ImagesViewerModel::visiblePictures(
    const QList<PictureGeometry> &geometry, qint32 front, qreal width)
{
    QList<qint32> visible;
    if (front < 0 || front >= geometry.size())
        return visible;
    // Positions grow with the index, so each direction can stop at the first picture too far away.
    // The order matters to the loading queue: the front picture first, then those to its right,
    // then those to its left, nearest first.
    for (qint32 i = front; i < geometry.size() && isPictureVisible(geometry, i, front, width); ++i)
        visible.append(i);
    for (qint32 i = front - 1; i >= 0 && isPictureVisible(geometry, i, front, width); --i)
        visible.append(i);
    return visible;
}

// Gathers horizontal wheel lines, three to a picture, until they make at least one whole picture.
// A delta of 5 adds 1.67, rounds to 2 and moves the front index back by two; the remainder is
// dropped.
ImagesViewerModel::ScrollResult ImagesViewerModel::scrollWheel(float deltaX)
{
    m_accumulatedScrollWheelDeltaX += deltaX / 3;
    // A purely vertical turn is passed on, and what was gathered so far stays.
    if (deltaX == 0)
        return ScrollResult::PassedOn;
    if (std::abs(m_accumulatedScrollWheelDeltaX) < 1)
        return ScrollResult::Gathered;
    // Moved is returned even when the index could not go further, so the caller has to compare the
    // index before and after.
    setFrontPictureIndex(m_frontPictureIndex - qint32(std::lround(m_accumulatedScrollWheelDeltaX)));
    m_accumulatedScrollWheelDeltaX = 0;
    return ScrollResult::Moved;
}

// A picture layer

ImagesViewerPictureLayer::ImagesViewerPictureLayer(ImagesViewer *imagesViewer)
    : m_imagesViewer(imagesViewer)
{
    // Pale until the row places it.
    setBrightness(0.3);
    setNeedsDisplay();
}

qint32 ImagesViewerPictureLayer::index() const
{
    // Looked up in the viewer's list instead of stored, so it can't go stale when the row is
    // rebuilt; -1 when the layer is detached or not in the list.
    return m_imagesViewer ? qint32(m_imagesViewer->pictureLayers().indexOf(this)) : -1;
}

void ImagesViewerPictureLayer::queryImageFromDataSource()
{
    // The old image goes first, so a layer without a viewer or data source ends up empty and not
    // with an outdated picture.
    m_cachedImage = QImage();
    ImagesViewerProtocol *source = m_imagesViewer ? m_imagesViewer->dataSource() : nullptr;
    const qint32 own = index();
    if (source && own >= 0)
        m_cachedImage = source->imageForIndex(own);
    setNeedsDisplay();
}

void ImagesViewerPictureLayer::drawInContext(QPainter *context)
{
    if (m_cachedImage.isNull())
        return;
    const QRectF bounds = this->bounds();
    const qreal half = bounds.height() / 2;
    // Fitted into the upper half, standing on the centre line.
    const QRectF fit = BRDrawing_GeometryHelper::scaledRectInBounds(
        QRectF(0, 0, bounds.width(), half), BRDrawing_ImagesHelper::sizeOfPlattformImage(m_cachedImage));
    const qreal height = rounded(fit.height());
    // The vertical place of the fit is ignored: the lower edge is put on the centre line, where
    // the reflection begins. In bounds 320 high, a picture fitted to a height of 80 runs from y 80
    // to y 160.
    const QRectF rect(rounded(fit.x()), rounded(half) - height, rounded(fit.width()), height);
    context->drawImage(rect, m_cachedImage);
    // Kept for containsPoint, which tests clicks against it.
    m_usedRectForImage = rect;
    m_usedRectForImageIsValid = true;
    if (ImagesViewer::reflectionEnabled())
        ImageLayer::drawReflection(context, m_cachedImage, ImageLayer::reflectionRect(rect));
}

bool ImagesViewerPictureLayer::containsPoint(const QPointF &point) const
{
    // Once drawn, only the picture itself is hit, not its mirror image or the empty room around it.
    return m_usedRectForImageIsValid ? m_usedRectForImage.contains(point) : bounds().contains(point);
}

bool ImagesViewerPictureLayer::mouseDown(const QPointF &)
{
    if (m_imagesViewer)
        m_imagesViewer->setFrontPictureIndex(index());
    return true;
}

bool ImagesViewerPictureLayer::mouseDoubleClick(const QPointF &, bool, bool mouseDraggedAfterDown)
{
    // A press that turned into a drag doesn't open the picture.
    if (mouseDraggedAfterDown || !m_imagesViewer || !m_imagesViewer->dataSource())
        return false;
    // The first click already brought the picture to the front.
    m_imagesViewer->dataSource()->imageAtIndexDoubleClicked(m_imagesViewer->frontPictureIndex());
    return true;
}

// The viewer

ImagesViewer::ImagesViewer(QWidget *parent)
    : BaseCALayerNSView(parent)
    , m_picturesContainerLayer(std::make_unique<DrawingLayer>())
    , m_labelLayer(std::make_unique<TextLayer>())
    , m_backButton(std::make_unique<ButtonLayer>())
    , m_forwardButton(std::make_unique<ButtonLayer>())
{
    setObjectName(QStringLiteral("imagesViewer"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    const QSizeF size = this->size();

    m_picturesContainerLayer->setObjectName(QStringLiteral("picturesContainerLayer"));
    m_picturesContainerLayer->setFrame(QRectF(QPointF(), size));
    m_picturesContainerLayer->setSublayersShareOneEye(true);
    layer()->addSublayer(m_picturesContainerLayer.get());

    m_labelLayer->setObjectName(QStringLiteral("labelLayer"));
    m_labelLayer->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(12));
    m_labelLayer->setForegroundColor(Qt::black);
    m_labelLayer->setShadow(0.25, QPointF(1, 1));
    // The label and the buttons are siblings of the picture container and have to lie above it.
    m_labelLayer->setZPosition(1000);
    layer()->addSublayer(m_labelLayer.get());

    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SmallBackButton")));
    m_backButton->setAction([this] { backButtonClicked(); });
    m_backButton->setZPosition(1000);
    layer()->addSublayer(m_backButton.get());
    m_forwardButton->setObjectName(QStringLiteral("forwardButton"));
    m_forwardButton->setImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SmallForwardButton")));
    m_forwardButton->setAction([this] { forwardButtonClicked(); });
    m_forwardButton->setZPosition(1000);
    layer()->addSublayer(m_forwardButton.get());
    // Needs the container, the label and both buttons, so it comes after all of them are made.
    viewFrameDidChange();

    m_picturesToQueryImagesTimer.setInterval(queryImageIntervalMs);
    connect(&m_picturesToQueryImagesTimer, &QTimer::timeout, this, &ImagesViewer::queryImageTimerFired);
    UserDefaults::standardUserDefaults()->addObserver(
        QString::fromLatin1(reflectionEnabledKey), this, [this] { reflectionSettingDidChange(); });
    updateLabelAndButtons();
}

ImagesViewer::~ImagesViewer()
{
    // The picture layers are plain pointers owned by this viewer, so nothing else here deletes
    // them.
    removeAllPictures();
}

// The timer and the queue come first, because the queue holds plain pointers to the layers about
// to be deleted. Each layer is detached before its deletion, so that it can't reach back into the
// viewer.
void ImagesViewer::removeAllPictures()
{
    stopCheckForLayersNeedingImagesTimer();
    m_picturesToQueryImages.clear();
    for (ImagesViewerPictureLayer *picture : std::as_const(m_pictureLayers)) {
        picture->setImagesViewer(nullptr);
        delete picture;
    }
    m_pictureLayers.clear();
}

bool ImagesViewer::reflectionEnabled()
{
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    const QString key = QString::fromLatin1(reflectionEnabledKey);
    // A setting that was never stored counts as on.
    return !defaults->hasKey(key) || defaults->boolForKey(key);
}

// The viewer doesn't own the data source. Its owner has to set null here before deleting it, since
// the timer, the label and drops all call it. A new source leaves the present row as it is;
// setNumberOfPictures has to follow to load its pictures.
void ImagesViewer::setDataSource(ImagesViewerProtocol *dataSource)
{
    if (dataSource == m_dataSource)
        return;
    m_dataSource = dataSource;
    if (!dataSource) {
        stopCheckForLayersNeedingImagesTimer();
        m_picturesToQueryImages.clear();
    }
    updateLabelAndButtons();
}

void ImagesViewer::setNumberOfPictures(qint32 count)
{
    // Every new count rebuilds the row, without animation, and loads every picture again.
    m_model.setNumberOfPictures(count);
    removeAllPictures();
    for (qint32 i = 0; i < count; ++i) {
        auto *picture = new ImagesViewerPictureLayer(this);
        picture->setContentsScale(layer()->contentsScale());
        m_pictureLayers.append(picture);
        m_picturesContainerLayer->addSublayer(picture);
    }
    const qint32 before = m_model.frontPictureIndex();
    // The same index is set again to fit it to the new count. If it comes back different, the
    // change is announced below like any other.
    m_model.setFrontPictureIndex(before);
    updateLayerPositions(false);
    updateLabelAndButtons();
    if (m_model.frontPictureIndex() != before)
        emit frontPictureIndexChanged(m_model.frontPictureIndex());
}

void ImagesViewer::setFrontPictureIndex(qint32 index)
{
    const qint32 before = m_model.frontPictureIndex();
    m_model.setFrontPictureIndex(index);
    updateLayerPositions();
    updateLabelAndButtons();
    // Emitted last, so that listeners find the layers, label and buttons already updated, and only
    // for a real change: a click on the front picture stays silent.
    if (m_model.frontPictureIndex() != before)
        emit frontPictureIndexChanged(m_model.frontPictureIndex());
}

void ImagesViewer::backButtonClicked()
{
    setFrontPictureIndex(frontPictureIndex() - 1);
}

void ImagesViewer::forwardButtonClicked()
{
    setFrontPictureIndex(frontPictureIndex() + 1);
}

void ImagesViewer::updateLayerPositions()
{
    updateLayerPositions(GUIAnimations::animateGUIElements());
}

// Brings the layers in line with the model after a change of count, front index or size. The
// pictures move to their places in the unshifted row while the container's sublayer transform
// slides the row as a whole, with a duration of its own.
void ImagesViewer::updateLayerPositions(bool animated)
{
    using Property = DrawingLayer::AnimatedProperty;
    const QSizeF holder = m_picturesContainerLayer->bounds().size();
    const QList<ImagesViewerModel::PictureGeometry> geometry = m_model.layout(holder);
    const DrawingLayer::AnimationOptions pictures {layerAnimationMs, QEasingCurve::InOutQuad, animated};
    for (qsizetype i = 0; i < geometry.size() && i < m_pictureLayers.size(); ++i) {
        ImagesViewerPictureLayer *picture = m_pictureLayers.at(i);
        const ImagesViewerModel::PictureGeometry &place = geometry.at(i);
        picture->animate(Property::Bounds, QRectF(QPointF(), place.size), pictures);
        picture->animate(Property::Position, place.position, pictures);
        picture->animate(Property::Transform, QVariant::fromValue(place.transform), pictures);
        picture->animate(Property::Brightness, place.whitePointAdjustment, pictures);
        // The stacking order is set at once, outside the animation.
        picture->setZPosition(place.zPosition);
    }
    const qreal shift = ImagesViewerModel::rowShift(geometry, m_model.frontPictureIndex(), holder.width());
    m_picturesContainerLayer->animate(Property::SublayerTransform,
        QVariant::fromValue(QTransform::fromTranslate(shift, 0)),
        DrawingLayer::AnimationOptions {rowAnimationMs, QEasingCurve::InOutQuad, animated},
        // The still row is painted smooth again.
        [this](bool) { update(); });
    // Another front index or size changes which pictures are near enough to need an image.
    checkForLayersNeedingImages();
}

void ImagesViewer::updateLabelAndButtons()
{
    // Comes first because setDataSource calls this method, which is how a new source gets asked
    // for its drag types.
    checkForRegisteredDraggedTypes();
    QString title;
    if (m_dataSource)
        title = m_dataSource->labelForImageAtIndex(numberOfPictures() != 0 ? frontPictureIndex() : -1);
    m_labelLayer->setString(title);
    if (m_pictureLayers.isEmpty() && !m_noImagesPresentLayer && m_dataSource) {
        // The source hands over ownership of the returned layer, so it has to be a new one each
        // time, or null for no splash. It is asked again only while the row is empty and no splash
        // is shown.
        if (ImageLayer *splash = m_dataSource->noImagesPresentSplashLayer()) {
            m_noImagesPresentLayer = std::make_unique<SplashLayer>(std::unique_ptr<ImageLayer>(splash));
            m_noImagesPresentLayer->setObjectName(QStringLiteral("noImagesPresentLayer"));
            m_noImagesPresentLayer->setContentsScale(layer()->contentsScale());
            m_noImagesPresentLayer->setFrame(
                layer()->bounds().adjusted(splashInset, splashInset, -splashInset, -splashInset));
            layer()->addSublayer(m_noImagesPresentLayer.get());
        }
    } else if (!m_pictureLayers.isEmpty() && m_noImagesPresentLayer) {
        removeNoImagesPresentLayer();
    }
    m_forwardButton->setEnabled(m_model.canShowNext());
    m_backButton->setEnabled(m_model.canShowPrevious());
}

void ImagesViewer::removeNoImagesPresentLayer()
{
    m_noImagesPresentLayer.reset();
}

void ImagesViewer::checkForRegisteredDraggedTypes()
{
    if (m_didRegisterForDraggedTypes || !m_dataSource)
        return;
    // Asked once per viewer, even when the answer is empty.
    m_didRegisterForDraggedTypes = true;
    m_registeredDraggedTypes = m_dataSource->fileTypesForDragDropOnImagesViewer(this);
    setAcceptDrops(!m_registeredDraggedTypes.isEmpty());
}

bool ImagesViewer::isPictureVisible(const ImagesViewerPictureLayer *picture) const
{
    // A layer that isn't in the row gets index -1 and so counts as not visible.
    const qint32 index = qint32(m_pictureLayers.indexOf(picture));
    return ImagesViewerModel::isPictureVisible(m_model.layout(m_picturesContainerLayer->bounds().size()),
        index, frontPictureIndex(), m_picturesContainerLayer->bounds().width());
}

QList<ImagesViewerPictureLayer *> ImagesViewer::visiblePictures() const
{
    QList<ImagesViewerPictureLayer *> visible;
    if (numberOfPictures() <= 0)
        return visible;
    const QSizeF holder = m_picturesContainerLayer->bounds().size();
    for (const qint32 index :
        ImagesViewerModel::visiblePictures(m_model.layout(holder), frontPictureIndex(), holder.width()))
        if (index < m_pictureLayers.size())
            visible.append(m_pictureLayers.at(index));
    return visible;
}

// Builds the loading queue anew from what is visible now. A picture that has moved far away drops
// out before its image was asked for, and the front one moves to the head.
void ImagesViewer::checkForLayersNeedingImages()
{
    m_picturesToQueryImages.clear();
    const QList<ImagesViewerPictureLayer *> visible = visiblePictures();
    for (ImagesViewerPictureLayer *picture : visible)
        if (picture->needsToQueryImage())
            m_picturesToQueryImages.append(picture);
    // What stands far from the front keeps its picture but not its drawing, so a long row stays lean.
    for (ImagesViewerPictureLayer *picture : std::as_const(m_pictureLayers))
        if (!picture->needsToQueryImage() && !visible.contains(picture))
            picture->discardContents();
    // A viewer out of sight (another tab in front) loads nothing until it is shown.
    if (!m_picturesToQueryImages.isEmpty() && isVisible())
        startCheckForLayersNeedingImagesTimer();
    else
        stopCheckForLayersNeedingImagesTimer();
}

void ImagesViewer::startCheckForLayersNeedingImagesTimer()
{
    // Every call starts the interval afresh, so while the front index changes faster than the
    // interval, nothing is loaded until the row comes to rest.
    stopCheckForLayersNeedingImagesTimer();
    m_picturesToQueryImagesTimer.start();
}

void ImagesViewer::stopCheckForLayersNeedingImagesTimer()
{
    m_picturesToQueryImagesTimer.stop();
}

// Loads one picture a tick, so that the event loop can paint and take input between two images.
void ImagesViewer::queryImageTimerFired()
{
    if (!m_picturesToQueryImages.isEmpty()) {
        // Taken out of the queue before the source is asked, so a source that returns no image
        // isn't asked for it again in this round.
        ImagesViewerPictureLayer *picture = m_picturesToQueryImages.takeFirst();
        picture->queryImageFromDataSource();
    }
    if (m_picturesToQueryImages.isEmpty())
        stopCheckForLayersNeedingImagesTimer();
}

void ImagesViewer::viewFrameDidChange()
{
    const QRectF bounds = layer()->bounds();
    m_picturesContainerLayer->setFrame(bounds);
    // The label lies between the two buttons: in a width of 300 it runs from 28 to 272, where the
    // forward button begins. Below a width of 56 it is kept at zero instead of going negative.
    m_labelLayer->setFrame(QRectF(28, bounds.height() - 24, std::max<qreal>(0, bounds.width() - 56), 20));
    m_backButton->setFrame(QRectF(4, bounds.height() - 28, 24, 24));
    m_forwardButton->setFrame(QRectF(bounds.width() - 28, bounds.height() - 28, 24, 24));
    if (m_noImagesPresentLayer)
        m_noImagesPresentLayer->setFrame(
            bounds.adjusted(splashInset, splashInset, -splashInset, -splashInset));
    // Not animated, so the row keeps up with a window being resized.
    updateLayerPositions(false);
}

QPainter::RenderHints ImagesViewer::renderHints() const
{
    // While the row moves it is painted without smoothing, to keep the frames cheap. The repaint
    // at the end of the row animation in updateLayerPositions brings the base class's hints back.
    if (m_picturesContainerLayer->hasAnimations())
        return {};
    return BaseCALayerNSView::renderHints();
}

void ImagesViewer::reflectionSettingDidChange()
{
    // The setting is read while drawing, so a redraw is enough and no image is loaded again.
    for (ImagesViewerPictureLayer *picture : std::as_const(m_pictureLayers))
        picture->setNeedsDisplay();
}

void ImagesViewer::wheelEvent(QWheelEvent *event)
{
    // One notch (120) is one line; a wheel turned towards the left is positive.
    const float deltaX = float(event->angleDelta().x()) / 120.0f;
    // The model moves its index itself here, without setFrontPictureIndex, so placing the layers
    // and emitting the signal are done below.
    const qint32 before = frontPictureIndex();
    const ImagesViewerModel::ScrollResult result = m_model.scrollWheel(deltaX);
    if (result == ImagesViewerModel::ScrollResult::PassedOn) {
        // An ignored event goes on to the parent widget, so a vertical turn can still scroll what
        // surrounds the viewer.
        event->ignore();
        return;
    }
    event->accept();
    if (result == ImagesViewerModel::ScrollResult::Moved && frontPictureIndex() != before) {
        updateLayerPositions();
        updateLabelAndButtons();
        emit frontPictureIndexChanged(frontPictureIndex());
    }
}

void ImagesViewer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        setFrontPictureIndex(frontPictureIndex() - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setFrontPictureIndex(frontPictureIndex() + 1);
        break;
    default:
        // Escape and the like still reach the popover or window around the viewer.
        event->ignore();
        return;
    }
    // Also accepted at either end of the row, where the index can't change, so the key doesn't act
    // on something outside.
    event->accept();
}

// One registered type among the data is enough for the offer, but the data source has the last
// word on the local file paths.
bool ImagesViewer::acceptsDrag(const QMimeData *data)
{
    if (!m_dataSource || !data || m_registeredDraggedTypes.isEmpty())
        return false;
    bool offered = false;
    for (const QString &type : m_registeredDraggedTypes)
        offered = offered || data->hasFormat(type);
    return offered && m_dataSource->areFilesNamesValidForDrop(filePathsOfMimeData(data), this);
}

void ImagesViewer::dragEnterEvent(QDragEnterEvent *event)
{
    // An enter event is a kind of move event, so both follow the same decision.
    dragMoveEvent(event);
}

void ImagesViewer::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrag(event->mimeData())) {
        // Set to a copy whatever the drag proposed, so that the sending program doesn't remove its
        // files after a move.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ImagesViewer::dropEvent(QDropEvent *event)
{
    // The data is checked again at the drop, before the source receives the paths.
    if (!m_dataSource || !acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_dataSource->filesNamesDropped(filePathsOfMimeData(event->mimeData()), this);
}

void ImagesViewer::showEvent(QShowEvent *event)
{
    BaseCALayerNSView::showEvent(event);
    // A queue made while the viewer was hidden wasn't started, so it is built again now that
    // isVisible() holds.
    checkForLayersNeedingImages();
}

void ImagesViewer::hideEvent(QHideEvent *event)
{
    // The queue may keep its entries; the next showEvent builds it anew.
    BaseCALayerNSView::hideEvent(event);
    // Nothing is loaded for a viewer that is not shown.
    stopCheckForLayersNeedingImagesTimer();
}

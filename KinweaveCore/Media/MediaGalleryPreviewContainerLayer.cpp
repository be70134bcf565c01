/*
 * Shows one medium of a holder large, on a white mount over a dimmed ground, and steps through the
 * list it was given. The index into that list is the central state: when it changes,
 * showCurrentMedia() takes a picture that is at hand, lays the layer out and asks the gallery for
 * a better one, which can be handed in through setPicture(). Layout derives the mount from the
 * picture's proportions, and drawing, hit testing and the requested picture size read that same
 * rectangle. Closing and editing are passed on to the gallery.
 */
#include "KinweaveCore/Media/MediaGalleryPreviewContainerLayer.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Drawing/TextButtonLayer.h"
#include "KinweaveCore/Drawing/TextLayer.h"
#include "KinweaveCore/Media/MediaGalleryLayer.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr qreal mountBorder = 12;
constexpr qreal captionHeight = 34;
constexpr qreal sideRoom = 76;
constexpr qreal bottomButtonsHeight = 30;
constexpr qreal bottomMargin = 20;
constexpr qreal holderTextHeight = 24;

TextButtonLayer *makeTextButton(QObject *parent)
{
    auto *button = new TextButtonLayer(parent);
    button->setTitleFontSize(13);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(QColor(255, 255, 255, 45));
    button->setBorder(QColor(255, 255, 255, 150), 1);
    button->setCornerRadius(7);
    button->setZPosition(10);
    return button;
}
} // namespace

// A medium missing from mediaInScope gives index -1, which is raised to 0, so the first of the
// list is shown; with an empty list currentMedia() is null. showCurrentMedia() runs last because
// it titles and places the child layers created above.
MediaGalleryPreviewContainerLayer::MediaGalleryPreviewContainerLayer(MediaGalleryLayer *gallery,
    MediaContainer *holder, BaseMedia *media, const QList<BaseMedia *> &mediaInScope)
    : CALayerResponder(gallery)
    , m_gallery(gallery)
    , m_holder(holder)
    , m_mediaInScope(mediaInScope)
    , m_index(std::max<int>(0, int(mediaInScope.indexOf(media))))
    , m_previousButton(new ButtonLayer(this))
    , m_nextButton(new ButtonLayer(this))
    , m_closeButton(new ButtonLayer(this))
    , m_editButton(makeTextButton(this))
    , m_editObjectButton(makeTextButton(this))
    , m_holderText(new TextLayer(this))
{
    m_previousButton->setImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SlideshowPreviousButton")));
    m_nextButton->setImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("SlideshowNextButton")));
    m_closeButton->setImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("MediaGalleryCloseButton")));
    m_previousButton->setAction([this] { previous(); });
    m_nextButton->setAction([this] { next(); });
    m_closeButton->setAction([this] { close(); });
    m_editButton->setAction([this] { edit(); });
    m_editObjectButton->setAction([this] { editObjectEditObjectButton(); });
    m_holderText->setFont(BRDrawing_FontsHelper::defaultPlattformFontOfSize(14));
    m_holderText->setForegroundColor(Qt::white);
    m_holderText->setShadow(0.6);
    for (DrawingLayer *layer : std::initializer_list<DrawingLayer *> {
             m_previousButton, m_nextButton, m_closeButton, m_editButton, m_editObjectButton, m_holderText}) {
        layer->setZPosition(10);
        addSublayer(layer);
    }
    // The holder stays the same for the preview's life, so its button name and title are set once
    // here. The edit button's name depends on the medium shown and is set in updateButtons().
    m_editObjectButton->setTitle(MediaGalleryLayer::editObjectButtonNameForMediaContainer(m_holder));
    m_editObjectButton->setHidden(m_editObjectButton->title().isEmpty());
    m_holderText->setString(MediaGalleryLayer::titleForMediaContainer(m_holder));
    setNeedsDisplay();
    showCurrentMedia();
}

MediaGalleryPreviewContainerLayer::~MediaGalleryPreviewContainerLayer() = default;

BaseMedia *MediaGalleryPreviewContainerLayer::currentMedia() const
{
    return m_index >= 0 && m_index < m_mediaInScope.size() ? m_mediaInScope.at(m_index) : nullptr;
}

void MediaGalleryPreviewContainerLayer::previous()
{
    if (!canShowPrevious())
        return;
    --m_index;
    showCurrentMedia();
}

void MediaGalleryPreviewContainerLayer::next()
{
    if (!canShowNext())
        return;
    ++m_index;
    showCurrentMedia();
}

void MediaGalleryPreviewContainerLayer::close()
{
    // A preview that is no longer the gallery's current one must not take down the one that
    // followed it.
    if (m_gallery && m_gallery->currentPreviewContainerLayer() == this)
        m_gallery->removeCurrentPreviewLayer();
}

void MediaGalleryPreviewContainerLayer::edit()
{
    if (m_gallery)
        m_gallery->previewDidClickEdit(this);
}

void MediaGalleryPreviewContainerLayer::editObjectEditObjectButton()
{
    if (m_gallery)
        m_gallery->previewDidClickEditObject(this);
}

QString MediaGalleryPreviewContainerLayer::editButtonName() const
{
    return MediaGalleryLayer::editButtonNameForMedia(currentMedia());
}

QString MediaGalleryPreviewContainerLayer::editObjectButtonName() const
{
    return MediaGalleryLayer::editObjectButtonNameForMediaContainer(m_holder);
}

void MediaGalleryPreviewContainerLayer::setPicture(const QImage &picture)
{
    m_picture = picture;
    // The new picture may have other proportions, so the mount is fitted again. Passing the
    // present frame means no change of size, so this layout cannot request yet another picture and
    // start a loop.
    layoutInRect(frame());
    setNeedsDisplay();
}

bool MediaGalleryPreviewContainerLayer::removeMediaNoLongerAlive()
{
    // Taken before the list is replaced, since m_index counts places in the old list.
    BaseMedia *current = currentMedia();
    QList<BaseMedia *> alive;
    for (BaseMedia *media : std::as_const(m_mediaInScope)) {
        if (media->isAlive())
            alive.append(media);
    }
    // Here the old list and index stay as they are; it is for the caller to act on the false.
    if (alive.isEmpty() || !m_holder || !m_holder->isAlive())
        return false;
    if (alive.size() == m_mediaInScope.size())
        return true;
    const int oldIndex = m_index;
    m_mediaInScope = alive;
    // A current medium that is alive stays shown at its new place. If it is gone, the old index is
    // kept within the shorter list: of A B C D with C shown and removed, index 2 gives D; with D
    // shown and removed, index 3 is clamped to 2 and gives C.
    m_index = current && current->isAlive() ? int(alive.indexOf(current))
                                            : std::clamp(oldIndex, 0, int(alive.size()) - 1);
    showCurrentMedia();
    return true;
}

// The order matters: the picture is chosen first because its proportions shape the mount, the
// button titles are set before the layout that measures them, and the request goes last because
// its size comes from the new mount.
void MediaGalleryPreviewContainerLayer::showCurrentMedia()
{
    BaseMedia *media = currentMedia();
    m_picture = QImage();
    if (media && m_gallery) {
        if (MediaGalleryImageLayer *tile = m_gallery->imageLayerForMedia(media, m_holder);
            tile && tile->hasPicture())
            m_picture = tile->picture();
    }
    if (m_picture.isNull() && media)
        m_picture = media->icon();
    updateButtons();
    layoutInRect(frame());
    setNeedsDisplay();
    if (m_gallery)
        m_gallery->requestPreviewPicture(this, pictureRoomInPixels());
}

void MediaGalleryPreviewContainerLayer::updateButtons()
{
    m_previousButton->setEnabled(canShowPrevious());
    m_nextButton->setEnabled(canShowNext());
    m_previousButton->setHidden(m_mediaInScope.size() < 2);
    m_nextButton->setHidden(m_mediaInScope.size() < 2);
    m_editButton->setTitle(editButtonName());
}

// The picture's area inside the mount, in device pixels. A mount of 741 by 584 leaves 717 by 538,
// which is 1434 by 1076 pixels at scale 2. While the mount is still empty the difference is
// negative and an invalid QSize is returned.
QSize MediaGalleryPreviewContainerLayer::pictureRoomInPixels() const
{
    const QSizeF room = m_mountRect.size() - QSizeF(2 * mountBorder, mountBorder + captionHeight);
    if (!(room.width() > 0 && room.height() > 0))
        return QSize();
    return (room * std::max<qreal>(1, contentsScale())).toSize();
}

void MediaGalleryPreviewContainerLayer::layoutInRect(const QRectF &rect)
{
    if (rect.isEmpty())
        return;
    // Must be compared before setFrame() replaces the old size.
    const bool resized = rect.size() != frame().size();
    setFrame(rect);
    const qreal w = rect.width();
    const qreal h = rect.height();
    m_closeButton->setFrame(QRectF(w - 46, 16, 30, 30));
    m_previousButton->setFrame(QRectF(16, h / 2 - 22, 44, 44));
    m_nextButton->setFrame(QRectF(w - 60, h / 2 - 22, 44, 44));

    const qreal buttonsTop = h - bottomMargin - bottomButtonsHeight;
    const qreal editWidth = m_editButton->requiredWidth() + 28;
    const qreal objectWidth = m_editObjectButton->isHidden() ? 0 : m_editObjectButton->requiredWidth() + 28;
    const qreal gap = objectWidth > 0 ? 12 : 0;
    // With button widths of 100 and 120 in a layer 1000 wide, the pair starts at 384 and the
    // second button at 496. When the second is hidden, its width and the gap are 0 and the first
    // is centred alone.
    qreal x = std::round((w - editWidth - gap - objectWidth) / 2);
    m_editButton->setFrame(QRectF(x, buttonsTop, editWidth, bottomButtonsHeight));
    x += editWidth + gap;
    m_editObjectButton->setFrame(QRectF(x, buttonsTop, objectWidth, bottomButtonsHeight));
    const qreal textTop = buttonsTop - 10 - holderTextHeight;
    m_holderText->setFrame(QRectF(sideRoom, textTop, std::max<qreal>(0, w - 2 * sideRoom), holderTextHeight));

    // The mount fits the picture's proportions into the room left between the buttons.
    const QRectF room(
        sideRoom, 24, std::max<qreal>(0, w - 2 * sideRoom), std::max<qreal>(0, textTop - 8 - 24));
    // In a layer of 1000 by 700 the text starts at 616, the room is 848 by 584 and the picture's
    // part of it 824 by 538. The lower bound of 1 keeps the size positive in a tiny window.
    const QSizeF pictureRoom(std::max<qreal>(1, room.width() - 2 * mountBorder),
        std::max<qreal>(1, room.height() - mountBorder - captionHeight));
    QSizeF pictureSize =
        m_picture.isNull() ? QSizeF(4, 3) : BRDrawing_ImagesHelper::sizeOfPlattformImage(m_picture);
    if (m_picture.isNull() || pictureSize.width() < 1 || pictureSize.height() < 1)
        pictureSize = QSizeF(4, 3);
    // In that example a 4:3 picture is limited by the height and becomes 717.3 by 538, so the
    // rounded mount is 741 by 584 at (129, 24).
    const QSizeF fitted = pictureSize.scaled(pictureRoom, Qt::KeepAspectRatio);
    const QSizeF mount(fitted.width() + 2 * mountBorder, fitted.height() + mountBorder + captionHeight);
    const QRectF mountRect(std::round(room.center().x() - mount.width() / 2),
        std::round(room.center().y() - mount.height() / 2), std::round(mount.width()),
        std::round(mount.height()));
    if (mountRect != m_mountRect) {
        // Only growth calls for a larger picture, as a smaller mount just scales the present one
        // down; the margin of 1 ignores rounding. Layouts with an unchanged size do not ask here,
        // since showCurrentMedia() sends its own request afterwards.
        const bool grew =
            mountRect.width() > m_mountRect.width() + 1 || mountRect.height() > m_mountRect.height() + 1;
        m_mountRect = mountRect;
        setNeedsDisplay();
        if (resized && grew && m_gallery)
            m_gallery->requestPreviewPicture(this, pictureRoomInPixels());
    }
}

bool MediaGalleryPreviewContainerLayer::mouseDown(const QPointF &point)
{
    // Kept until the release, so that a press begun on the mount and let go beside it does not
    // close the preview.
    m_pressedOutsideMount = !m_mountRect.contains(point);
    // The preview takes every press, so nothing of the gallery beneath it is hit.
    return true;
}

bool MediaGalleryPreviewContainerLayer::mouseUp(const QPointF &point, bool inside, bool mouseDraggedAfterDown)
{
    if (m_pressedOutsideMount && inside && !mouseDraggedAfterDown && !m_mountRect.contains(point))
        close();
    m_pressedOutsideMount = false;
    return true;
}

void MediaGalleryPreviewContainerLayer::drawInContext(QPainter *context)
{
    context->setRenderHint(QPainter::Antialiasing);
    context->setRenderHint(QPainter::SmoothPixmapTransform);
    context->fillRect(bounds(), QColor(20, 20, 20, 215));
    if (m_mountRect.isEmpty())
        return;
    // Four translucent shapes are laid over each other from the widest to the narrowest, so the
    // shade is darkest near the mount and fades outward. The offsets 3 and 5 push it down: the
    // widest reaches 5 above the mount and 13 below.
    for (int i = 8; i >= 1; i -= 2) {
        QPainterPath shadow;
        shadow.addRoundedRect(m_mountRect.adjusted(-i, -i + 3, i, i + 5), 4 + i, 4 + i);
        context->fillPath(shadow, QColor(0, 0, 0, 30));
    }
    context->fillRect(m_mountRect, Qt::white);
    // These margins must match the ones layoutInRect() adds around the fitted picture.
    const QRectF pictureRect(m_mountRect.left() + mountBorder, m_mountRect.top() + mountBorder,
        m_mountRect.width() - 2 * mountBorder, m_mountRect.height() - mountBorder - captionHeight);
    if (!m_picture.isNull()) {
        // Fitted once more because rounding the mount can shift its proportions slightly, which
        // would stretch the picture.
        const QRectF target = BRDrawing_GeometryHelper::fittedRectInBounds(
            pictureRect, BRDrawing_ImagesHelper::sizeOfPlattformImage(m_picture));
        context->drawImage(target, m_picture);
    }
    BaseMedia *media = currentMedia();
    const QString title = media ? media->titleOrUnnamedString() : QString();
    BRDrawing_StringDrawingHelper::drawString(context, title,
        QRectF(m_mountRect.left() + 10, m_mountRect.bottom() - captionHeight + 8, m_mountRect.width() - 20,
            captionHeight - 10),
        BRDrawing_FontsHelper::defaultPlattformFontOfSize(14), QColor(50, 50, 50),
        BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);
}

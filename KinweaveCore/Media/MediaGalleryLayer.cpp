/*
 * Shows the media of a database as a board of mounted tiles, grouped under one label per holder.
 * rebuild() turns the context's relations into sections, which are then sorted, filtered into
 * their shown lists and laid out by index. cull() creates, reuses and places layers just for the
 * part near the visible rectangle. Sorting and filtering invalidate the layout, and refreshLook()
 * raises a generation number by which layers learn that they must be configured again. Thumbnails
 * and PDF pages arrive later, so their callbacks check that the layer or gallery still wants them.
 * Between beginConfiguration() and endConfiguration() the setters just note what changed.
 */
#include "KinweaveCore/Media/MediaGalleryLayer.h"

#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Media/MediaGalleryPreviewContainerLayer.h"
#include "KinweaveCore/Media/MediaKinds.h"
#include "KinweaveCore/Media/MediaPDFPages.h"
#include "KinweaveCore/Media/MediaPictureReading.h"
#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/FamilyEvent.h"
#include "KinweaveCore/Model/Entities/MediaPDF.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/Entities/MediaRelation.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/Entities/PersonFact.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Parallel.h"

#include "platform/Deferred.h"
#include "platform/Localization.h"

#include <QCollator>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
// Names under which the deferred calls are filed, so that rebuild() and layoutIfNeeded() can
// cancel the waiting call of their own kind when they run earlier.
const QString rebuildCall = QStringLiteral("rebuild");
const QString layoutCall = QStringLiteral("layout");

// The board under the images.
const QColor boardColor(239, 236, 230);
// Under and after the title of a mount.
constexpr qreal mountBorder = 8;
// The smallest image height the gallery accepts is 40, so the picture keeps at least 40 - 8 - 24 =
// 8 of height between border and caption.
constexpr qreal captionHeight = 24;
// How far beyond the visible part layers are kept, in image heights.
constexpr qreal keptRowsBeyondVisible = 1;
constexpr qreal maximumRotation = 0.045; // about 2.5 degrees

QString text(const char *key)
{
    return L(MediaGalleryLayer::textTable, key);
}

// Facts share the kind of person events, so code that must tell them apart has to test the type
// itself. For a null or unlisted holder known becomes false and the returned kind means nothing;
// check known before using the result.
MediaGalleryLayer::HolderKind holderKindOf(const MediaContainer *holder, bool *known)
{
    *known = true;
    if (dynamic_cast<const Person *>(holder))
        return MediaGalleryLayer::HolderPerson;
    if (dynamic_cast<const PersonEvent *>(holder) || dynamic_cast<const PersonFact *>(holder))
        return MediaGalleryLayer::HolderPersonEvent;
    if (dynamic_cast<const Family *>(holder))
        return MediaGalleryLayer::HolderFamily;
    if (dynamic_cast<const FamilyEvent *>(holder))
        return MediaGalleryLayer::HolderFamilyEvent;
    if (dynamic_cast<const Source *>(holder))
        return MediaGalleryLayer::HolderSource;
    if (dynamic_cast<const Place *>(holder))
        return MediaGalleryLayer::HolderPlace;
    *known = false;
    return MediaGalleryLayer::HolderPerson;
}

// The person or family an event or fact belongs to, whose name its label shows.
ManagedObject *ownerOfHolder(const MediaContainer *holder)
{
    if (auto *event = dynamic_cast<const PersonEvent *>(holder))
        return event->person();
    if (auto *fact = dynamic_cast<const PersonFact *>(holder))
        return fact->person();
    if (auto *event = dynamic_cast<const FamilyEvent *>(holder))
        return event->family();
    // Persons, families, sources and places end here: they carry their own name and need no owner
    // in front of it.
    return nullptr;
}

// The images are masks: drawInContext() uses their shape and fills it with the ink colour of the
// label.
QImage iconForHolderKind(MediaGalleryLayer::HolderKind kind)
{
    switch (kind) {
    case MediaGalleryLayer::HolderPerson:
        return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditPersonMaskIcon"));
    case MediaGalleryLayer::HolderFamily:
        return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditFamilyMaskIcon"));
    case MediaGalleryLayer::HolderPersonEvent:
    case MediaGalleryLayer::HolderFamilyEvent:
        return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EventsReportMaskIcon"));
    case MediaGalleryLayer::HolderSource:
        return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditSourceMaskIcon"));
    case MediaGalleryLayer::HolderPlace:
        return BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditPlaceMaskIcon"));
    }
    // A null image makes the label draw without an icon, with its title starting at x 12 instead
    // of 34.
    return QImage();
}

// Each kind answers to its own switch. Media of no known kind stay hidden whatever the switches
// say.
bool kindIsShown(const BaseMedia *media, bool pictures, bool pdfs, bool audio, bool videos, bool urls)
{
    switch (MediaKinds::kindOfEntity(media->entityName())) {
    case MediaKinds::Kind::Picture:
        return pictures;
    case MediaKinds::Kind::PDF:
        return pdfs;
    case MediaKinds::Kind::Audio:
        return audio;
    case MediaKinds::Kind::Video:
        return videos;
    case MediaKinds::Kind::URL:
        return urls;
    case MediaKinds::Kind::None:
        break;
    }
    return false;
}
} // namespace

// MARK: holder label

MediaGalleryHolderLayer::MediaGalleryHolderLayer(QObject *parent)
    : ButtonLayer(parent)
{
}

// Returns without a repaint when nothing visible changed. The icon is not compared because the
// gallery derives it from the holder's kind, and a holder does not change its kind.
void MediaGalleryHolderLayer::configure(MediaContainer *holder, const QString &title, const QImage &icon,
    int count, const QColor &color, bool colored)
{
    if (holder == m_holder && title == m_title && count == m_count && color == m_color
        && colored == m_colored)
        return;
    m_holder = holder;
    m_title = title;
    m_icon = icon;
    m_count = count;
    m_color = color;
    m_colored = colored;
    setNeedsDisplay();
}

// Draws the band first, then icon, count pill and title on top. The pill is measured before the
// title, because the title gets just the width that icon and pill leave over.
void MediaGalleryHolderLayer::drawInContext(QPainter *context)
{
    const QRectF bounds = this->bounds();
    context->setRenderHint(QPainter::Antialiasing);
    // A darker shade of the holder's colour keeps text and icon readable on the pale band of the
    // same colour.
    const QColor ink = m_colored ? m_color.darker(150) : QColor(70, 70, 70);
    // A band in the holder's colour, stronger while the pointer is over it.
    QColor band = m_colored ? m_color : QColor(200, 200, 200);
    band.setAlphaF(isHighlighted() || isPressed() ? 0.45 : 0.25);
    QPainterPath path;
    path.addRoundedRect(bounds.adjusted(0, 2, 0, -2), 6, 6);
    context->fillPath(path, band);
    context->fillRect(
        QRectF(bounds.left(), bounds.top() + 2, 4, bounds.height() - 4), m_colored ? m_color : ink);

    qreal x = 12;
    if (!m_icon.isNull()) {
        const QRectF iconRect(x, (bounds.height() - 16) / 2, 16, 16);
        context->drawImage(iconRect, BRDrawing_ImagesHelper::createColorFilledImage(m_icon, ink));
        x += 22;
    }
    const QString count = QString::number(m_count);
    const QFont countFont = BRDrawing_FontsHelper::defaultSemiBoldPlattformFontOfSize(11);
    // The extra 14 leaves 7 on either side of the digits, so the pill grows with the number and
    // its round ends stay clear of the text.
    const qreal countWidth = BRDrawing_StringDrawingHelper::sizeOfString(count, countFont).width() + 14;
    const QRectF pill(bounds.right() - countWidth - 8, (bounds.height() - 18) / 2, countWidth, 18);
    QPainterPath pillPath;
    pillPath.addRoundedRect(pill, 9, 9);
    context->fillPath(pillPath, QColor(255, 255, 255, 200));
    BRDrawing_StringDrawingHelper::drawString(context, count, pill.adjusted(0, 2, 0, 0), countFont, ink,
        BRDrawing_StringDrawingHelper::AlignmentCenter, BRDrawing_StringDrawingHelper::LineBreakByClipping);
    const QFont font = BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(13);
    // Ends 8 before the pill. A title too long for this is cut at its end and never runs under the
    // count.
    const QRectF titleRect(x, (bounds.height() - 18) / 2, pill.left() - x - 8, 20);
    BRDrawing_StringDrawingHelper::drawString(context, m_title, titleRect, font, ink,
        BRDrawing_StringDrawingHelper::AlignmentLeft,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingTail);
}

// MARK: image

MediaGalleryImageLayer::MediaGalleryImageLayer(QObject *parent)
    : ButtonLayer(parent)
{
}

// The observation must not outlive the layer it reports to.
MediaGalleryImageLayer::~MediaGalleryImageLayer()
{
    setThumbnailObservation(0);
}

// Only a change of medium throws the loaded picture away. A new title, colour or pin repaints the
// tile with the picture it already has, so changing the look of the gallery causes no reloading.
void MediaGalleryImageLayer::configure(BaseMedia *media, MediaContainer *holder, const QString &title,
    const QColor &color, bool colored, int pinMode)
{
    if (media == m_media && holder == m_holder && title == m_title && color == m_color && colored == m_colored
        && pinMode == m_pinMode)
        return;
    if (media != m_media) {
        m_picture = QImage();
        m_placeholder = QImage();
    }
    m_media = media;
    m_holder = holder;
    m_title = title;
    m_color = color;
    m_colored = colored;
    m_pinMode = pinMode;
    setNeedsDisplay();
}

// Null over null is skipped to save a repaint. Null over an existing picture does clear it, and
// the tile falls back to its placeholder.
void MediaGalleryImageLayer::setPicture(const QImage &picture)
{
    if (picture.isNull() && m_picture.isNull())
        return;
    m_picture = picture;
    setNeedsDisplay();
}

void MediaGalleryImageLayer::setPlaceholder(const QImage &icon)
{
    m_placeholder = icon;
    setNeedsDisplay();
}

// Prepares the layer for reuse. The observation ends first, so a thumbnail of the old medium can
// no longer reach it. Title, colours and pin mode may stay, since the null medium makes the next
// configure() with a real one take effect in full.
void MediaGalleryImageLayer::clear()
{
    setThumbnailObservation(0);
    m_media = nullptr;
    m_holder = nullptr;
    m_picture = QImage();
    m_placeholder = QImage();
    discardContents();
}

// The layer owns one observation at a time: a new one removes the previous one, and 0 just ends
// it. Pass an observation once and leave its removal to the layer.
void MediaGalleryImageLayer::setThumbnailObservation(int observation)
{
    if (m_thumbnailObservation)
        KeyValueCoding::removeObserver(m_thumbnailObservation);
    m_thumbnailObservation = observation;
}

// The frame reaches beyond the mount by the padding on each side, for shadow and pin. That ring
// can overlap neighbouring tiles when the spacing is small, so it takes no clicks.
bool MediaGalleryImageLayer::containsPoint(const QPointF &point) const
{
    return bounds().adjusted(padding, padding, -padding, -padding).contains(point);
}

// Paints from back to front: shadow, paper, coloured strip, picture, title, and the pin or tape
// last so that it lies over the mount's upper edge.
void MediaGalleryImageLayer::drawInContext(QPainter *context)
{
    context->setRenderHint(QPainter::Antialiasing);
    context->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF mount = bounds().adjusted(padding, padding, -padding, -padding);
    // A soft shadow: a few widening rounded rectangles, fainter outwards.
    for (int i = 4; i >= 1; --i) {
        QPainterPath shadow;
        // The offsets push the shadow to the lower right. For i = 4 it reaches 3 beyond the mount
        // on the left and 2 above, but 5 on the right and 7 below. Where all four overlap, their
        // faint blacks add up to roughly 20 percent.
        shadow.addRoundedRect(mount.adjusted(-i + 1, -i + 2, i + 1, i + 3), 3 + i, 3 + i);
        context->fillPath(shadow, QColor(0, 0, 0, 14));
    }
    QColor paper = Qt::white;
    if (isHighlighted() || isPressed())
        paper = QColor(255, 253, 240);
    context->fillRect(mount, paper);
    if (m_colored && m_color.isValid()) {
        QColor strip = m_color;
        strip.setAlphaF(0.18);
        context->fillRect(
            QRectF(mount.left(), mount.bottom() - captionHeight, mount.width(), captionHeight), strip);
        context->fillRect(QRectF(mount.left(), mount.bottom() - 3, mount.width(), 3), m_color);
    }

    // What the mount leaves for the picture: a border at the left, right and top, and the caption
    // in place of a bottom border.
    const QRectF room(mount.left() + mountBorder, mount.top() + mountBorder, mount.width() - 2 * mountBorder,
        mount.height() - mountBorder - captionHeight);
    if (!m_picture.isNull()) {
        const QRectF target = BRDrawing_GeometryHelper::fittedRectInBounds(
            room, BRDrawing_ImagesHelper::sizeOfPlattformImage(m_picture));
        context->drawImage(target, m_picture);
        context->setPen(QPen(QColor(0, 0, 0, 30), 1));
        // Half a unit inwards puts the middle of the one-unit pen on pixel centres, so at scale 1
        // the outline stays sharp and does not spill over the picture's edge.
        context->drawRect(target.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        context->fillRect(room, QColor(236, 236, 236));
        if (!m_placeholder.isNull()) {
            // The icon takes 60 percent of the shorter side, but at most 64. A room 50 high gives
            // 30, one 200 high stops at 64.
            const qreal edge = std::min<qreal>(64, std::min(room.width(), room.height()) * 0.6);
            const QRectF iconRect(room.center().x() - edge / 2, room.center().y() - edge / 2, edge, edge);
            context->drawImage(iconRect,
                BRDrawing_ImagesHelper::createColorFilledImage(m_placeholder, QColor(140, 140, 140)));
        }
    }
    const QFont font = BRDrawing_FontsHelper::defaultPlattformFontOfSize(11);
    // Cutting in the middle keeps the beginning and the end of a long title readable.
    BRDrawing_StringDrawingHelper::drawString(context, m_title,
        QRectF(mount.left() + 6, mount.bottom() - captionHeight + 5, mount.width() - 12, captionHeight - 6),
        font, QColor(60, 60, 60), BRDrawing_StringDrawingHelper::AlignmentCenter,
        BRDrawing_StringDrawingHelper::LineBreakByTruncatingMiddle);

    // Without section colours the pin has one fixed red.
    const QColor pinColor = m_colored && m_color.isValid() ? m_color : QColor(205, 45, 40);
    const QPointF top(mount.center().x(), mount.top());
    if (m_pinMode == MediaGalleryLayer::PinPushPin) {
        // A round pin head with a highlight, its shadow falling to the lower right.
        context->setPen(Qt::NoPen);
        context->setBrush(QColor(0, 0, 0, 60));
        context->drawEllipse(top + QPointF(2, 3), 6.5, 6.5);
        QRadialGradient head(top + QPointF(-2, -2), 8);
        head.setColorAt(0, pinColor.lighter(170));
        head.setColorAt(1, pinColor.darker(120));
        context->setBrush(head);
        context->drawEllipse(top + QPointF(0, 1), 6.5, 6.5);
    } else if (m_pinMode == MediaGalleryLayer::PinTape) {
        // The painter is moved to the mount's top middle before turning, so the tape, whose
        // rectangle is centred on the origin, tilts about its own centre. The restore undoes both
        // for whatever is painted afterwards.
        context->save();
        context->translate(top + QPointF(0, 2));
        context->rotate(-4);
        const QRectF tape(-28, -8, 56, 16);
        context->fillRect(tape, QColor(245, 235, 190, 190));
        context->setPen(QPen(QColor(200, 190, 150, 160), 0.5));
        context->drawRect(tape);
        context->restore();
    }
}

// MARK: gallery

MediaGalleryLayer::MediaGalleryLayer(ManagedObjectContext *context, QObject *parent)
    : DrawingLayer(parent)
    , m_context(context)
{
    setBackgroundColor(boardColor);
    // Without a context the gallery stays empty. With one, changes lead to a rebuild, and its end
    // makes the gallery drop its pointers to the objects.
    if (context) {
        connect(context, &ManagedObjectContext::objectsDidChange, this, &MediaGalleryLayer::contextDidChange);
        connect(context, &ManagedObjectContext::willBeDestroyed, this, &MediaGalleryLayer::forgetEverything);
    }
}

MediaGalleryLayer::~MediaGalleryLayer()
{
    // Calls still waiting for a rebuild or a layout have no purpose once the gallery goes.
    Deferred::cancelAll(this);
    // The layers are children and go with the gallery; their observations go first.
    for (MediaGalleryImageLayer *layer : std::as_const(m_imageLayers))
        layer->setThumbnailObservation(0);
    for (MediaGalleryImageLayer *layer : std::as_const(m_reusableImageLayers))
        layer->setThumbnailObservation(0);
}

ManagedObjectContext *MediaGalleryLayer::managedObjectContext() const
{
    return m_context;
}

// Calls nest, and each needs its endConfiguration(). Until the outermost one ends, setters store
// their values and flags, so changing several options costs one pass instead of one per option.
void MediaGalleryLayer::beginConfiguration()
{
    ++m_configurationLevel;
}

// An end without a beginning is ignored, and an inner end merely lowers the level. The outermost
// end does the noted work in the order of dependence: sections first, then the shown lists, then
// colours and layers.
void MediaGalleryLayer::endConfiguration()
{
    if (m_configurationLevel == 0)
        return;
    if (--m_configurationLevel > 0)
        return;
    if (m_orderChangedWhileConfiguring)
        sortSections();
    if (m_filterChangedWhileConfiguring || m_orderChangedWhileConfiguring)
        applyFilter();
    // The level has reached 0 by now, so refreshLook() does its work here instead of setting its
    // flag again.
    if (m_lookChangedWhileConfiguring || m_filterChangedWhileConfiguring || m_orderChangedWhileConfiguring)
        refreshLook();
    m_lookChangedWhileConfiguring = m_filterChangedWhileConfiguring = m_orderChangedWhileConfiguring = false;
}

// Bounds the size before comparing it, so repeating an out-of-range value changes nothing: 10 by
// 3000 becomes 40 by 2000 each time. The lower bound also keeps the divisor of the column count
// above zero.
void MediaGalleryLayer::setImagesSize(const QSizeF &size)
{
    const QSizeF bounded(
        std::clamp<qreal>(size.width(), 40, 2000), std::clamp<qreal>(size.height(), 40, 2000));
    if (bounded == m_imagesSize)
        return;
    m_imagesSize = bounded;
    invalidateLayout();
    refreshLook();
}

// A spacing of 0 is allowed; the outer margin and the gap between sections have their own minimum
// in requiredHeightForWidth().
void MediaGalleryLayer::setSpacing(int spacing)
{
    spacing = std::clamp(spacing, 0, 500);
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    invalidateLayout();
    refreshLook();
}

// Colours move nothing, so the layout stays valid and only the look is renewed.
void MediaGalleryLayer::setColoringMode(int mode)
{
    if (mode == m_coloringMode)
        return;
    m_coloringMode = mode;
    refreshLook();
}

void MediaGalleryLayer::setSortingMode(int mode)
{
    if (mode == m_sortingMode)
        return;
    m_sortingMode = mode;
    // Sorting waits for endConfiguration(), since the sections may well be reordered or filtered
    // again before it.
    if (isConfiguring()) {
        m_orderChangedWhileConfiguring = true;
        return;
    }
    sortSections();
    applyFilter();
    refreshLook();
}

void MediaGalleryLayer::setPinMode(int mode)
{
    if (mode == m_pinMode)
        return;
    m_pinMode = mode;
    refreshLook();
}

// No layout change is needed: the turn is a transform on the layer, and the cull() within
// refreshLook() places the layers near the visible part again with or without it.
void MediaGalleryLayer::setIrregularlyRotateImageLayers(bool rotate)
{
    if (rotate == m_irregularlyRotate)
        return;
    m_irregularlyRotate = rotate;
    refreshLook();
}

// Generates the setters of the kind switches. They filter the media already fetched, so showing or
// hiding a kind does not read the context again; during a configuration the filtering waits for
// its end.
#define KW_GALLERY_SHOW_SETTER(Setter, member)                                                               \
    void MediaGalleryLayer::Setter(bool show)                                                                \
    {                                                                                                        \
        if (show == member)                                                                                  \
            return;                                                                                          \
        member = show;                                                                                       \
        if (isConfiguring()) {                                                                               \
            m_filterChangedWhileConfiguring = true;                                                          \
            return;                                                                                          \
        }                                                                                                    \
        applyFilter();                                                                                       \
        refreshLook();                                                                                       \
    }
KW_GALLERY_SHOW_SETTER(setShowPictures, m_showPictures)
KW_GALLERY_SHOW_SETTER(setShowPDFs, m_showPDFs)
KW_GALLERY_SHOW_SETTER(setShowAudio, m_showAudio)
KW_GALLERY_SHOW_SETTER(setShowVideos, m_showVideos)
KW_GALLERY_SHOW_SETTER(setShowURLs, m_showURLs)
#undef KW_GALLERY_SHOW_SETTER

void MediaGalleryLayer::rebuild()
{
    // This run already does what a queued rebuild would do, so the queued one is dropped.
    Deferred::cancel(this, rebuildCall);
    ++m_rebuildCount;
    // PDF pages still being rendered for the previous state carry the old number, and their
    // results are discarded when they arrive.
    ++m_generation;
    m_sections.clear();
    m_sectionOfHolder.clear();
    // Both tables must go together. A request left marked while its result is discarded by
    // generation would leave that document with its icon for good.
    m_documentPages.clear();
    m_documentPagesRequested.clear();
    if (m_context) {
        struct Entry
        {
            int order;
            BaseMedia *media;
        };
        // The hash groups media by holder, while the list remembers the order in which holders
        // were first met, which a QHash does not keep.
        QHash<MediaContainer *, QList<Entry>> byHolder;
        QList<MediaContainer *> holders;
        for (ManagedObject *object : m_context->objectsOfEntity(MediaRelation::entityNameOfClass())) {
            auto *relation = static_cast<MediaRelation *>(object);
            BaseMedia *media = relation->baseMedia();
            MediaContainer *holder = relation->mediaContainer();
            // A relation can lack one end or point to something deleted; it then contributes no
            // tile.
            if (!media || !holder || media->isDeleted() || holder->isDeleted())
                continue;
            auto it = byHolder.find(holder);
            if (it == byHolder.end()) {
                bool known = false;
                const HolderKind kind = holderKindOf(holder, &known);
                // Holders of an unknown kind, or of a kind not chosen for fetching, never enter
                // the hash and so get no section.
                if (!known || !m_fetch[kind])
                    continue;
                it = byHolder.insert(holder, {});
                holders.append(holder);
            }
            it->append({relation->order(), media});
        }
        m_sections.reserve(holders.size());
        for (MediaContainer *holder : std::as_const(holders)) {
            QList<Entry> &entries = byHolder[holder];
            // Media with equal order numbers keep the sequence the context gave them: the orders
            // 2, 0, 0 become first zero, second zero, 2.
            std::stable_sort(entries.begin(), entries.end(),
                [](const Entry &a, const Entry &b) { return a.order < b.order; });
            Section section;
            section.holder = holder;
            bool known = false;
            section.kind = holderKindOf(holder, &known);
            section.title = titleForMediaContainer(holder);
            section.media.reserve(entries.size());
            for (const Entry &entry : std::as_const(entries)) {
                // A medium linked twice to one holder appears once, at its lowest order. The pair
                // of medium and holder is the key of an image layer in cull(), so it has to be
                // unique.
                if (section.media.contains(entry.media))
                    continue;
                section.media.append(entry.media);
                const QDateTime created = entry.media->creationDate();
                // Keeps the latest valid creation date. Media without one are passed over, and
                // newest stays invalid if none of them has a date.
                if (created.isValid() && (!section.newest.isValid() || created > section.newest))
                    section.newest = created;
            }
            m_sections.append(std::move(section));
        }
    }
    sortSections();
    applyFilter();
    // The rebuild may follow a deletion, so the open preview is told to drop media that are gone.
    // When it answers false it is dismissed.
    if (m_preview && !m_preview->removeMediaNoLongerAlive())
        removeCurrentPreviewLayer();
    refreshLook();
}

void MediaGalleryLayer::sortSections()
{
    // Names compare as people read them; keys made once per section keep a large sort quick.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits count as numbers, so "Album 2" comes before "Album 10".
    collator.setNumericMode(true);
    // Sorts small index and key pairs while m_sections stays untouched, since the comparison reads
    // kind and date from it. The sections themselves move once, afterwards.
    struct Item
    {
        int index;
        QCollatorSortKey key;
    };
    std::vector<Item> items;
    items.reserve(size_t(m_sections.size()));
    for (int i = 0; i < m_sections.size(); ++i)
        items.push_back({i, collator.sortKey(m_sections.at(i).title)});
    const int mode = m_sortingMode;
    std::stable_sort(items.begin(), items.end(), [this, mode](const Item &a, const Item &b) {
        const Section &x = m_sections.at(a.index);
        const Section &y = m_sections.at(b.index);
        if (mode == SortByKindOfEntry && x.kind != y.kind)
            return x.kind < y.kind;
        // Newest first. Sections without any date come last, because an invalid QDateTime compares
        // below every valid one. Equal dates fall through to the title.
        if (mode == SortByRecentlyAdded && x.newest != y.newest)
            return x.newest > y.newest;
        return a.key.compare(b.key) < 0;
    });
    QList<Section> sorted;
    sorted.reserve(m_sections.size());
    for (const Item &item : items)
        sorted.append(std::move(m_sections[item.index]));
    m_sections = std::move(sorted);
    // The table maps holders to positions, which the sort has just changed. A stale entry would
    // hand a click the media of another section.
    m_sectionOfHolder.clear();
    m_sectionOfHolder.reserve(m_sections.size());
    for (int i = 0; i < m_sections.size(); ++i)
        m_sectionOfHolder.insert(m_sections.at(i).holder, i);
    // The layout refers to sections by index and would now describe the wrong ones.
    invalidateLayout();
}

// Derives each shown list afresh from the full media list, so hidden media return in their old
// order when their kind is switched on again. Sections left without shown media stay in the list,
// but get no place in the layout.
void MediaGalleryLayer::applyFilter()
{
    int count = 0;
    for (Section &section : m_sections) {
        section.shown.clear();
        for (BaseMedia *media : std::as_const(section.media)) {
            if (kindIsShown(media, m_showPictures, m_showPDFs, m_showAudio, m_showVideos, m_showURLs))
                section.shown.append(media);
        }
        count += int(section.shown.size());
    }
    m_shownCount = count;
    invalidateLayout();
    reportCountIfChanged();
}

void MediaGalleryLayer::reportCountIfChanged()
{
    // Nothing is known before the first fetch.
    if (m_rebuildCount == 0 || m_shownCount == m_reportedCount)
        return;
    // Stored before the delegate is called, so a call that leads back here does not report the
    // same count twice.
    m_reportedCount = m_shownCount;
    if (m_delegate)
        m_delegate->mediaGalleryLayerDidChangeGalleryLayerCount(this);
}

// Nothing is computed here; the next question for a height, a rectangle or the visible tiles does
// that.
void MediaGalleryLayer::invalidateLayout()
{
    m_layoutValid = false;
}

// Computes the whole layout for a width and caches it together with that width. The answer is the
// height, and cull() and the rectangle queries read the slots it leaves in m_layout. A change to
// sections, shown lists, image size or spacing must call invalidateLayout(), since only the width
// is compared.
qreal MediaGalleryLayer::requiredHeightForWidth(qreal width)
{
    if (!m_layoutValid || m_layout.width != width) {
        Layout layout;
        layout.width = width;
        const qreal w = m_imagesSize.width();
        const qreal h = m_imagesSize.height();
        const qreal spacing = m_spacing;
        const qreal margin = std::max<qreal>(spacing, 16);
        // One spacing is added to the width because n columns have just n - 1 gaps. With width
        // 1000, images 200 wide and spacing 20 the margin is 20, and (1000 - 40 + 20) / 220 gives
        // 4 columns. The block is then 860 wide and starts at 70. A view narrower than one image
        // still gets a column.
        layout.columns = std::max(1, int(std::floor((width - 2 * margin + spacing) / (w + spacing))));
        const qreal blockWidth = layout.columns * w + (layout.columns - 1) * spacing;
        const qreal left = std::max<qreal>(0, std::floor((width - blockWidth) / 2));
        const qreal sectionGap = std::max<qreal>(spacing, 16) + 8;
        qreal y = margin;
        bool any = false;
        layout.mounts.reserve(size_t(m_shownCount));
        for (int s = 0; s < m_sections.size(); ++s) {
            const Section &section = m_sections.at(s);
            const int n = int(section.shown.size());
            // A section with nothing to show gets neither label nor gap.
            if (n == 0)
                continue;
            any = true;
            layout.labels.push_back({s, QRectF(left, y, blockWidth, labelHeight)});
            y += labelHeight + labelGap;
            for (int i = 0; i < n; ++i) {
                // Fills row by row: with 4 columns, image 5 lands in row 1, column 1, both counted
                // from 0. Slots are therefore stored from top to bottom, which the binary searches
                // in cull() rely on.
                const int row = i / layout.columns;
                const int column = i % layout.columns;
                layout.mounts.push_back(
                    {s, i, QRectF(left + column * (w + spacing), y + row * (h + spacing), w, h)});
            }
            // Rounds up, so a partly filled last row counts: 5 images in 4 columns give (5 + 3) /
            // 4 = 2 rows.
            const int rows = (n + layout.columns - 1) / layout.columns;
            y += rows * h + (rows - 1) * spacing + sectionGap;
        }
        // The gap after the last section is exchanged for the outer margin. With nothing to show
        // the height is 0, without margins.
        layout.height = any ? y - sectionGap + margin : 0;
        m_layout = std::move(layout);
        m_layoutValid = true;
    }
    return m_layout.height;
}

// The reference leads to the cached layout and its slots are replaced by the next computation, so
// don't keep it across a change of width or content.
const MediaGalleryLayer::Layout &MediaGalleryLayer::currentLayout()
{
    requiredHeightForWidth(frame().width());
    return m_layout;
}

// Without a delegate, or when it answers with an empty rectangle, the whole gallery counts as
// visible. That is right for a gallery that does not scroll, but creates a layer for every shown
// medium.
QRectF MediaGalleryLayer::visibleRect() const
{
    QRectF rect;
    if (m_delegate)
        rect = m_delegate->visibleRectOfMediaGalleryLayer(const_cast<MediaGalleryLayer *>(this));
    if (rect.isEmpty())
        rect = bounds();
    return rect;
}

void MediaGalleryLayer::align()
{
    cull();
    placePreview();
}

// Scrolling leaves the look generation alone, so tiles that remain in range are placed again but
// not configured again.
void MediaGalleryLayer::visibleRectHasBeenChanged()
{
    cull();
    placePreview();
}

// Puts the work off. The flag records that it is due, and whichever comes first, a direct
// layoutIfNeeded() or the deferred call, does it.
void MediaGalleryLayer::setNeedsLayout()
{
    m_needsLayout = true;
    QPointer<MediaGalleryLayer> self(this);
    Deferred::call(this, layoutCall, 0, [self] {
        if (self)
            self->layoutIfNeeded();
    });
}

void MediaGalleryLayer::layoutIfNeeded()
{
    if (!m_needsLayout)
        return;
    m_needsLayout = false;
    // After a direct call the deferred one has nothing left to do.
    Deferred::cancel(this, layoutCall);
    cull();
    placePreview();
}

void MediaGalleryLayer::refreshLook()
{
    if (isConfiguring()) {
        m_lookChangedWhileConfiguring = true;
        return;
    }
    // Every layer is configured anew from the options the next time it is placed.
    ++m_lookGeneration;
    // One colour per section, at the same index as the section, so tiles and labels can look it up
    // while scrolling instead of working it out again.
    m_sectionColors.clear();
    m_sectionColors.reserve(m_sections.size());
    for (const Section &section : std::as_const(m_sections))
        m_sectionColors.append(colorForSection(section));
    cull();
    placePreview();
    setNeedsRepaint();
}

// Fills the table again when its length no longer fits the sections, as can happen if layers are
// configured after the sections changed but before refreshLook() ran. An index out of range gives
// an invalid colour.
QColor MediaGalleryLayer::sectionColor(int section)
{
    if (m_sectionColors.size() != m_sections.size()) {
        m_sectionColors.clear();
        for (const Section &each : std::as_const(m_sections))
            m_sectionColors.append(colorForSection(each));
    }
    return m_sectionColors.value(section);
}

QColor MediaGalleryLayer::colorForSection(const Section &section) const
{
    switch (m_coloringMode) {
    case ColoringByKindOfEntry:
        switch (section.kind) {
        case HolderPerson:
            return QColor(66, 120, 190);
        case HolderPersonEvent:
            return QColor(40, 150, 160);
        case HolderFamily:
            return QColor(220, 120, 40);
        case HolderFamilyEvent:
            return QColor(200, 160, 30);
        case HolderSource:
            return QColor(140, 90, 170);
        case HolderPlace:
            return QColor(70, 150, 70);
        }
        break;
    case ColoringByGender: {
        Person *person = dynamic_cast<Person *>(section.holder);
        // An event or fact takes the colour of the person it belongs to. The cast also accepts a
        // null owner and then leaves person null.
        if (!person)
            person = dynamic_cast<Person *>(ownerOfHolder(section.holder));
        if (person) {
            switch (person->gender()) {
            case 0:
                return CommonColorsHelper::manColor();
            case 1:
                return CommonColorsHelper::womanColor();
            default:
                return CommonColorsHelper::unknownGenderColor();
            }
        }
        // The owner of a family event is a family, not a person, so families and their events both
        // arrive here and share one colour.
        if (section.kind == HolderFamily || section.kind == HolderFamilyEvent)
            return CommonColorsHelper::childColor();
        // Sources and places, and events or facts without a person, have no gender to show.
        return QColor(150, 150, 150);
    }
    default:
        break;
    }
    // The neutral grey for plain colouring. cull() then passes colored as false, and the layers
    // use their own defaults.
    return QColor(120, 120, 120);
}

// Brings the layers in line with the part in view. Tiles and labels out of range go to the reuse
// lists first, so those coming into range in the same pass can take them. Then each wanted one is
// found or created, configured if its look is outdated, and placed.
void MediaGalleryLayer::cull()
{
    if (isConfiguring()) {
        m_lookChangedWhileConfiguring = true;
        return;
    }
    const Layout &layout = currentLayout();
    const QRectF visible = visibleRect();
    // With images 200 high, a spacing of 20 and 1000 to 1600 in view, layers are kept from 780 to
    // 1820, so a short scroll meets tiles that are already there.
    const qreal kept = keptRowsBeyondVisible * (m_imagesSize.height() + m_spacing);
    const qreal top = visible.top() - kept;
    const qreal bottom = visible.bottom() + kept;
    const bool colored = m_coloringMode != ColoringPlain;

    // Rows run downwards, so the slots near the visible part are one range.
    const auto firstSlot = std::lower_bound(layout.mounts.begin(), layout.mounts.end(), top,
        [](const Layout::Slot &slot, qreal y) { return slot.rect.bottom() < y; });
    // The range begins at the first slot whose bottom is not above the upper limit and ends before
    // the first whose top lies below the lower one. Tiles of a row share top and bottom, so whole
    // rows go in or stay out.
    const auto endSlot = std::upper_bound(firstSlot, layout.mounts.end(), bottom,
        [](qreal y, const Layout::Slot &slot) { return y < slot.rect.top(); });
    // The values point into the cached layout, so nothing in the loops below may cause it to be
    // computed again.
    QHash<Key, const Layout::Slot *> wanted;
    wanted.reserve(qsizetype(endSlot - firstSlot));
    for (auto it = firstSlot; it != endSlot; ++it)
        wanted.insert(
            {m_sections.at(it->section).shown.at(it->index), m_sections.at(it->section).holder}, &*it);
    for (auto it = m_imageLayers.begin(); it != m_imageLayers.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        recycle(it.value());
        it = m_imageLayers.erase(it);
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const Layout::Slot &slot = *it.value();
        const Section &section = m_sections.at(slot.section);
        MediaGalleryImageLayer *layer = m_imageLayers.value(it.key());
        if (!layer) {
            layer = takeImageLayer();
            m_imageLayers.insert(it.key(), layer);
        }
        // A recycled layer has its generation set to 0, which the counter has left behind after
        // the first refreshLook(), so it is configured for its new medium.
        if (layer->lookGeneration() != m_lookGeneration) {
            BaseMedia *media = it.key().media;
            layer->configure(media, section.holder, media->titleOrUnnamedString(), sectionColor(slot.section),
                colored, m_pinMode);
            layer->setLookGeneration(m_lookGeneration);
        }
        // Placed on every pass, as the slot may have moved while the look stayed the same. It has
        // to follow configure(), because the rotation is derived from the layer's medium.
        placeImageLayer(layer, slot);
        if (layer->needsPicture())
            loadPicture(layer);
    }

    // The labels go through the same steps as the tiles: range search, reuse, configuration,
    // placing.
    const auto firstLabel = std::lower_bound(layout.labels.begin(), layout.labels.end(), top,
        [](const Layout::Label &label, qreal y) { return label.rect.bottom() < y; });
    const auto endLabel = std::upper_bound(firstLabel, layout.labels.end(), bottom,
        [](qreal y, const Layout::Label &label) { return y < label.rect.top(); });
    QHash<MediaContainer *, const Layout::Label *> wantedLabels;
    for (auto it = firstLabel; it != endLabel; ++it)
        wantedLabels.insert(m_sections.at(it->section).holder, &*it);
    for (auto it = m_holderLayers.begin(); it != m_holderLayers.end();) {
        if (wantedLabels.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->setHidden(true);
        // Marks the label as outdated, so it is configured when it next stands for some holder.
        it.value()->setLookGeneration(0);
        m_reusableHolderLayers.append(it.value());
        it = m_holderLayers.erase(it);
    }
    for (auto it = wantedLabels.cbegin(); it != wantedLabels.cend(); ++it) {
        const Section &section = m_sections.at(it.value()->section);
        MediaGalleryHolderLayer *layer = m_holderLayers.value(it.key());
        if (!layer) {
            if (!m_reusableHolderLayers.isEmpty()) {
                layer = m_reusableHolderLayers.takeLast();
            } else {
                layer = new MediaGalleryHolderLayer(this);
                QPointer<MediaGalleryLayer> self(this);
                // Set once, when the layer is created. The holder is read from the layer at the
                // time of the click, so the action remains right after reuse.
                layer->setAction([self, layer] {
                    if (self)
                        self->holderLayerClicked(layer);
                });
                // Labels lie at 5, tiles at 10 and the preview at 1000, so shadows and tilted
                // tiles may cover a label, and the preview covers both.
                layer->setZPosition(5);
                addSublayer(layer);
            }
            m_holderLayers.insert(it.key(), layer);
        }
        layer->inheritContentScaleFromLayer(this);
        if (layer->lookGeneration() != m_lookGeneration) {
            layer->configure(section.holder, section.title, iconForHolderKind(section.kind),
                int(section.shown.size()), sectionColor(it.value()->section), colored);
            layer->setLookGeneration(m_lookGeneration);
        }
        layer->setFrame(it.value()->rect);
        layer->setHidden(false);
    }
    setNeedsRepaint();
}

// The frame is the slot enlarged by the padding that drawing takes off again, so the mount fills
// the slot exactly.
void MediaGalleryLayer::placeImageLayer(MediaGalleryImageLayer *layer, const Layout::Slot &slot)
{
    const qreal pad = MediaGalleryImageLayer::padding;
    layer->inheritContentScaleFromLayer(this);
    layer->setFrame(slot.rect.adjusted(-pad, -pad, pad, pad));
    // Starts from an unturned transform each time, which also straightens a layer tilted earlier
    // once rotation is off.
    LayerTransform transform;
    if (m_irregularlyRotate)
        transform.rotationZ = irregularRotationForMedia(layer->media());
    layer->setTransform(transform);
    layer->setHidden(false);
}

// A reused layer comes back hidden and without a medium; the caller must configure and place it.
// New layers get their click action here, and it looks up the medium when clicked.
MediaGalleryImageLayer *MediaGalleryLayer::takeImageLayer()
{
    if (!m_reusableImageLayers.isEmpty())
        return m_reusableImageLayers.takeLast();
    auto *layer = new MediaGalleryImageLayer(this);
    QPointer<MediaGalleryLayer> self(this);
    layer->setAction([self, layer] {
        if (self)
            self->imageLayerClicked(layer);
    });
    layer->setZPosition(10);
    addSublayer(layer);
    return layer;
}

// Does not take the layer out of m_imageLayers. The caller must do that, or the same layer would
// be both in use and free.
void MediaGalleryLayer::recycle(MediaGalleryImageLayer *layer)
{
    layer->clear();
    layer->setLookGeneration(0);
    layer->setHidden(true);
    m_reusableImageLayers.append(layer);
}

// Fills a tile by kind of medium: pictures from their thumbnail, PDFs from a rendered first page,
// the others with an icon. Where the image is not ready, the icon shows until a callback brings
// it.
void MediaGalleryLayer::loadPicture(MediaGalleryImageLayer *layer)
{
    BaseMedia *media = layer->media();
    if (!media)
        return;
    if (auto *picture = dynamic_cast<MediaPicture *>(media)) {
        // The thumbnail comes from the shared cache, made on its workers; until then the mount waits
        // with the kind's icon, and the thumbnail's arrival fills it in.
        const QImage thumbnail = picture->thumbnail();
        if (!thumbnail.isNull()) {
            layer->setThumbnailObservation(0);
            layer->setPicture(thumbnail);
            return;
        }
        layer->setPlaceholder(media->icon());
        QPointer<MediaGalleryImageLayer> target(layer);
        layer->setThumbnailObservation(
            picture->addObserver(QStringLiteral("thumbnail"), layer, [target, picture] {
                // The layer may have been recycled for another medium in the meantime; the picture
                // then belongs elsewhere. A null thumbnail leaves the icon in place and the
                // observation running.
                if (target && target->media() == picture) {
                    const QImage arrived = picture->thumbnail();
                    if (!arrived.isNull())
                        target->setPicture(arrived);
                }
            }));
        return;
    }
    if (auto *document = dynamic_cast<MediaPDF *>(media)) {
        // A null page in the table means that rendering gave no image. The icon then stays, and
        // the document is not tried again until the next rebuild.
        if (const auto page = m_documentPages.constFind(media); page != m_documentPages.cend()) {
            if (!page->isNull())
                layer->setPicture(*page);
            else
                layer->setPlaceholder(media->icon());
            return;
        }
        layer->setPlaceholder(media->icon());
        // The page is already being rendered for this or another tile. Its arrival serves each
        // tile that shows the medium.
        if (m_documentPagesRequested.contains(media))
            return;
        m_documentPagesRequested.insert(media, true);
        const QString path = document->pdfFilePath();
        const quint64 generation = m_generation;
        QPointer<MediaGalleryLayer> self(this);
        // The worker gets the path by value and never follows the medium pointer, which serves
        // just as a key. Model objects stay with the interface thread.
        Parallel::submit([self, media, path, generation] {
            QImage page = MediaPDFPages::renderFirstPage(path, QSize(256, 256));
            // Results return through the application's event loop, so the gallery and its tables
            // are touched on that thread alone, and the check of self cannot race with its
            // destruction.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, media, generation, page = std::move(page)] {
                    if (!self || self->m_generation != generation)
                        return;
                    self->m_documentPages.insert(media, page);
                    // One document can belong to several holders and so have several tiles in
                    // view.
                    for (MediaGalleryImageLayer *shown : std::as_const(self->m_imageLayers)) {
                        if (shown->media() == media && !page.isNull())
                            shown->setPicture(page);
                    }
                },
                Qt::QueuedConnection);
        });
        return;
    }
    layer->setPlaceholder(media->icon());
}

void MediaGalleryLayer::requestPreviewPicture(MediaGalleryPreviewContainerLayer *preview, const QSize &size)
{
    BaseMedia *media = preview ? preview->currentMedia() : nullptr;
    if (!media || !size.isValid())
        return;
    QByteArray bytes;
    QString picturePath;
    QString documentPath;
    if (auto *picture = dynamic_cast<MediaPicture *>(media)) {
        bytes = picture->pictureData();
        // Picture data held in the database wins; the file path is read only when there is none.
        picturePath = bytes.isEmpty() ? picture->pictureFilePath() : QString();
    } else if (auto *document = dynamic_cast<MediaPDF *>(media)) {
        documentPath = document->pdfFilePath();
    } else {
        // Audio, video and URLs have no larger picture to load.
        return;
    }
    QPointer<MediaGalleryPreviewContainerLayer> target(preview);
    // Large pictures are decoded beside the interface, at the size they show in.
    Parallel::submit([target, media, bytes, picturePath, documentPath, size] {
        QImage image = documentPath.isEmpty() ? MediaPictureReading::read(bytes, picturePath, size)
                                              : MediaPDFPages::renderFirstPage(documentPath, size);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, media, image = std::move(image)] {
                // Meanwhile the preview may have closed or moved on to another medium. A picture
                // that could not be read leaves what is on show untouched.
                if (target && target->currentMedia() == media && !image.isNull())
                    target->setPicture(image);
            },
            Qt::QueuedConnection);
    });
}

// The preview is laid out in the visible rectangle, not in the whole gallery, so it has to follow
// each scroll and change of size.
void MediaGalleryLayer::placePreview()
{
    if (m_preview)
        m_preview->layoutInRect(visibleRect());
}

// Opens a preview on media, with mediaInScope as the set it belongs to. It fades in if changes are
// animated; a null medium leaves an open preview as it is.
void MediaGalleryLayer::presentPreviewLayerForMediaContainer(
    MediaContainer *holder, BaseMedia *media, const QList<BaseMedia *> &mediaInScope)
{
    if (!media)
        return;
    if (m_preview) {
        // One preview at a time: the old one goes without a fuss.
        m_preview->deleteLater();
        m_preview->removeFromSuperlayer();
        m_preview = nullptr;
    }
    QList<BaseMedia *> scope = mediaInScope;
    // The preview needs its own medium among those in scope, so a missing one is put in front.
    if (!scope.contains(media))
        scope.prepend(media);
    auto *preview = new MediaGalleryPreviewContainerLayer(this, holder, media, scope);
    preview->setZPosition(1000);
    addSublayer(preview);
    preview->setAndPropagateContentsScaleToSublayers(contentsScale());
    // Has to be set before placePreview(), which works on m_preview.
    m_preview = preview;
    // A tile that already has its picture lends it to the preview, which then need not start
    // empty.
    if (MediaGalleryImageLayer *tile = imageLayerForMedia(media, holder); tile && tile->hasPicture())
        preview->setPicture(tile->picture());
    placePreview();
    AnimationOptions options;
    options.animated = m_animatesChanges;
    options.durationMs = 200;
    preview->animate(AnimatedProperty::Opacity, 0.0, 1.0, options);
    setNeedsRepaint();
}

void MediaGalleryLayer::removeCurrentPreviewLayer()
{
    MediaGalleryPreviewContainerLayer *preview = m_preview;
    if (!preview)
        return;
    if (m_delegate)
        m_delegate->mediaGalleryLayerWillDismissPreviewLayer(this, preview);
    // The delegate may have closed or replaced the preview during its callback. In that case this
    // call must not touch the new one.
    if (m_preview != preview)
        return;
    // Given up before the fade begins, so tiles take clicks again and a new preview can open while
    // the old one is still fading.
    m_preview = nullptr;
    AnimationOptions options;
    options.animated = m_animatesChanges;
    options.durationMs = 150;
    QPointer<MediaGalleryPreviewContainerLayer> going(preview);
    preview->animate(AnimatedProperty::Opacity, 0.0, options, [going](bool) {
        // The layer can be destroyed before the fade ends, for example together with the gallery.
        if (going) {
            going->removeFromSuperlayer();
            going->deleteLater();
        }
    });
    setNeedsRepaint();
}

// Works from the layout, so it also finds media scrolled far out of view. Without a holder the
// first tile of the medium from the top counts. A medium hidden by the filter gives an empty
// rectangle.
QRectF MediaGalleryLayer::rectOfMedia(BaseMedia *media, MediaContainer *holder)
{
    for (const Layout::Slot &slot : currentLayout().mounts) {
        const Section &section = m_sections.at(slot.section);
        if ((!holder || section.holder == holder) && section.shown.at(slot.index) == media)
            return slot.rect;
    }
    return QRectF();
}

// Empty for a holder unknown to the gallery or with no shown media, as neither has a label.
QRectF MediaGalleryLayer::rectOfHolderLabel(MediaContainer *holder)
{
    for (const Layout::Label &label : currentLayout().labels) {
        if (m_sections.at(label.section).holder == holder)
            return label.rect;
    }
    return QRectF();
}

QList<MediaGalleryImageLayer *> MediaGalleryLayer::imageLayers() const
{
    return m_imageLayers.values();
}

QList<MediaGalleryHolderLayer *> MediaGalleryLayer::holderLayers() const
{
    return m_holderLayers.values();
}

// Finds only tiles that currently have a layer, that is, those near the visible part. Without a
// holder any tile of the medium may be returned, since the hash has no fixed order.
MediaGalleryImageLayer *MediaGalleryLayer::imageLayerForMedia(BaseMedia *media, MediaContainer *holder) const
{
    if (holder)
        return m_imageLayers.value({media, holder});
    for (auto it = m_imageLayers.cbegin(); it != m_imageLayers.cend(); ++it) {
        if (it.key().media == media)
            return it.value();
    }
    return nullptr;
}

MediaGalleryHolderLayer *MediaGalleryLayer::holderLayerForMediaContainer(MediaContainer *holder) const
{
    return m_holderLayers.value(holder);
}

// Answers -1 for a holder without a section. Callers test for that before using the index.
int MediaGalleryLayer::sectionOfHolder(MediaContainer *holder) const
{
    return m_sectionOfHolder.value(holder, -1);
}

void MediaGalleryLayer::imageLayerClicked(MediaGalleryImageLayer *layer)
{
    const int section = sectionOfHolder(layer->holder());
    // With a preview open, the tiles beneath it do not respond.
    if (section < 0 || !m_delegate || m_preview)
        return;
    // The section's shown media go along as the scope, so kinds that are filtered out are not part
    // of it.
    m_delegate->mediaGalleryLayerDidClickOnMedia(
        this, layer->media(), layer->holder(), m_sections.at(section).shown);
}

void MediaGalleryLayer::holderLayerClicked(MediaGalleryHolderLayer *layer)
{
    const int section = sectionOfHolder(layer->holder());
    if (section < 0 || !m_delegate || m_preview)
        return;
    m_delegate->mediaGalleryLayerDidClickOnMediaContainer(
        this, layer->holder(), m_sections.at(section).shown);
}

// Passes the medium the preview shows at that moment, which need not be the one it was opened
// with.
void MediaGalleryLayer::previewDidClickEdit(MediaGalleryPreviewContainerLayer *preview)
{
    if (m_delegate && preview && preview->currentMedia())
        m_delegate->mediaGalleryLayerDidClickOnEditForMedia(
            this, preview->currentMedia(), preview->mediaContainer(), preview->mediaInScope());
}

// Takes the same way to the delegate as a click on a label, but with the preview's media as the
// scope. A preview without a holder has nothing to edit.
void MediaGalleryLayer::previewDidClickEditObject(MediaGalleryPreviewContainerLayer *preview)
{
    if (m_delegate && preview && preview->mediaContainer())
        m_delegate->mediaGalleryLayerDidClickOnMediaContainer(
            this, preview->mediaContainer(), preview->mediaInScope());
}

void MediaGalleryLayer::contextDidChange(const ObjectsChange &change)
{
    // Before the first rebuild there is nothing on show that could be out of date.
    if (m_rebuildCount == 0)
        return;
    // Changes to relations or media can alter any section, so they always lead to a rebuild. Other
    // changes have to touch something a label names.
    bool affected = change.invalidatedAll || change.containsEntity(MediaRelation::entityNameOfClass())
        || change.containsEntity(BaseMedia::entityNameOfClass());
    if (!affected) {
        // A holder renamed, or the person or family an event's label names.
        for (auto it = change.updated.cbegin(); it != change.updated.cend() && !affected; ++it) {
            ManagedObject *object = it.key();
            if (auto *holder = dynamic_cast<MediaContainer *>(object);
                holder && m_sectionOfHolder.contains(holder))
                affected = true;
            else if (dynamic_cast<Person *>(object) || dynamic_cast<Family *>(object)) {
                for (const Section &section : std::as_const(m_sections)) {
                    // Catches a renamed person or family that has no section of its own but stands
                    // in the title of one of its events or facts.
                    if (ownerOfHolder(section.holder) == object) {
                        affected = true;
                        break;
                    }
                }
            }
        }
    }
    if (!affected)
        return;
    QPointer<MediaGalleryLayer> self(this);
    // Deferred so that the sections are not replaced in the middle of the context's notification.
    // The signal follows a rebuild caused by the context; calling rebuild() directly does not emit
    // it.
    Deferred::call(this, rebuildCall, 0, [self] {
        if (!self)
            return;
        self->rebuild();
        emit self->contentsDidChange();
    });
}

// Runs when the context is about to go. Sections, tables and layers hold plain pointers to its
// objects, so they are emptied here, and the preview goes without a fade and without asking the
// delegate.
void MediaGalleryLayer::forgetEverything()
{
    if (m_preview) {
        m_preview->removeFromSuperlayer();
        m_preview->deleteLater();
        m_preview = nullptr;
    }
    // Recycling leaves m_imageLayers alone, so the loop may run over it; the map is cleared
    // afterwards.
    for (MediaGalleryImageLayer *layer : std::as_const(m_imageLayers))
        recycle(layer);
    m_imageLayers.clear();
    for (MediaGalleryHolderLayer *layer : std::as_const(m_holderLayers)) {
        layer->setHidden(true);
        m_reusableHolderLayers.append(layer);
    }
    m_holderLayers.clear();
    m_sections.clear();
    m_sectionOfHolder.clear();
    m_documentPages.clear();
    m_documentPagesRequested.clear();
    // Turns away PDF pages still being rendered, whose media pointers are about to become invalid.
    ++m_generation;
    m_shownCount = 0;
    invalidateLayout();
    // A rebuild still in the queue would read from the context that is going away.
    Deferred::cancelAll(this);
}

// A null medium counts as no kind and gives an empty name, as does an entity of an unknown kind.
QString MediaGalleryLayer::editButtonNameForMedia(const BaseMedia *media)
{
    switch (media ? MediaKinds::kindOfEntity(media->entityName()) : MediaKinds::Kind::None) {
    case MediaKinds::Kind::Picture:
        return text("_MediaGallery_EditPicture");
    case MediaKinds::Kind::PDF:
        return text("_MediaGallery_EditPDF");
    case MediaKinds::Kind::Audio:
        return text("_MediaGallery_EditAudio");
    case MediaKinds::Kind::Video:
        return text("_MediaGallery_EditVideo");
    case MediaKinds::Kind::URL:
        return text("_MediaGallery_EditURL");
    case MediaKinds::Kind::None:
        break;
    }
    return QString();
}

QString MediaGalleryLayer::editObjectButtonNameForMediaContainer(const MediaContainer *holder)
{
    // Facts are tested first because holderKindOf() reports them as person events, which would
    // give them the wrong name.
    if (dynamic_cast<const PersonFact *>(holder))
        return text("_MediaGallery_EditPersonFact");
    bool known = false;
    switch (holderKindOf(holder, &known)) {
    case HolderPerson:
        // An unknown or null holder also arrives here, as holderKindOf() answers with the person
        // kind for it; known tells the two apart.
        return known ? text("_MediaGallery_EditPerson") : QString();
    case HolderPersonEvent:
    case HolderFamilyEvent:
        return text("_MediaGallery_EditEvent");
    case HolderFamily:
        return text("_MediaGallery_EditFamily");
    case HolderSource:
        return text("_MediaGallery_EditSource");
    case HolderPlace:
        return text("_MediaGallery_EditPlace");
    }
    return QString();
}

// Puts the owner's name before the description of an event or fact, as in "Owner · Birth", so
// equal events of different people can be told apart and sort by owner. If one of the two is empty
// the other stands alone.
QString MediaGalleryLayer::titleForMediaContainer(const MediaContainer *holder)
{
    if (!holder)
        return QString();
    QString title = holder->objectDescription();
    if (const ManagedObject *owner = ownerOfHolder(holder)) {
        const QString ownerName = static_cast<const BaseObject *>(owner)->objectDescription();
        if (!ownerName.isEmpty())
            title = title.isEmpty() ? ownerName : ownerName + QStringLiteral(" · ") + title;
    }
    // A title of spaces alone would leave a label that looks blank, so it is treated like an empty
    // one.
    if (title.trimmed().isEmpty())
        title = text("_MediaGallery_UnnamedEntry");
    return title;
}

qreal MediaGalleryLayer::irregularRotationForMedia(const BaseMedia *media)
{
    if (!media)
        return 0;
    // The same medium leans the same way every time the gallery shows it.
    const size_t hash = qHash(media->uniqueID());
    // The remainder runs from 0 to 2000, which maps evenly to -1 to 1. A remainder of 500 gives
    // -0.5 and thus a turn of -0.0225, half the maximum.
    const qreal unit = qreal(hash % 2001) / 1000.0 - 1.0;
    return unit * maximumRotation;
}

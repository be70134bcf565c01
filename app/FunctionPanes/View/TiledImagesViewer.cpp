/*
 * Lays a delegate's objects out as a grid of tile widgets and turns clicks, drags and drops on
 * them into delegate calls. A reload matches tiles to objects by pointer, sorts them, queues them
 * for pictures and lays them out; a timer then works through the queue. Dragging a tile asks the
 * delegate to reorder and reloads at once, so the new order comes back by the same path. Layout
 * and hit testing both work from the tile size and spacing, and have to agree on the number of
 * columns.
 */
#include "app/FunctionPanes/View/TiledImagesViewer.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/ManagedObject.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
constexpr int titleLineHeight = 12;
constexpr int titleSpace = 14;
constexpr int iconSide = 12;
// The icon's side plus a gap of 4 before the text.
constexpr int iconAdvance = 16;
constexpr int optionsButtonSide = 24;

// Scales size to the largest that fits in bounds with its proportions kept, then centres it. A 200
// x 100 picture in a room of 128 x 114 becomes 128 x 64, placed 25 below the top.
QRectF fittedRect(const QRectF &bounds, const QSizeF &size)
{
    if (size.isEmpty() || bounds.isEmpty())
        return QRectF(bounds.center(), QSizeF());
    const QSizeF fitted = size.scaled(bounds.size(), Qt::KeepAspectRatio);
    return QRectF(bounds.x() + (bounds.width() - fitted.width()) / 2,
        bounds.y() + (bounds.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

// The local files of a drag; none when it names anything else.
QStringList localFilesOf(const QMimeData *mimeData)
{
    QStringList paths;
    if (!mimeData || !mimeData->hasUrls())
        return paths;
    for (const QUrl &url : mimeData->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

// The picture data of a drag, encoded as it came (or as PNG when only a decoded image came).
QByteArray imageDataOf(const QMimeData *mimeData)
{
    if (!mimeData)
        return QByteArray();
    // The source's own order of formats decides; a format that is offered but yields no bytes is
    // passed over for the next.
    for (const QString &format : mimeData->formats()) {
        if (format.startsWith(QLatin1String("image/"))) {
            const QByteArray data = mimeData->data(format);
            if (!data.isEmpty())
                return data;
        }
    }
    if (mimeData->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mimeData->imageData());
        QByteArray data;
        QBuffer buffer(&data);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
            return data;
    }
    return QByteArray();
}

// Looks only at the formats on offer and fetches no bytes, since it runs on each move of a drag. A
// drag can therefore pass here and still yield nothing when it is dropped.
bool hasImageData(const QMimeData *mimeData)
{
    if (!mimeData)
        return false;
    if (mimeData->hasImage())
        return true;
    const QStringList formats = mimeData->formats();
    return std::any_of(formats.cbegin(), formats.cend(),
        [](const QString &format) { return format.startsWith(QLatin1String("image/")); });
}
} // namespace

// Tiles

TiledImagesViewerItemView::TiledImagesViewerItemView(
    const QRect &frame, ManagedObject *representedObject, TiledImagesViewer *viewer)
    : QWidget(viewer)
    , m_tiledImagesViewer(viewer)
    , m_representedObject(representedObject)
{
    setGeometry(frame);
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_Hover);
}

TiledImagesViewerItemView::~TiledImagesViewerItemView() = default;

void TiledImagesViewerItemView::setImage(const QImage &image)
{
    // Copies of one QImage share a cache key until one is altered, so handing in the same picture
    // again costs no repaint. An equal picture decoded separately counts as a change.
    if (image.cacheKey() == m_image.cacheKey() && image.isNull() == m_image.isNull())
        return;
    m_image = image;
    update();
}

void TiledImagesViewerItemView::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

void TiledImagesViewerItemView::setSmallIconNextToTitle(const QImage &icon)
{
    // Null images have the key 0, so a tile without an icon returns here at each load pass.
    if (icon.cacheKey() == m_smallIconNextToTitle.cacheKey())
        return;
    m_smallIconNextToTitle = icon;
    update();
}

QRectF TiledImagesViewerItemView::rectForImage() const
{
    const QRectF bounds = rect();
    // The options button is placed by this rectangle too, so it has to be usable before the
    // picture arrives.
    if (m_image.isNull())
        return bounds.adjusted(8, 8, -8, -8);
    const QRectF room = m_title.isEmpty() ? bounds : bounds.adjusted(0, 0, 0, -titleSpace);
    return fittedRect(room, m_image.deviceIndependentSize());
}

void TiledImagesViewerItemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    if (m_image.isNull()) {
        // Still loading: an empty frame.
        painter.setPen(QPen(QColor(204, 204, 204), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds.adjusted(2.5, 2.5, -2.5, -2.5), 10, 10);
        return;
    }
    painter.drawImage(rectForImage(), m_image);
    if (m_title.isEmpty())
        return;
    QFont font = QApplication::font();
    font.setPointSizeF(10);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const bool hasIcon = !m_smallIconNextToTitle.isNull();
    // Icon and text are centred as one block. Text 60 wide with an icon makes 76; in a tile 128
    // wide the block starts at 26, the icon takes 26 to 38 and the text starts at 42. The block is
    // capped at the tile's width, and the text is then elided in the middle.
    const qreal width =
        std::min(bounds.width(), metrics.horizontalAdvance(m_title) + (hasIcon ? iconAdvance : 0));
    // In a tile 128 high the title starts at 117, while the picture ends at 114 or above.
    QRectF titleRect(bounds.x() + (bounds.width() - width) / 2, bounds.bottom() - titleLineHeight + 1, width,
        titleLineHeight);
    if (hasIcon) {
        titleRect.adjust(iconAdvance, 0, 0, 0);
        const QRectF iconBox(titleRect.x() - iconAdvance, titleRect.y(), iconSide, iconSide);
        painter.drawImage(
            fittedRect(iconBox, m_smallIconNextToTitle.deviceIndependentSize()), m_smallIconNextToTitle);
    }
    painter.setPen(QColor(64, 64, 64));
    painter.drawText(titleRect, Qt::AlignCenter | Qt::TextSingleLine,
        metrics.elidedText(m_title, Qt::ElideMiddle, titleRect.width()));
}

QMenu *TiledImagesViewerItemView::menuForImagePopUpButton(ImagePopUpButton *)
{
    TiledImagesViewerDelegateProtocol *delegate =
        m_tiledImagesViewer ? m_tiledImagesViewer->tiledImagesViewerDelegate() : nullptr;
    QMenu *menu = delegate ? delegate->optionsMenuForRepresentedObject(m_representedObject) : nullptr;
    // Each call gets a new menu and no pointer to it is kept here, so it has to free itself when
    // closed.
    if (menu)
        menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

// The first hover makes a menu only to learn whether there is one, and throws it away; the menu
// that opens comes from menuForImagePopUpButton(). A tile that gets no menu here stays without a
// button for good, though a right click still asks afresh. While there is no delegate the question
// stays open for a later hover.
void TiledImagesViewerItemView::showOptionsButton(bool shown)
{
    if (shown && !m_askedForMenu && m_tiledImagesViewer && m_tiledImagesViewer->tiledImagesViewerDelegate()) {
        // Asked once, when the pointer first comes: a long grid opens without making a menu per tile.
        m_askedForMenu = true;
        if (QMenu *menu = m_tiledImagesViewer->tiledImagesViewerDelegate()->optionsMenuForRepresentedObject(
                m_representedObject)) {
            delete menu;
            m_optionsPopUpButton = new ImagePopUpButton(QRect(0, 0, optionsButtonSide, optionsButtonSide),
                BRDrawing_ImagesHelper::imageNamed(QStringLiteral("EditSheetViewWhiteConfigurationButton")),
                this);
            m_optionsPopUpButton->setObjectName(QStringLiteral("tileOptionsButton"));
            m_optionsPopUpButton->setImagePopUpButtonDelegate(this);
            m_optionsPopUpButton->setCursor(Qt::ArrowCursor);
        }
    }
    if (!m_optionsPopUpButton)
        return;
    // Placed anew at each hover, because the picture's rectangle changes when the picture or title
    // arrives. With the picture's right edge at 128 and its top at 25, the button goes to 102, 27.
    if (shown) {
        const QRectF image = rectForImage();
        m_optionsPopUpButton->move(
            int(std::round(image.right() - optionsButtonSide - 2)), int(std::round(image.top() + 2)));
    }
    m_optionsPopUpButton->setVisible(shown);
}

void TiledImagesViewerItemView::enterEvent(QEnterEvent *event)
{
    showOptionsButton(true);
    QWidget::enterEvent(event);
}

void TiledImagesViewerItemView::leaveEvent(QEvent *event)
{
    showOptionsButton(false);
    QWidget::leaveEvent(event);
}

void TiledImagesViewerItemView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Kept in the tile's own coordinates: it is both the origin for the drag threshold and the
    // spot of the tile that stays under the pointer.
    m_draggingStartPoint = event->position().toPoint();
    m_mouseIsDown = true;
    event->accept();
}

void TiledImagesViewerItemView::mouseMoveEvent(QMouseEvent *event)
{
    TiledImagesViewer *viewer = m_tiledImagesViewer;
    TiledImagesViewerDelegateProtocol *delegate = viewer ? viewer->tiledImagesViewerDelegate() : nullptr;
    if (!m_mouseIsDown || !delegate || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint local = event->position().toPoint();
    // A shaky click is still a click.
    if (!m_isCurrentlyDragging
        && (local - m_draggingStartPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // While the delegate refuses, the drag never starts, so a release inside the tile still counts
    // as a click.
    if (!delegate->canReorderItemWithRepresentedObject(m_representedObject))
        return;
    if (!m_isCurrentlyDragging) {
        m_isCurrentlyDragging = true;
        setCursor(Qt::ClosedHandCursor);
        if (m_optionsPopUpButton)
            m_optionsPopUpButton->hide();
    }
    const QPoint pointer = mapTo(viewer, local);
    QPoint origin = pointer - m_draggingStartPoint;
    // Keeps the whole tile inside the viewer: a tile 128 wide in a viewer 480 wide can have x from
    // 0 to 352. The inner max() matters when the viewer is smaller than the tile, as std::clamp()
    // needs an upper bound not below the lower one.
    origin.setX(std::clamp(origin.x(), 0, std::max(0, viewer->width() - width())));
    origin.setY(std::clamp(origin.y(), 0, std::max(0, viewer->height() - height())));
    move(origin);
    // The delegate may destroy this tile while reordering, or the viewer and with it the tile, its
    // child. In both cases self turns null and neither is touched again. Otherwise the reload
    // finds this tile by its object and leaves it under the pointer while the others move.
    QPointer<TiledImagesViewerItemView> self(this);
    delegate->reorderItemWithRepresentedObject(m_representedObject, viewer->indexForPoint(QPointF(pointer)));
    if (self && viewer)
        viewer->reloadData();
}

void TiledImagesViewerItemView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool wasDown = m_mouseIsDown;
    m_mouseIsDown = false;
    if (m_isCurrentlyDragging) {
        // Cleared before the layout, which skips a dragging tile; the other way round the tile
        // would stay where it was let go.
        m_isCurrentlyDragging = false;
        setCursor(Qt::OpenHandCursor);
        if (m_tiledImagesViewer)
            m_tiledImagesViewer->layoutItemViews();
        return;
    }
    TiledImagesViewerDelegateProtocol *delegate =
        m_tiledImagesViewer ? m_tiledImagesViewer->tiledImagesViewerDelegate() : nullptr;
    // A click needs both press and release on this tile; sliding off before letting go cancels it.
    if (wasDown && delegate && rect().contains(event->position().toPoint()))
        delegate->itemViewHasBeenClicked(this, m_representedObject);
}

void TiledImagesViewerItemView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = menuForImagePopUpButton(nullptr);
    if (!menu)
        return;
    event->accept();
    // popup() returns at once, so the menu outlives this call.
    menu->popup(event->globalPos());
}

// The viewer

TiledImagesViewer::TiledImagesViewer(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    // The default frame is an invalid rectangle, which leaves the geometry to the parent's layout
    // or the caller.
    if (frame.isValid())
        setGeometry(frame);
    setAcceptDrops(true);
}

TiledImagesViewer::~TiledImagesViewer()
{
    teardown();
}

// Stops loading and lets go of the delegate; a second call does nothing more. The tiles stay, but
// without a delegate reloads, clicks and drops have no effect.
void TiledImagesViewer::teardown()
{
    if (m_loadImagesTimer) {
        m_loadImagesTimer->stop();
        delete m_loadImagesTimer;
        m_loadImagesTimer = nullptr;
    }
    m_itemViewsToCheckForImages.clear();
    m_delegate = nullptr;
}

TiledImagesViewerItemView *TiledImagesViewer::findItemViewForRepresentedObject(ManagedObject *object) const
{
    for (TiledImagesViewerItemView *itemView : m_itemViews)
        if (itemView->representedObject() == object)
            return itemView;
    return nullptr;
}

TiledImagesViewerItemView *TiledImagesViewer::createItemViewForRepresentedObject(ManagedObject *object)
{
    // The 50 x 50 frame only lasts until the next layout. The explicit show() is needed because a
    // child added to a visible parent starts out hidden.
    auto *itemView = new TiledImagesViewerItemView(QRect(0, 0, 50, 50), object, this);
    itemView->show();
    m_itemViews.append(itemView);
    return itemView;
}

// The remaining tiles keep their places until the next layout.
void TiledImagesViewer::removeItemView(TiledImagesViewerItemView *itemView)
{
    if (!itemView)
        return;
    m_itemViews.removeOne(itemView);
    itemView->hide();
    itemView->deleteLater();
}

void TiledImagesViewer::reloadData()
{
    if (!m_delegate)
        return;
    const qint64 count = m_delegate->numberOfImages();
    QHash<ManagedObject *, TiledImagesViewerItemView *> existing;
    existing.reserve(m_itemViews.size());
    for (TiledImagesViewerItemView *itemView : std::as_const(m_itemViews))
        existing.insert(itemView->representedObject(), itemView);
    QList<TiledImagesViewerItemView *> shown;
    shown.reserve(count);
    for (qint64 index = 0; index < count; ++index) {
        ManagedObject *object = m_delegate->representedObjectForImageAtIndex(index);
        if (!object)
            continue;
        // take() removes each match, so what is left in existing after the loop is the tiles whose
        // objects are gone.
        TiledImagesViewerItemView *itemView = existing.take(object);
        if (!itemView)
            itemView = createItemViewForRepresentedObject(object);
        shown.append(itemView);
    }
    for (TiledImagesViewerItemView *gone : std::as_const(existing)) {
        // A reload can start in a tile's own mouseMoveEvent(), and this may be that tile. It is
        // hidden now and deleted only once control is back in the event loop.
        gone->hide();
        gone->deleteLater();
    }
    // Replaces the whole list, including what createItemViewForRepresentedObject() appended during
    // the loop.
    m_itemViews = shown;
    const QString key = m_delegate->keyOfRepresentedObjectForSorting();
    if (!key.isEmpty()) {
        // Equal keys keep the delegate's order, and values that cannot be compared count as not
        // less. With a key set, a drag changes the order shown only if the delegate changes the
        // objects' values for that key.
        std::stable_sort(m_itemViews.begin(), m_itemViews.end(),
            [&key](TiledImagesViewerItemView *a, TiledImagesViewerItemView *b) {
                return QVariant::compare(
                           a->representedObject()->valueForKey(key), b->representedObject()->valueForKey(key))
                    == QPartialOrdering::Less;
            });
    }
    // Tiles that already have a picture are queued too, so that their titles and icons are
    // refreshed.
    m_itemViewsToCheckForImages.clear();
    m_itemViewsToCheckForImages.reserve(m_itemViews.size());
    for (TiledImagesViewerItemView *itemView : std::as_const(m_itemViews))
        m_itemViewsToCheckForImages.append(itemView);
    loadImages();
    layoutItemViews();
}

void TiledImagesViewer::layoutItemViews()
{
    const qint64 s = m_itemViewSpacing;
    const int w = m_itemViewSize.width();
    const int h = m_itemViewSize.height();
    const qint64 boundsWidth = width();
    qint64 column = 0;
    qint64 row = 0;
    for (TiledImagesViewerItemView *itemView : std::as_const(m_itemViews)) {
        // A dragged tile keeps following the pointer but still takes its slot.
        if (!itemView->isCurrentlyDragging())
            itemView->setGeometry(int(s * (column + 1) + column * w), int(s * (row + 1) + row * h), w, h);
        // Wraps when the next tile and the gap to its right would pass the edge. At width 480,
        // with tiles of 128 and gaps of 16, the need is 304 after column 0, 448 after column 1 and
        // 592 after column 2, so a row holds 3. numberOfColumnsForWidth() has to give the same
        // number, or drops land in the wrong slot.
        if (s * (column + 3) + (column + 2) * w > boundsWidth) {
            column = 0;
            ++row;
        } else {
            ++column;
        }
    }
    reorderImageViewsForDragging();
}

// Sibling widgets made later lie on top, so a dragged tile would otherwise slide under some of the
// others.
void TiledImagesViewer::reorderImageViewsForDragging()
{
    for (TiledImagesViewerItemView *itemView : std::as_const(m_itemViews))
        if (itemView->isCurrentlyDragging())
            itemView->raise();
}

qint64 TiledImagesViewer::numberOfColumnsForWidth(qint64 width, const QSize &itemSize, qint64 spacing)
{
    // n tiles need n steps plus one more spacing, which is why one spacing comes off the width
    // first: (480 - 16) / 144 gives 3 columns. A step of zero or less cannot be divided by and
    // counts as one column.
    const qint64 step = spacing + itemSize.width();
    const qint64 columns = step > 0 ? qint64(std::floor(double(width - spacing) / double(step))) : 1;
    return std::max<qint64>(columns, 1);
}

qint64 TiledImagesViewer::requiredHeightForWidth(
    qint64 width, qint64 count, const QSize &itemSize, qint64 spacing)
{
    const qint64 columns = numberOfColumnsForWidth(width, itemSize, spacing);
    // Rounds up: 7 tiles in 3 columns make 3 rows, and with the standard size a height of 144 * 3
    // + 16 = 448. No tiles make no rows, leaving just the one spacing.
    const qint64 rows = (count + columns - 1) / columns;
    return (itemSize.height() + spacing) * rows + spacing;
}

qint64 TiledImagesViewer::requiredHeightForWidth(qint64 width) const
{
    return requiredHeightForWidth(width, m_itemViews.size(), m_itemViewSize, m_itemViewSpacing);
}

qint64 TiledImagesViewer::indexForPoint(
    const QPointF &point, const QRectF &bounds, qint64 count, const QSize &itemSize, qint64 spacing)
{
    // A point outside bounds is taken to the nearest edge, since a drag can leave the viewer while
    // the button is held.
    const double x = std::clamp(point.x(), bounds.left(), bounds.right()) - bounds.left();
    const double y = std::clamp(point.y(), bounds.top(), bounds.bottom()) - bounds.top();
    // Columns as the layout makes them; each slot reaches half a gap beyond its tile on every side.
    const qint64 columns = numberOfColumnsForWidth(qint64(bounds.width()), itemSize, spacing);
    const double half = spacing / 2.0;
    // With 3 columns, standard tiles and the point 170, 200, the column is floor(162 / 144) = 1
    // and the row floor(192 / 144) = 1, so the index is 1 + 1 * 3 = 4. Left of the first slot the
    // division gives -1, and right of the last column it can give one too many; the clamp holds
    // both in the row.
    const qint64 column = std::clamp<qint64>(
        qint64(std::floor((x - half) / double(itemSize.width() + spacing))), 0, columns - 1);
    const qint64 row =
        std::max<qint64>(0, qint64(std::floor((y - half) / double(itemSize.height() + spacing))));
    // The result runs from 0 to count inclusive, so whoever takes it must accept count as the
    // place after the last tile.
    return std::min(column + row * columns, count);
}

qint64 TiledImagesViewer::indexForPoint(const QPointF &point) const
{
    return indexForPoint(point, QRectF(rect()), m_itemViews.size(), m_itemViewSize, m_itemViewSpacing);
}

void TiledImagesViewer::loadImages()
{
    // A running timer simply goes on with the refilled queue, so reloads during a drag neither add
    // timers nor delay the next tick.
    if (m_itemViewsToCheckForImages.isEmpty() || m_loadImagesTimer)
        return;
    m_loadImagesTimer = new QTimer(this);
    m_loadImagesTimer->setInterval(100);
    connect(m_loadImagesTimer, &QTimer::timeout, this, &TiledImagesViewer::loadNextImage);
    m_loadImagesTimer->start();
}

void TiledImagesViewer::loadNextImage()
{
    // Only tiles without a picture end the tick. With three finished tiles queued ahead of two
    // empty ones, the first tick handles four tiles and the second the last. A tile whose picture
    // comes back null has left the queue as well, and is asked for again only after another
    // reload.
    while (!m_itemViewsToCheckForImages.isEmpty() && m_delegate) {
        QPointer<TiledImagesViewerItemView> itemView = m_itemViewsToCheckForImages.takeFirst();
        // The tile was deleted after it was queued.
        if (!itemView)
            continue;
        ManagedObject *object = itemView->representedObject();
        itemView->setTitle(m_delegate->titleForRepresentedObject(object));
        itemView->setSmallIconNextToTitle(m_delegate->smallImageNextToTitleForRepresentedObject(object));
        if (itemView->image().isNull()) {
            // One picture a tick: the rest of the grid stays responsive while it fills in.
            itemView->setImage(m_delegate->imageForRepresentedObject(object));
            break;
        }
    }
    if ((m_itemViewsToCheckForImages.isEmpty() || !m_delegate) && m_loadImagesTimer) {
        m_loadImagesTimer->stop();
        // This runs inside the timer's own timeout signal, so the timer must not be deleted on the
        // spot. The null pointer is what isLoadingImages() reads and what lets loadImages() start
        // a new timer.
        m_loadImagesTimer->deleteLater();
        m_loadImagesTimer = nullptr;
    }
}

void TiledImagesViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width can change the number of columns; the tiles only move, and the delegate is not
    // asked anything.
    layoutItemViews();
}

// canAcceptDrop() does not consult this list and takes other image/ formats as well. The last
// entry is Qt's own name for a decoded image.
QStringList TiledImagesViewer::acceptedDropTypes()
{
    return {QStringLiteral("text/uri-list"), QStringLiteral("image/tiff"), QStringLiteral("image/png"),
        QStringLiteral("image/jpeg"), QStringLiteral("application/x-qt-image")};
}

bool TiledImagesViewer::canAcceptDrop(const QMimeData *mimeData) const
{
    if (!m_delegate || !mimeData)
        return false;
    // Picture data passes without asking the delegate, which can still refuse it when it is
    // dropped.
    if (hasImageData(mimeData))
        return true;
    const QStringList paths = localFilesOf(mimeData);
    if (paths.isEmpty())
        return false;
    // One file the delegate cannot take refuses the whole drag.
    return std::all_of(paths.cbegin(), paths.cend(),
        [this](const QString &path) { return m_delegate->canAddNewImageFromFile(path); });
}

bool TiledImagesViewer::performDrop(const QMimeData *mimeData, qint64 index)
{
    if (!canAcceptDrop(mimeData))
        return false;
    // Adding a file runs delegate code that may destroy the viewer or clear the delegate, so both
    // are checked before each file. What was added up to then still counts as success.
    QPointer<TiledImagesViewer> self(this);
    const QStringList paths = localFilesOf(mimeData);
    if (!paths.isEmpty()) {
        bool added = false;
        // Moves on only after a file was added, so a refused one leaves no gap: three files
        // dropped at 2, the second refused, go to 2 and 3. Files come before picture data when a
        // drag carries both.
        qint64 at = index;
        for (const QString &path : paths) {
            if (!self || !m_delegate)
                break;
            // The files keep the order they came in.
            if (m_delegate->addNewImageFromFile(path, at)) {
                added = true;
                ++at;
            }
        }
        return added;
    }
    const QByteArray data = imageDataOf(mimeData);
    return !data.isEmpty() && m_delegate->addNewImageFromData(data, index);
}

void TiledImagesViewer::dragEnterEvent(QDragEnterEvent *event)
{
    if (canAcceptDrop(event->mimeData())) {
        // Sets a copy whatever the source proposes, so that a source offering a move is not told
        // to remove its originals.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TiledImagesViewer::dragMoveEvent(QDragMoveEvent *event)
{
    if (canAcceptDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TiledImagesViewer::dropEvent(QDropEvent *event)
{
    // When nothing was added the event is ignored, which tells the source that the drop was not
    // taken.
    if (performDrop(event->mimeData(), indexForPoint(event->position()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

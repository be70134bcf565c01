/*
 * Keeps a thumbnail of the record's best picture and lets its presence decide whether the header
 * shows. The constructor and each observed change go through updateMedia, which fetches the image
 * and sets the visibility; mediaChanged then has the whole sheet laid out again if the header came
 * or went. Painting and rectForImage work from the kept image alone. Teardown stops the observing
 * and drops the record.
 */
#include "app/EditSheets/BaseLargeTitleContentSubViewMediaHeaderView.h"

#include "app/EditSheets/BaseLargeTitleContentSubView.h"
#include "app/EditSheets/EditSheetViewContentView.h"

#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include <QMouseEvent>
#include <QPainter>

BaseLargeTitleContentSubViewMediaHeaderView::BaseLargeTitleContentSubViewMediaHeaderView(
    BaseLargeTitleContentSubView *subView)
    : BaseLargeTitleContentSubViewHeaderView(subView)
    , m_mediaContainer(subView ? dynamic_cast<MediaContainer *>(subView->objectForMedia()) : nullptr)
{
    if (m_mediaContainer) {
        // Collected to one look per pass: adding a picture changes several keys at once.
        m_observer = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { mediaChanged(); }, this);
        m_observer->setObjectsToObserve({m_mediaContainer},
            {QStringLiteral("mediaRelations"), QStringLiteral("findBestMediaPictureRepresentation")});
        // The pointer is raw, so it is cleared when the container is destroyed; a later update
        // then finds no image and hides the header.
        m_mediaContainer->observeDestruction(this, [this] { m_mediaContainer = nullptr; });
    }
    // Runs before addHeaderView: without a picture, setVisible(false) marks the header as
    // explicitly hidden, and addHeaderView leaves it so.
    updateMedia();
}

BaseLargeTitleContentSubViewMediaHeaderView::~BaseLargeTitleContentSubViewMediaHeaderView()
{
    teardown();
}

void BaseLargeTitleContentSubViewMediaHeaderView::teardown()
{
    if (m_observer)
        m_observer->flushObservedObjects();
    KeyValueCoding::removeObserversOwnedBy(this);
    m_mediaContainer = nullptr;
}

void BaseLargeTitleContentSubViewMediaHeaderView::updateMedia()
{
    m_image = m_mediaContainer ? m_mediaContainer->bestThumbnailImageWithSize(QSize(128, 128)) : QImage();
    setVisible(!m_image.isNull());
    if (!m_image.isNull())
        update();
    layoutSubViews();
}

void BaseLargeTitleContentSubViewMediaHeaderView::mediaChanged()
{
    // A new picture in place of an old one leaves the layout alone; only a change between hidden
    // and shown matters.
    const bool wasHidden = isHidden();
    updateMedia();
    // The header's presence changes the title block's height and where the title goes.
    if (wasHidden != isHidden() && subView())
        if (EditSheetViewContentView *contentView = subView()->editSheetViewContentView())
            contentView->adjustFrameToRequiredSizeAndLayout();
}

QRectF BaseLargeTitleContentSubViewMediaHeaderView::rectForImage() const
{
    // In a header of 100 by 100 the box is 90 by 90, from y 5 to 95. moveLeft shifts it to the
    // left edge and keeps its size.
    QRectF box = QRectF(rect()).adjusted(5, 5, -5, -5);
    box.moveLeft(0);
    return BRDrawing_GeometryHelper::fittedRectInBounds(
        box, BRDrawing_ImagesHelper::sizeOfPlattformImage(m_image));
}

void BaseLargeTitleContentSubViewMediaHeaderView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = rectForImage();
    painter.fillRect(target.translated(0.5, 0.5), QColor(0, 0, 0, 38));
    painter.drawImage(target, m_image);
}

void BaseLargeTitleContentSubViewMediaHeaderView::mousePressEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press, so the press is accepted here for
    // mouseReleaseEvent to follow.
    event->accept();
}

void BaseLargeTitleContentSubViewMediaHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!rect().contains(event->position().toPoint()) || !subView())
        return;
    EditSheetViewContentView *contentView = subView()->editSheetViewContentView();
    if (!contentView)
        return;
    // The media box of the same sheet, with a margin around it.
    if (BaseEditSheetContentSubView *mediaBox = contentView->subViewWithClass(mediaContentViewClassName))
        contentView->scrollViewToVisible(mediaBox);
}

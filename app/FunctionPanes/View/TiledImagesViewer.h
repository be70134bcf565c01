#pragma once

#include "app/Controls/ImagePopUpButton.h"
#include "app/FunctionPanes/View/TiledImagesViewerDelegateProtocol.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QMimeData;
class QTimer;
class TiledImagesViewer;

// One tile of a tiled images viewer: its picture, a title line with an optional small icon, and an
// options button that shows while the pointer is over the tile. A press and release without moving
// is a click; dragging moves the tile and lets the others make room.
class TiledImagesViewerItemView : public QWidget, public ImagePopUpButtonDelegate
{
    Q_OBJECT
public:
    TiledImagesViewerItemView(
        const QRect &frame, ManagedObject *representedObject, TiledImagesViewer *viewer);
    ~TiledImagesViewerItemView() override;

    ManagedObject *representedObject() const { return m_representedObject; }
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QImage smallIconNextToTitle() const { return m_smallIconNextToTitle; }
    void setSmallIconNextToTitle(const QImage &icon);
    bool isCurrentlyDragging() const { return m_isCurrentlyDragging; }
    void setIsCurrentlyDragging(bool dragging) { m_isCurrentlyDragging = dragging; }
    // Made when the pointer first comes over the tile and the delegate has a menu for it.
    ImagePopUpButton *optionsPopUpButton() const { return m_optionsPopUpButton; }

    // Where the picture is drawn: fitted into the tile above the title line.
    QRectF rectForImage() const;
    QMenu *menuForImagePopUpButton(ImagePopUpButton *button) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showOptionsButton(bool shown);

    QPointer<TiledImagesViewer> m_tiledImagesViewer;
    ManagedObject *m_representedObject = nullptr;
    QImage m_image;
    QString m_title;
    QImage m_smallIconNextToTitle;
    QPointer<ImagePopUpButton> m_optionsPopUpButton;
    bool m_askedForMenu = false;
    bool m_mouseIsDown = false;
    QPoint m_draggingStartPoint;
    bool m_isCurrentlyDragging = false;
};

// A grid of equal tiles showing a delegate's objects (the media of a record). Pictures are fetched
// one per tick of a 0.1 s timer after a reload, so a long list opens at once and fills in; tiles and
// their pictures survive reloads. Tiles are reordered by dragging; files and picture data dropped on
// the grid go to the delegate with the slot under the pointer.
class TiledImagesViewer : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 standardItemViewSpacing = 16;
    static constexpr int standardItemViewSide = 128;

    explicit TiledImagesViewer(const QRect &frame = QRect(), QWidget *parent = nullptr);
    ~TiledImagesViewer() override;

    TiledImagesViewerDelegateProtocol *tiledImagesViewerDelegate() const { return m_delegate; }
    // Not owned; the owner clears it before going away.
    void setTiledImagesViewerDelegate(TiledImagesViewerDelegateProtocol *delegate) { m_delegate = delegate; }
    QSize itemViewSize() const { return m_itemViewSize; }
    void setItemViewSize(const QSize &size) { m_itemViewSize = size; }
    qint64 itemViewSpacing() const { return m_itemViewSpacing; }
    void setItemViewSpacing(qint64 spacing) { m_itemViewSpacing = spacing; }

    void reloadData();
    void layoutItemViews();
    const QList<TiledImagesViewerItemView *> &itemViews() const { return m_itemViews; }
    TiledImagesViewerItemView *findItemViewForRepresentedObject(ManagedObject *object) const;
    TiledImagesViewerItemView *createItemViewForRepresentedObject(ManagedObject *object);
    void removeItemView(TiledImagesViewerItemView *itemView);

    // How many tiles stand in a row at a width: at least one.
    static qint64 numberOfColumnsForWidth(qint64 width, const QSize &itemSize, qint64 spacing);
    static qint64 requiredHeightForWidth(qint64 width, qint64 count, const QSize &itemSize, qint64 spacing);
    qint64 requiredHeightForWidth(qint64 width) const;
    // The slot of the grid under a point: the tile drawn there, the nearest slot of its row, or the
    // number of tiles beyond the last one.
    static qint64 indexForPoint(
        const QPointF &point, const QRectF &bounds, qint64 count, const QSize &itemSize, qint64 spacing);
    qint64 indexForPoint(const QPointF &point) const;

    void loadImages();
    void loadNextImage();
    bool isLoadingImages() const { return m_loadImagesTimer != nullptr; }
    qint64 numberOfItemViewsToCheckForImages() const { return m_itemViewsToCheckForImages.size(); }

    // Drops, also those the edit sheet hands on from elsewhere on it (which land at the end).
    static QStringList acceptedDropTypes();
    bool canAcceptDrop(const QMimeData *mimeData) const;
    // Answers true only when something was added.
    bool performDrop(const QMimeData *mimeData, qint64 index);
    void teardown();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class TiledImagesViewerItemView;
    void reorderImageViewsForDragging();

    TiledImagesViewerDelegateProtocol *m_delegate = nullptr;
    QList<TiledImagesViewerItemView *> m_itemViews;
    QList<QPointer<TiledImagesViewerItemView>> m_itemViewsToCheckForImages;
    QTimer *m_loadImagesTimer = nullptr;
    QSize m_itemViewSize {standardItemViewSide, standardItemViewSide};
    qint64 m_itemViewSpacing = standardItemViewSpacing;
};

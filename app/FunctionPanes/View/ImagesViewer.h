#pragma once

#include "app/Controls/BaseCALayerNSView.h"
#include "app/FunctionPanes/View/ImagesViewerProtocol.h"

#include "KinweaveCore/Drawing/LayerTransform.h"

#include <QImage>
#include <QList>
#include <QTimer>

#include <memory>

class ButtonLayer;
class QMimeData;
class ImagesViewer;
class TextLayer;

// The row of pictures as numbers, apart from its drawing: how many there are, which one is in
// front, where each stands and how it is turned, which are near enough to load, and how the scroll
// wheel moves the row. Geometry is in the space of the layer that holds the pictures, y downwards.
class ImagesViewerModel
{
public:
    struct PictureGeometry
    {
        // S × 2S: the picture stands on the horizontal centre line, its mirror image hangs below.
        QSizeF size;
        QPointF position;
        double zPosition = 0;
        LayerTransform transform;
        qreal whitePointAdjustment = 0;
    };
    enum class ScrollResult {
        PassedOn, // no horizontal part: the enclosing view scrolls
        Gathered, // kept until a whole step comes together
        Moved,
    };

    // -1 until first set.
    qint32 numberOfPictures() const { return m_numberOfPictures; }
    // Keeps the front index as it is; set it again to clamp it to the new count.
    void setNumberOfPictures(qint32 count) { m_numberOfPictures = count; }
    qint32 frontPictureIndex() const { return m_frontPictureIndex; }
    // Clamped to the pictures: past the last gives the last (-1 without pictures), below 0 gives 0.
    void setFrontPictureIndex(qint32 index)
    {
        m_frontPictureIndex = clampedFrontIndex(index, pictureCount());
    }
    static qint32 clampedFrontIndex(qint32 index, qint32 count);
    // The number of picture layers there are for the count.
    qint32 pictureCount() const { return std::max<qint32>(0, m_numberOfPictures); }
    bool canShowPrevious() const { return m_frontPictureIndex > 0; }
    bool canShowNext() const { return m_frontPictureIndex < pictureCount() - 1; }

    // Where each picture of the row stands in a holder of that size, in picture order.
    static QList<PictureGeometry> layout(qint32 count, qint32 front, const QSizeF &holder);
    QList<PictureGeometry> layout(const QSizeF &holder) const
    {
        return layout(pictureCount(), m_frontPictureIndex, holder);
    }
    // The shift of the row that brings the front picture to the middle of a holder that wide.
    static qreal rowShift(const QList<PictureGeometry> &geometry, qint32 front, qreal width);
    // Whether picture index stands less than a holder's width from the front picture.
    static bool isPictureVisible(
        const QList<PictureGeometry> &geometry, qint32 index, qint32 front, qreal width);
    // The visible pictures, nearest first: the front one, those after it outwards, then those before it.
    static QList<qint32> visiblePictures(const QList<PictureGeometry> &geometry, qint32 front, qreal width);

    // A wheel event's horizontal part, in steps of one line (a notch) to the left.
    ScrollResult scrollWheel(float deltaX);
    float accumulatedScrollWheelDeltaX() const { return m_accumulatedScrollWheelDeltaX; }

private:
    qint32 m_numberOfPictures = -1;
    qint32 m_frontPictureIndex = 0;
    float m_accumulatedScrollWheelDeltaX = 0;
};

// One picture of the row, in a layer twice as high as wide: the picture stands on the centre line and,
// with reflections on, its mirror image hangs under it. It asks the viewer's data source for its
// picture once, when the viewer's loading queue reaches it.
class ImagesViewerPictureLayer : public CALayerResponder
{
    Q_OBJECT
public:
    explicit ImagesViewerPictureLayer(ImagesViewer *imagesViewer);

    ImagesViewer *imagesViewer() const { return m_imagesViewer; }
    void setImagesViewer(ImagesViewer *viewer) { m_imagesViewer = viewer; }
    QImage cachedImage() const { return m_cachedImage; }
    bool needsToQueryImage() const { return m_cachedImage.isNull(); }
    // How much paler than the picture it shows (0 in front).
    qreal whitePointAdjustment() const { return brightness(); }
    void setWhitePointAdjustment(qreal adjustment) { setBrightness(adjustment); }
    void queryImageFromDataSource();
    // Where the picture was last drawn, in the layer's space; invalid before the first drawing.
    bool usedRectForImageIsValid() const { return m_usedRectForImageIsValid; }
    QRectF usedRectForImage() const { return m_usedRectForImage; }
    // Its place in the viewer's row, -1 when it has none.
    qint32 index() const;

    bool containsPoint(const QPointF &point) const override;
    bool mouseDown(const QPointF &point) override;
    bool mouseDoubleClick(const QPointF &point, bool inside, bool mouseDraggedAfterDown) override;

protected:
    void drawInContext(QPainter *context) override;

private:
    ImagesViewer *m_imagesViewer = nullptr;
    QImage m_cachedImage;
    bool m_usedRectForImageIsValid = false;
    QRectF m_usedRectForImage;
};

// The pictures of one object as a row: the front picture faces the user at full size, the others
// stand turned away to its left and right, smaller and paler, with an optional mirror image under
// each. A title line under the row names the front picture, two small buttons step back and
// forward, and the keyboard, the scroll wheel and clicks move the row; a double click on the front
// picture and dropped files go to the data source, which supplies pictures and titles by index.
// Changes of the row animate unless the interface is set not to animate.
class ImagesViewer : public BaseCALayerNSView, public ImagesViewerOperations
{
    Q_OBJECT
    Q_PROPERTY(qint32 numberOfPictures READ numberOfPictures WRITE setNumberOfPictures)
    Q_PROPERTY(qint32 frontPictureIndex READ frontPictureIndex WRITE setFrontPictureIndex NOTIFY
            frontPictureIndexChanged)
public:
    // The setting whether pictures show their mirror image (on unless set off).
    static constexpr char reflectionEnabledKey[] = "imagesViewerReflectionEnabled";
    // How often the loading queue hands out a picture.
    static constexpr int queryImageIntervalMs = 100;
    static constexpr int layerAnimationMs = 400;
    static constexpr int rowAnimationMs = 1000;

    explicit ImagesViewer(QWidget *parent = nullptr);
    ~ImagesViewer() override;

    // ImagesViewerOperations.
    QWidget *viewerWidget() override { return this; }
    void setDataSource(ImagesViewerProtocol *dataSource) override;
    void setNumberOfPictures(qint32 count) override;
    qint32 frontPictureIndex() const override { return m_model.frontPictureIndex(); }

    ImagesViewerProtocol *dataSource() const { return m_dataSource; }
    qint32 numberOfPictures() const { return m_model.numberOfPictures(); }
    void setFrontPictureIndex(qint32 index);
    const ImagesViewerModel &model() const { return m_model; }
    const QList<ImagesViewerPictureLayer *> &pictureLayers() const { return m_pictureLayers; }
    DrawingLayer *picturesContainerLayer() const { return m_picturesContainerLayer.get(); }
    TextLayer *labelLayer() const { return m_labelLayer.get(); }
    ButtonLayer *backButton() const { return m_backButton.get(); }
    ButtonLayer *forwardButton() const { return m_forwardButton.get(); }
    // The data source's splash while there are no pictures, or none.
    DrawingLayer *noImagesPresentLayer() const { return m_noImagesPresentLayer.get(); }
    static bool reflectionEnabled();

    void backButtonClicked();
    void forwardButtonClicked();
    void updateLayerPositions();
    void updateLabelAndButtons();
    void checkForRegisteredDraggedTypes();
    bool isPictureVisible(const ImagesViewerPictureLayer *layer) const;
    QList<ImagesViewerPictureLayer *> visiblePictures() const;
    void checkForLayersNeedingImages();
    void startCheckForLayersNeedingImagesTimer();
    void stopCheckForLayersNeedingImagesTimer();
    // Stops the loading and deletes every picture layer.
    void removeAllPictures();
    void queryImageTimerFired();
    bool isLoadingImages() const { return m_picturesToQueryImagesTimer.isActive(); }
    const QList<ImagesViewerPictureLayer *> &picturesToQueryImages() const { return m_picturesToQueryImages; }
    // The drop types the data source gave, once asked.
    bool didRegisterForDraggedTypes() const { return m_didRegisterForDraggedTypes; }
    QStringList registeredDraggedTypes() const { return m_registeredDraggedTypes; }

    // BaseCALayerNSView: a right click is left to the context menu and never moves the row.
    bool handleRightMouseDownAsMouseDown() const override { return false; }
    void viewFrameDidChange() override;

signals:
    void frontPictureIndexChanged(qint32 index);

protected:
    // While the row moves it is painted without smoothing or antialiasing, which halves the time of
    // a frame of turned pictures; the still row is painted smooth.
    QPainter::RenderHints renderHints() const override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateLayerPositions(bool animated);
    void removeNoImagesPresentLayer();
    bool acceptsDrag(const QMimeData *data);
    void reflectionSettingDidChange();

    ImagesViewerProtocol *m_dataSource = nullptr;
    ImagesViewerModel m_model;
    std::unique_ptr<DrawingLayer> m_picturesContainerLayer;
    std::unique_ptr<TextLayer> m_labelLayer;
    std::unique_ptr<ButtonLayer> m_backButton;
    std::unique_ptr<ButtonLayer> m_forwardButton;
    std::unique_ptr<DrawingLayer> m_noImagesPresentLayer;
    QList<ImagesViewerPictureLayer *> m_pictureLayers;
    QList<ImagesViewerPictureLayer *> m_picturesToQueryImages;
    QTimer m_picturesToQueryImagesTimer;
    bool m_didRegisterForDraggedTypes = false;
    QStringList m_registeredDraggedTypes;
};

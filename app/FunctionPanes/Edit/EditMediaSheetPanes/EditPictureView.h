#pragma once

#include "KinweaveCore/Drawing/ImageFilterChain.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

// The picture being edited in the picture editor: the picture through its filters, everything
// outside the crop rectangle darkened, the crop rectangle outlined with moving dashes and a round
// handle at each corner to drag. The crop rectangle is kept in picture pixels with y upwards; the
// arithmetic is PictureEditingGeometry's.
class EditPictureView : public QWidget
{
    Q_OBJECT
public:
    // How often the dashes move, in milliseconds.
    static constexpr int dashInterval = 50;

    explicit EditPictureView(QWidget *parent = nullptr);

    // A new picture: the crop covers all of it, the filters stay as they were. A null image shows
    // nothing and stops the dashes.
    void setImage(const QImage &image);
    bool hasImage() const { return !m_image.isNull(); }
    QImage originalImage() const { return m_image; }
    QSize pictureSize() const { return m_image.size(); }

    void rotateLeft();
    void rotateRight();

    float hueAngle() const { return m_filters.hueAngle; }
    void setHueAngle(float angle);
    float brightness() const { return m_filters.power; }
    void setBrightness(float power);
    float sharpness() const { return m_filters.sharpness; }
    void setSharpness(float sharpness);
    float noiseReduction() const { return m_filters.noiseLevel; }
    void setNoiseReduction(float level);

    QRectF rectToCrop() const { return m_rectToCrop; }
    void setRectToCrop(const QRectF &rect);
    int clickedSector() const { return m_clickedSector; }
    int selectionPhase() const { return m_selectionPhase; }
    bool isDashTimerActive() const { return m_redrawTimer.isActive(); }

    // Where the picture and the crop rectangle are on screen (y upwards).
    QRectF pictureRect() const;
    QRectF cropRectOnScreen() const;
    // The same crop rectangle in widget coordinates (y downwards), for a pointer to aim at.
    QRectF cropRectInWidget() const;

    // The filtered picture cut to the crop rectangle widened to whole pixels; null without a picture.
    QImage croppedImage() const;
    // Whether the result differs from the picture the editor was given: turned, cropped or filtered.
    bool pictureHasBeenAltered() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();
    void filtersChanged();
    QImage rotatedImage(bool left) const;
    // The filtered picture at the size it is shown, made again only when the size or a filter changes.
    const QImage &shownPicture() const;

    QImage m_image;
    ImageFilterChain m_filters;
    QRectF m_rectToCrop;
    // Quarter turns to the left since the editor got its picture.
    int m_quarterTurns = 0;
    bool m_receivedPicture = false;
    QTimer m_redrawTimer;
    int m_selectionPhase = 0;
    int m_clickedSector = -1;
    QPointF m_clickDelta;
    mutable QImage m_shownPicture;
    mutable QSize m_shownPictureSize;
};

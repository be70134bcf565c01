#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QWidget>

// A background of a two-colour gradient with soft round blobs of a tint colour drifting slowly over
// it. Each blob wanders towards a target of its own and picks a new one when it gets there.
class BlobsBackgroundView : public QWidget
{
    Q_OBJECT
public:
    BlobsBackgroundView(const QColor &blobTintColor, const QRect &frame, QWidget *parent = nullptr);
    ~BlobsBackgroundView() override;

    void setMaximumBlobsCount(int count) { m_maximumBlobsCount = count; }
    void setMaxWidthBlobSizeFactor(qreal factor) { m_maxWidthBlobSizeFactor = factor; }
    void setOpacityFactor(qreal factor) { m_opacityFactor = factor; }
    void setBackgroundGradientAnchorPoint1(const QPointF &point) { m_anchor1 = point; }
    void setBackgroundGradientAnchorPoint2(const QPointF &point) { m_anchor2 = point; }
    void setBackgroundColors(const QList<QColor> &colors) { m_colors = colors; }
    void setLighterBackgroundColorWhenNotMainWindow(bool lighter) { m_lighterWhenNotMain = lighter; }

    void forceGenerateBlobsIfNoBlobsPresent();
    void removeAllBlobsAndStopAnimation();
    int blobsCount() const { return int(m_blobs.size()); }
    bool isAnimating() const { return m_timer != 0; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Blob
    {
        QPointF centre; // in fractions of the view's size
        QPointF target;
        qreal radius; // in fractions of the view's width
        qreal opacity;
        qreal speed;
    };
    Blob randomBlob() const;

    QColor m_tint;
    int m_maximumBlobsCount = 16;
    qreal m_maxWidthBlobSizeFactor = 0.35;
    qreal m_opacityFactor = 0.2;
    QPointF m_anchor1 {0, 0};
    QPointF m_anchor2 {0, 1};
    QList<QColor> m_colors;
    bool m_lighterWhenNotMain = false;
    QList<Blob> m_blobs;
    int m_timer = 0;
};

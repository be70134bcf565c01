#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

// A background of a two-colour gradient with soft round blobs of a tint colour drifting slowly over
// it. Each blob wanders towards a target of its own and picks a new one when it gets there.
// The blobs move only while they can be seen and the window is the active one, and not at all
// when "AnimateGUIElements" is off: then they are drawn once where they are.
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
    // Whether the timer that moves the blobs runs.
    bool isAnimating() const { return m_timer != 0; }
    // How many times the view was drawn.
    int framesDrawn() const { return m_framesDrawn; }

    // Milliseconds between two steps while the blobs move: the drift is slow and soft, and eight
    // steps a second keep it smooth for a fraction of the processor that more would take.
    static constexpr int frameInterval = 125;

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Blob
    {
        QPointF centre; // in fractions of the view's size
        QPointF target;
        qreal radius; // in fractions of the view's width
        qreal opacity;
        qreal speed; // in fractions of the view's size a second
        QPixmap sprite; // the blob drawn once at its size
        QRect drawn; // where the last paint put it, in the view's coordinates
    };
    Blob randomBlob() const;
    // Starts or stops the timer as the blobs can be seen and animations are on.
    void updateAnimation();
    bool canAnimate() const;
    void step(qreal seconds);
    const QPixmap &backdrop(bool lighter);
    const QPixmap &spriteOf(Blob &blob);
    // Where the blob's sprite goes at the blob's position now.
    QRect placeOf(const Blob &blob, const QPixmap &sprite) const;

    QColor m_tint;
    int m_maximumBlobsCount = 16;
    qreal m_maxWidthBlobSizeFactor = 0.35;
    qreal m_opacityFactor = 0.2;
    QPointF m_anchor1 {0, 0};
    QPointF m_anchor2 {0, 1};
    QList<QColor> m_colors;
    bool m_lighterWhenNotMain = false;
    QList<Blob> m_blobs;
    bool m_stopped = true; // no blobs, or they were taken away
    int m_timer = 0;
    QElapsedTimer m_clock; // since the last step
    QPointer<QWidget> m_watchedWindow;
    QPixmap m_backdrop;
    bool m_backdropLighter = false;
    int m_framesDrawn = 0;
};

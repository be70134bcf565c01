#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

class QVariantAnimation;

// The front of the welcome window's banner: the title art, inset 24 points, growing and fading
// in when the window is built, and the version near the banner's lower edge, sliding in from the
// left a second later.
class WelcomeWindowTitleView : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomeWindowTitleView(const QRect &frame, QWidget *parent = nullptr);
    ~WelcomeWindowTitleView() override;

    void layoutSubviewsAndLayers();
    void addOrderInAnimations();

    QRect titleImageFrame() const { return m_artFrame; }
    // The centre of the version text; y measured from the banner's bottom edge upward.
    QPointF versionPosition() const { return m_versionPosition; }
    QString versionText() const { return m_versionText; }
    qreal versionOpacity() const { return m_versionOpacity; }
    bool versionIsSliding() const { return m_versionSlide != 0; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage artImage(const QSize &size) const;

    QRect m_artFrame;
    QImage m_art;
    qreal m_artOpacity = 0;
    qreal m_artScale = 0.9;
    QString m_versionText;
    QPointF m_versionPosition;
    qreal m_versionSlide = 0; // points left of the final place
    qreal m_versionOpacity = 0;
    // The version with its shadow, drawn once it stands: the drifting background below repaints
    // the banner many times a second, and laying the text out each time would cost the most.
    QImage m_versionImage;
    QString m_versionImageKey;
    QVariantAnimation *m_slideAnimation = nullptr;
};

#pragma once

#include "KinweaveCore/Drawing/AdvancedTextLayer.h"
#include "KinweaveCore/Drawing/ImageLayer.h"

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// An error text (no media, no persons, not enough data) under a large warning sign, fitted into the
// middle of a host view and popped up with a short scale animation.
//
// The badge has a natural size of 550 × (text height + 150); in a host it is scaled to the largest
// rectangle of those proportions that fits the host's bounds, centred, and it stays centred when the
// host resizes. It lets mouse events through. The host keeps it (as a child) until the host's owner
// deletes it; a second badge can be shown over the first.
class ErrorBadgeLayer : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal badgeWidth = 550;
    static constexpr qreal textWidth = 500;

    explicit ErrorBadgeLayer(const QString &errorString, const QColor &textColor = Qt::black);
    ~ErrorBadgeLayer() override;

    static ErrorBadgeLayer *showErrorBadgeWithString(const QString &string, QWidget *inLayer);
    static ErrorBadgeLayer *showErrorBadgeWithString(
        const QString &string, const QColor &withTextColor, QWidget *inLayer);

    void showInLayer(QWidget *host);
    QString errorString() const { return m_textLayer.string(); }
    QColor textColor() const { return m_textLayer.color(); }

    // The badge's own coordinate space (before it is fitted into a host).
    QSizeF badgeBounds() const { return m_bounds; }
    QRectF textFrame() const { return m_textLayer.frame(); }
    QRectF imageFrame() const { return m_imageLayer.frame(); }
    bool isAnimatingPopUp() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitIntoHost();

    AdvancedTextLayer m_textLayer;
    ImageLayer m_imageLayer;
    QSizeF m_bounds;
    QPointer<QWidget> m_host;
    QPointer<QVariantAnimation> m_popUp;
    qreal m_popUpScale = 1;
};

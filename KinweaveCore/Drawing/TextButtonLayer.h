#pragma once

#include "KinweaveCore/Drawing/ButtonLayer.h"

#include <QColor>
#include <QString>

// A button with a title, optionally after an icon at its left edge, working like ButtonLayer. The
// title is centred in the room beside the icon, in one line shortened in the middle where it does
// not fit, with an optional soft shadow under it.
class TextButtonLayer : public ButtonLayer
{
    Q_OBJECT
public:
    explicit TextButtonLayer(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    qreal titleFontSize() const { return m_titleFontSize; }
    void setTitleFontSize(qreal size);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color);
    // 0 draws no shadow.
    qreal titleShadowOpacity() const { return m_titleShadowOpacity; }
    void setTitleShadowOpacity(qreal opacity);
    QImage icon() const { return image(); }
    void setIcon(const QImage &icon) { setImage(icon); }
    // The room of the icon at the left edge (the icon is fitted into it); 0 without icon.
    qreal iconWidth() const { return m_iconWidth; }
    void setIconWidth(qreal width);
    // The width that shows the whole title (and the icon) in one line.
    qreal requiredWidth() const;

protected:
    void drawInContext(QPainter *context) override;

private:
    QString m_title;
    qreal m_titleFontSize = 13;
    QColor m_titleColor = Qt::white;
    qreal m_titleShadowOpacity = 0.5;
    qreal m_iconWidth = 0;
};

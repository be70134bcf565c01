#pragma once

#include "KinweaveCore/Drawing/DrawingLayer.h"

#include <QColor>
#include <QFont>
#include <QString>

// Text in a layer of a tree: one line by default, aligned and shortened with the string-drawing codes
// (BRDrawing_StringDrawingHelper), centred upright in the bounds, with an optional shadow. A title
// line or a counter of a layer-hosting view.
class TextLayer : public DrawingLayer
{
    Q_OBJECT
public:
    explicit TextLayer(QObject *parent = nullptr);

    QString string() const { return m_string; }
    void setString(const QString &string);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor foregroundColor() const { return m_foregroundColor; }
    void setForegroundColor(const QColor &color);
    // BRDrawing_StringDrawingHelper::Alignment; centred by default.
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    // BRDrawing_StringDrawingHelper::LineBreakMode; shortened in the middle by default. The wrapping
    // modes start at the top of the bounds instead of the middle.
    int lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(int mode);
    // A copy of the text in black at that opacity, moved by offset; opacity 0 draws none.
    void setShadow(qreal opacity, const QPointF &offset = QPointF(1, 1));
    qreal shadowOpacity() const { return m_shadowOpacity; }

protected:
    void drawInContext(QPainter *context) override;

private:
    QString m_string;
    QFont m_font;
    QColor m_foregroundColor = Qt::black;
    int m_alignment;
    int m_lineBreakMode;
    qreal m_shadowOpacity = 0;
    QPointF m_shadowOffset {1, 1};
};

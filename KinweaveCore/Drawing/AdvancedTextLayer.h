#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// A block of text drawn into a frame: wrapped at words, aligned with the string-drawing codes (0 left,
// 1 centred, 2 right), placed at the top, middle or bottom of the frame, with an optional soft shadow.
// Measuring and drawing both go through BRDrawing_StringDrawingHelper, so a frame of the height
// measured for a width shows the whole text.
//
// A layer is a drawing part that a view owns and draws in its own paint event; its frame is in the
// view's coordinates.
class AdvancedTextLayer
{
public:
    enum VerticalAlignment : int {
        VerticalAlignmentTop = 0,
        VerticalAlignmentCenter = 1,
        VerticalAlignmentBottom = 2,
    };

    AdvancedTextLayer();

    void setString(const QString &string) { m_string = string; }
    QString string() const { return m_string; }
    void setFont(const QFont &font) { m_font = font; }
    QFont font() const { return m_font; }
    void setColor(const QColor &color) { m_color = color; }
    QColor color() const { return m_color; }
    void setAlignment(int alignment) { m_alignment = alignment; }
    int alignment() const { return m_alignment; }
    void setVerticalAlignment(int alignment) { m_verticalAlignment = alignment; }
    int verticalAlignment() const { return m_verticalAlignment; }
    // Opacity of the black shadow one unit below the text; 0 draws none.
    void setTextShadowOpacity(qreal opacity) { m_textShadowOpacity = opacity; }
    qreal textShadowOpacity() const { return m_textShadowOpacity; }
    // Caps the height of each line; 0 leaves the font's line height.
    void setMaximumLineHeight(qreal height) { m_maximumLineHeight = height; }
    qreal maximumLineHeight() const { return m_maximumLineHeight; }

    void setFrame(const QRectF &frame) { m_frame = frame; }
    QRectF frame() const { return m_frame; }

    // The height the whole text needs at width (wrapped at words), in whole units; 0 for no text.
    float calculateMinimumRequiredHeightForWidth(float width) const;

    void draw(QPainter *painter) const;

private:
    QString m_string;
    QFont m_font;
    QColor m_color = Qt::black;
    int m_alignment = 0;
    int m_verticalAlignment = VerticalAlignmentTop;
    qreal m_textShadowOpacity = 0.5;
    qreal m_maximumLineHeight = 0;
    QRectF m_frame;
};

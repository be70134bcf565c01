#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QSizeF>
#include <QString>

class QColor;
class QPainter;
class QRectF;

// A short line of text with small pictures in it, as lists and tables show beside names. Text parts
// may be raised above the baseline; pictures are drawn at a fixed size with their bottom on the
// baseline; a line too long for its room is shortened as the elide mode says.
class AttributedDisplayString
{
public:
    struct Part
    {
        QString text;
        QImage image;
        QSizeF imageSize;
        qreal baselineOffset = 0;
        bool isImage() const { return !image.isNull(); }
        bool operator==(const Part &other) const;
    };

    void appendText(const QString &text, qreal baselineOffset = 0);
    // A null image adds nothing.
    void appendImage(const QImage &image, const QSizeF &size);

    const QList<Part> &parts() const { return m_parts; }
    // The text of the text parts, in order.
    QString string() const;
    int imageCount() const;
    bool isEmpty() const { return m_parts.isEmpty(); }

    Qt::TextElideMode elideMode() const { return m_elideMode; }
    void setElideMode(Qt::TextElideMode mode) { m_elideMode = mode; }

    QSizeF sizeWithFont(const QFont &font) const;
    void drawInRect(QPainter *painter, const QRectF &rect, const QFont &font, const QColor &color) const;

    bool operator==(const AttributedDisplayString &other) const;
    bool operator!=(const AttributedDisplayString &other) const { return !(*this == other); }

private:
    QList<Part> m_parts;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
};

Q_DECLARE_METATYPE(AttributedDisplayString)

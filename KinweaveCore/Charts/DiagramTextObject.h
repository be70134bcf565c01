#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QColor>
#include <QFont>
#include <QString>

// Free text on a chart: a chart's title and date, and the texts the user adds in the chart editor.
// The text wraps at words inside the frame and is aligned with the string-drawing codes (0 left,
// 1 centred, 2 right).
//
// Archive fields (kind "text"): "text", "font", "color", "alignment".
class DiagramTextObject : public BaseDiagramObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QFont font READ font WRITE setFont)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment)
public:
    explicit DiagramTextObject(const QString &text = QString(), QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);

    // The size the text needs when it wraps at width (whole units).
    QSizeF sizeForWidth(double width) const;
    // Gives the object the size its text needs at the frame's width, keeping its top edge.
    void sizeToFitWidth(double width);
    QString classForInspectorView() const override
    {
        return QStringLiteral("DiagramEditViewInspectorTextObjectView");
    }

    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    int m_alignment = 1;
};

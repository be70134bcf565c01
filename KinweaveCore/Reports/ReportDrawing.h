#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

// A picture a report holds as drawing commands, not as pixels (a chart): it is drawn anew at every
// size, so it stays sharp on screen, on paper and in PDF files.
//
// A kind of drawing is known by its name, under which it registers a reader of its data; a report
// archive keeps the name and the data, and a name the program does not know reads as no drawing.
class ReportDrawing
{
public:
    using Reader = std::function<std::shared_ptr<const ReportDrawing>(const QByteArray &data)>;

    virtual ~ReportDrawing();

    virtual QString drawingKindName() const = 0;
    // The drawing's own size in points.
    virtual QSizeF naturalSize() const = 0;
    // Draws the whole drawing scaled into target (its proportions kept by the caller).
    virtual void drawInRect(QPainter *painter, const QRectF &target) const = 0;
    virtual QByteArray drawingData() const = 0;

    // Registers a reader under a kind's name; answers true so that it can run as a static
    // initialiser.
    static bool registerReader(const QString &kindName, Reader reader);
    // The drawing from its kind's name and data; none for an unknown kind or unreadable data.
    static std::shared_ptr<const ReportDrawing> drawingFromData(
        const QString &kindName, const QByteArray &data);
};

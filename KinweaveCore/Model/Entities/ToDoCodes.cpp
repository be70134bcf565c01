/*
 * Turns the stored type, priority and status codes of a to-do into localized texts and small
 * painted icons. The text methods share codeText(), which uses the code as a position in a key
 * array. The icon methods first ask the matching text method whether the code is known, then paint
 * on a blankIcon().
 */
#include "KinweaveCore/Model/Entities/ToDo.h"

#include "platform/Localization.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr char toDoTable[] = "CoreToDos";

// The array position is the stored code, so new keys belong at the end. With three keys, code 2
// gives the last text; 3 and -1 give an empty one.
QString codeText(const char *const *keys, int count, int code)
{
    if (code < 0 || code >= count)
        return QString();
    return L(QLatin1String(toDoTable), QLatin1String(keys[code]));
}

// Icons are drawn at twice their size so they stay sharp on dense screens.
QImage blankIcon()
{
    // 32 pixels at ratio 2 make a 16 by 16 drawing area, the range of the coordinates below.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    return image;
}
} // namespace

QString ToDo::localizedToDoTypeForType(int type)
{
    static const char *const keys[] = {
        "_ToDo_Type_General", "_ToDo_Type_Correspondence", "_ToDo_Type_Research", "_ToDo_Type_Other"};
    return codeText(keys, int(std::size(keys)), type);
}

QString ToDo::localizedToDoTypeForPriority(int priority)
{
    static const char *const keys[] = {"_ToDo_Priority_Low", "_ToDo_Priority_Normal", "_ToDo_Priority_High"};
    return codeText(keys, int(std::size(keys)), priority);
}

QString ToDo::localizedToDoStatusForStatus(int status)
{
    static const char *const keys[] = {"_ToDo_Status_Open", "_ToDo_Status_InProgress", "_ToDo_Status_Done"};
    return codeText(keys, int(std::size(keys)), status);
}

QImage ToDo::iconForStatus(int status)
{
    if (localizedToDoStatusForStatus(status).isEmpty())
        return QImage();
    QImage image = blankIcon();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(2, 2, 12, 12);
    const QColor color = status == 2 ? QColor(0x46, 0xa7, 0x58) : QColor(0x0d, 0x74, 0xce);
    painter.setPen(QPen(color, 1.5));
    if (status == 2) {
        painter.setBrush(color);
        painter.drawEllipse(circle);
        QPainterPath check;
        check.moveTo(5, 8.2);
        check.lineTo(7.2, 10.4);
        check.lineTo(11, 5.8);
        // White, since the disc already has the status colour. Without NoBrush the open path would
        // be filled as a triangle.
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        if (status == 1) {
            // Half filled: begun, not finished.
            painter.setBrush(color);
            painter.setPen(Qt::NoPen);
            // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: from the
            // top through 180 degrees fills the left half.
            painter.drawPie(circle, 90 * 16, 180 * 16);
        }
    }
    return image;
}

QImage ToDo::iconForPriority(int priority)
{
    if (localizedToDoTypeForPriority(priority).isEmpty())
        return QImage();
    QImage image = blankIcon();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // One, two or three rising bars; the high priority in red.
    const QColor strong = priority == 2 ? QColor(0xe5, 0x48, 0x4d) : QColor(0x55, 0x55, 0x55);
    for (int bar = 0; bar < 3; ++bar) {
        // Heights 4, 8 and 12 all end at y = 14.
        const qreal height = 4 + bar * 4;
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar <= priority ? strong : QColor(0, 0, 0, 40));
        painter.drawRoundedRect(QRectF(2 + bar * 4.5, 14 - height, 3, height), 1, 1);
    }
    return image;
}

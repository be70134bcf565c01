/*
 * Draws the heading and person rows of a topic table. A person row is built from two strings of
 * icons and text, the name part and the date part, made afresh on each paint, so a changed person
 * shows at the next repaint. Both are set on a common baseline at the bottom of the row, with the
 * date starting where the measured name ends. The drawing methods save and restore the painter, so
 * their pens and fonts do not leak into other rows.
 */
#include "app/Controls/AquaSelectionTopicTableViewRows.h"

#include "app/Controls/AquaSelectionTopicTableView.h"
#include "app/Controls/ValueTransformers/PersonAgeString.h"
#include "app/Controls/ValueTransformers/PersonGenderIcons.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Model/Entities/Label.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
// How far text is raised above the icons' baseline: 4 for names beside icons 14 high, 5 for the
// smaller dates beside one 16 high.
constexpr qreal nameBaseline = 4;
constexpr qreal dateBaseline = 5;

QColor deviceWhite(qreal white, qreal alpha = 1)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

// A small mark in the colour of the person's first label; none without labels.
QImage labelImage(const Person *person)
{
    const QList<Label *> labels = person->assignedLabels();
    if (labels.isEmpty())
        return QImage();
    const QColor color = BRDrawing_ColorsHelper::plattformColorFromString(labels.first()->colorString());
    if (!color.isValid())
        return QImage();
    // Twice the 14 by 14 it is shown at, which keeps it sharp at two pixels per point. The circle
    // runs from 4 to 24 and its pen of 2 reaches 3 and 25, so nothing is cut off at the edge.
    QImage image(28, 28, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(QPen(color.darker(130), 2));
    painter.drawEllipse(QRectF(4, 4, 20, 20));
    return image;
}
} // namespace

AquaSelectionTopicTableView_BaseRow::AquaSelectionTopicTableView_BaseRow(
    AquaSelectionTopicTableView *tableView)
    : m_tableView(tableView)
{
}

AquaSelectionTopicTableView_TopicRow::AquaSelectionTopicTableView_TopicRow(
    AquaSelectionTopicTableView *tableView, const QString &title)
    : AquaSelectionTopicTableView_BaseRow(tableView)
    , m_title(title)
{
}

void AquaSelectionTopicTableView_TopicRow::drawInRect(QPainter *painter, const QRectF &rect) const
{
    painter->save();
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, deviceWhite(0.85));
    gradient.setColorAt(1, deviceWhite(0.98));
    painter->fillRect(rect, gradient);
    painter->setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.1f), 1));
    painter->drawLine(QPointF(rect.left(), rect.top() + 0.5), QPointF(rect.right(), rect.top() + 0.5));
    painter->drawLine(QPointF(rect.left(), rect.bottom() - 0.5), QPointF(rect.right(), rect.bottom() - 0.5));
    const QRectF textRect = rect.adjusted(8, 2, -8, -2);
    painter->setFont(BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(10));
    // A white shadow one point below, without blur.
    painter->setPen(Qt::white);
    painter->drawText(textRect.translated(0, 1), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter->setPen(Qt::black);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter->restore();
}

// A null person is accepted: both strings stay empty, and the row shows its bottom line alone.
AquaSelectionTopicTableView_PersonRow::AquaSelectionTopicTableView_PersonRow(
    AquaSelectionTopicTableView *tableView, Person *person)
    : AquaSelectionTopicTableView_BaseRow(tableView)
    , m_person(person)
{
}

AttributedDisplayString AquaSelectionTopicTableView_PersonRow::nameStringForPerson(const Person *person)
{
    AttributedDisplayString text;
    if (!person)
        return text;
    const QImage label = labelImage(person);
    // The gap is added with the mark, so an unlabelled name starts directly with its gender icon.
    if (!label.isNull()) {
        text.appendImage(label, QSizeF(14, 14));
        text.appendText(QStringLiteral(" "), nameBaseline);
    }
    text.appendImage(PersonGenderIcons::genderIcon(person->gender()), QSizeF(14, 14));
    text.appendText(QStringLiteral(" ") + person->fullName(), nameBaseline);
    return text;
}

AttributedDisplayString AquaSelectionTopicTableView_PersonRow::dateStringForPerson(const Person *person)
{
    AttributedDisplayString text;
    if (!person || person->birthDate().isEmpty())
        return text;
    text.appendText(QStringLiteral("  "), dateBaseline);
    // Without a context or this conclusion type only the icon is missing; the date still appears.
    const ConclusionType *birth = person->managedObjectContext()
        ? person->managedObjectContext()->findConclusionTypeForIdentifier(
            QStringLiteral("_PersonEvent_Birth"))
        : nullptr;
    if (birth)
        text.appendImage(PersonAgeString::platformIconOfConclusionType(birth), QSizeF(16, 16));
    text.appendText(person->birthDate(), dateBaseline);
    return text;
}

void AquaSelectionTopicTableView_PersonRow::drawInRect(QPainter *painter, const QRectF &rect) const
{
    painter->save();
    // Nothing is filled here, so what the table painted beneath stays visible.
    painter->setPen(QPen(deviceWhite(0.9), 1));
    painter->drawLine(QPointF(rect.left(), rect.bottom() - 0.5), QPointF(rect.right(), rect.bottom() - 0.5));
    const QRectF textRect = rect.adjusted(10, 2, -10, -2);
    const QFont nameFont = BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
    const QFont dateFont = BRDrawing_FontsHelper::defaultPlattformFontOfSize(8);
    // The icons stand on the line's baseline and the text is raised above it, so the baseline goes
    // to the bottom of the room, as in a line drawn from the top.
    const auto drawOnBottomLine = [painter](const AttributedDisplayString &text, QRectF room,
                                      const QFont &font, const QColor &color) {
        // The line is centred in the rectangle it is drawn in: one that starts 4 points higher and
        // is as high as needed puts the baseline at the bottom and leaves the raised text its room.
        const QFontMetricsF metrics(font);
        const qreal top = room.top() - 4;
        // A row 19 high leaves a room from 2 to 17, so top is -2. With an ascent of 10 and a font
        // height of 13, height is 2 * (17 + 2 - 10) + 13 = 31; the centred line starts at 7 and
        // its baseline falls at 17, the bottom of the room.
        const qreal height = 2 * (room.bottom() - top - metrics.ascent()) + metrics.height();
        text.drawInRect(painter, QRectF(room.left(), top, room.width(), height), font, color);
    };
    const AttributedDisplayString name = nameStringForPerson(m_person);
    drawOnBottomLine(name, textRect, nameFont, Qt::black);
    const AttributedDisplayString date = dateStringForPerson(m_person);
    if (!date.isEmpty()) {
        const qreal used = name.sizeWithFont(nameFont).width();
        // In a row 200 wide the text has 180: after a name of 120 the date gets 60, and a name of
        // 180 or more leaves it out.
        if (used < textRect.width())
            drawOnBottomLine(date, textRect.adjusted(used, 0, 0, 0), dateFont, Qt::gray);
    }
    painter->restore();
}

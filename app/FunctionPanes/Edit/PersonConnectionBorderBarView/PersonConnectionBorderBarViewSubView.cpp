/*
 * Draws one relative as a coloured box with picture, label, name and dated events, and opens an
 * editor popover for that person from a hover button or a right click. Observers on the person do
 * no more than schedule repaints; paintEvent reads the data afresh from the model, except for the
 * thumbnail, which is kept until the height or the media change. The hover state fades the buttons
 * and, when painting, strengthens the colours and puts a plate behind the buttons. The popover
 * reports back through the delegate methods, which pass requests on to the bar and its sheet.
 */
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarViewSubView.h"

#include "app/Controls/BorderlessImageButton.h"
#include "app/Controls/ImagePopUpButton.h"
#include "app/Controls/ViewAlpha.h"
#include "app/EditSheets/EditSheetView.h"
#include "app/EditSheets/EditSheetViewDelegate.h"
#include "app/FunctionPanes/Edit/PersonConnectionBorderBarView/PersonConnectionBorderBarView.h"
#include "app/FunctionPanes/Edit/PersonEditWidget/PersonEditWidget.h"

#include "KinweaveCore/Drawing/BRDrawing_CGContextDrawingHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_FontsHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_GeometryHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Drawing/BRDrawing_StringDrawingHelper.h"
#include "KinweaveCore/Drawing/CommonColorsHelper.h"
#include "KinweaveCore/Model/Entities/ConclusionType.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/PersonEvent.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
using Strings = BRDrawing_StringDrawingHelper;

QFont nameFont()
{
    return BRDrawing_FontsHelper::defaultBoldPlattformFontOfSize(11);
}

// Fits an image into a box and draws it there at full strength.
QRectF drawImageFitted(QPainter *painter, const QImage &image, const QRectF &box)
{
    const QRectF fitted = BRDrawing_GeometryHelper::fittedRectInBounds(box, QSizeF(image.size()));
    if (!fitted.isEmpty())
        painter->drawImage(fitted, image);
    return fitted;
}

QColor blackWithAlpha(qreal alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}
} // namespace

PersonConnectionBorderBarViewSubView::PersonConnectionBorderBarViewSubView(
    Person *person, qint64 role, PersonConnectionBorderBarView *bar, bool isReadOnly)
    : BasePersonConnectionBorderBarViewSubView(bar)
    , m_person(person)
    , m_role(role)
{
    setObjectName(QStringLiteral("personTile"));
    // A tile without a person is allowed: it observes nothing and paints nothing.
    if (m_person) {
        // Redraws follow the person; the picture is read again only when the media change.
        for (const char *key : {"fullNameWithAllConfiguredAdditionalNamesAndKekule", "cached_birthDate",
                 "cached_christeningDate", "cached_deathDate", "gender", "labelRelations"})
            m_observations.append(
                m_person->addObserver(QString::fromLatin1(key), this, [this] { update(); }));
        for (const char *key : {"mediaRelations", "findBestMediaPictureRepresentation"})
            m_observations.append(m_person->addObserver(QString::fromLatin1(key), this, [this] {
                // Marks the kept picture as out of date. The next paint reads it again, so several
                // media changes in a row cost one read.
                m_thumbnailHeight = -1;
                update();
            }));
    }
    // A read-only tile gets neither the button nor the right-mouse action, so no path of its own
    // leads to the editor.
    if (!isReadOnly) {
        auto *button = new BorderlessImageButton(
            BRDrawing_ImagesHelper::imageNamed(QStringLiteral("BorderBarViewSmallEditButton")), this);
        button->setObjectName(QStringLiteral("quickEditButton"));
        connect(button, &QAbstractButton::clicked, this,
            &PersonConnectionBorderBarViewSubView::openPersonEditWidget);
        m_quickEditButton = button;
        // The button starts fully transparent and is faded in by mouseEntered.
        ViewAlpha::setAlphaValue(button, 0);
        setRightMouseTarget(this);
        setRightMouseAction([](BasePersonConnectionBorderBarViewSubView *tile) {
            // The cast relies on the action being called with the tile it was set on.
            static_cast<PersonConnectionBorderBarViewSubView *>(tile)->openPersonEditWidget();
        });
    }
    placeButtons();
}

PersonConnectionBorderBarViewSubView::~PersonConnectionBorderBarViewSubView()
{
    for (int observation : std::as_const(m_observations))
        KeyValueCoding::removeObserver(observation);
    // The delegate is cleared before closing, so the popover cannot call back into a tile that is
    // being destroyed.
    if (m_currentPersonEditWidget) {
        m_currentPersonEditWidget->setBaseTabbedEditWidgetDelegate(nullptr);
        m_currentPersonEditWidget->close();
    }
}

QAbstractButton *PersonConnectionBorderBarViewSubView::quickEditButton() const
{
    return m_quickEditButton;
}

PersonEditWidget *PersonConnectionBorderBarViewSubView::currentPersonEditWidget() const
{
    return m_currentPersonEditWidget;
}

qint64 PersonConnectionBorderBarViewSubView::defaultHeight() const
{
    return BaseEditSheetBorderBarView::borderBarViewsHeight();
}

// Offsets count from the right edge, so this has to run again whenever the width changes. On a
// tile 150 wide both buttons span x 132 to 144, leaving 6 at the right; the edit button takes y 7
// to 19 and the pop-up y 21 to 33.
void PersonConnectionBorderBarViewSubView::placeButtons()
{
    // Both keep their place at the tile's top right.
    if (m_quickEditButton)
        m_quickEditButton->setGeometry(width() - 18, 7, 12, 12);
    placeActionsPopUpButton();
}

void PersonConnectionBorderBarViewSubView::placeActionsPopUpButton()
{
    if (ImagePopUpButton *popUp = actionsPopUpButton())
        popUp->setGeometry(width() - 18, 21, 12, 12);
}

void PersonConnectionBorderBarViewSubView::resizeEvent(QResizeEvent *event)
{
    BasePersonConnectionBorderBarViewSubView::resizeEvent(event);
    placeButtons();
}

// Either button may be missing: a read-only tile has no edit button, and the pop-up exists only
// once the base has made it. A button already at full strength starts no fade.
void PersonConnectionBorderBarViewSubView::mouseEntered()
{
    BasePersonConnectionBorderBarViewSubView::mouseEntered();
    for (QWidget *button :
        {static_cast<QWidget *>(actionsPopUpButton()), static_cast<QWidget *>(m_quickEditButton.data())})
        if (button && ViewAlpha::alphaValue(button) < 1)
            ViewAlpha::animateAlphaValue(button, 1);
}

void PersonConnectionBorderBarViewSubView::mouseExited()
{
    BasePersonConnectionBorderBarViewSubView::mouseExited();
    for (QWidget *button :
        {static_cast<QWidget *>(actionsPopUpButton()), static_cast<QWidget *>(m_quickEditButton.data())})
        if (button && ViewAlpha::alphaValue(button) > 0)
            ViewAlpha::animateAlphaValue(button, 0);
}

QFont PersonConnectionBorderBarViewSubView::eventFont()
{
    return BRDrawing_FontsHelper::defaultPlattformFontOfSize(10);
}

// The width is the text plus 4, and 12 more for an icon: a date measuring 50 takes 66 with an icon
// and 54 without. An event without a date has an empty size, which paintEvent skips.
QSizeF PersonConnectionBorderBarViewSubView::sizeOfEvent(const PersonEvent *event, qint64 maximumWidth)
{
    const QString date = event ? event->date() : QString();
    if (date.isEmpty())
        return QSizeF();
    ConclusionType *type = event->conclusionType();
    const qreal iconWidth = type && !type->platformIcon().isNull() ? 12 : 0;
    const QSizeF text = Strings::sizeOfString(date, eventFont(), QSizeF(qreal(maximumWidth) - iconWidth, 12));
    return QSizeF(text.width() + iconWidth + 4, 12);
}

// These numbers mirror sizeOfEvent and have to change with it. With an icon, 2 + 12 puts the text
// at 14, and the 16 taken off is what was added there: a rectangle 66 wide leaves 50 for a date
// measuring 50. Without an icon 4 comes off. A mismatch would shorten dates that fit.
void PersonConnectionBorderBarViewSubView::drawEvent(
    QPainter *painter, const PersonEvent *event, const QRectF &rect)
{
    if (!event)
        return;
    ConclusionType *type = event->conclusionType();
    const QImage icon = type ? type->platformIcon() : QImage();
    if (!icon.isNull())
        drawImageFitted(painter, icon, QRectF(rect.x() + 2, rect.y(), 12, rect.height()));
    const qreal inset = icon.isNull() ? 2 : 14;
    const qreal room = icon.isNull() ? 4 : 16;
    Strings::drawString(painter, event->date(),
        QRectF(rect.x() + inset, rect.y(), rect.width() - room, rect.height()), eventFont(), Qt::black,
        Strings::AlignmentLeft, Strings::LineBreakByTruncatingMiddle);
}

// The order is also the priority, since painting stops at the first event that finds no room, so
// death is given up before birth. A christening needs a tile taller than 40; at exactly 40 it is
// left out. Events without a date are skipped, because the date is all the text that gets drawn.
QList<PersonEvent *> PersonConnectionBorderBarViewSubView::eventsToDisplay(
    const Person *person, qint64 tileHeight)
{
    QList<PersonEvent *> events;
    if (!person)
        return events;
    QList<const char *> identifiers = {"_PersonEvent_Birth"};
    if (tileHeight > 40)
        identifiers.append("_PersonEvent_Christening");
    identifiers.append("_PersonEvent_Death");
    for (const char *identifier : identifiers) {
        PersonEvent *event = person->firstEventWithIdentifier(QString::fromLatin1(identifier));
        if (event && !event->date().isEmpty())
            events.append(event);
    }
    return events;
}

// Roles 0 and 1 give the plain colour of the gender, and role 2 mixes in the colour for children.
// Another role or gender gives an invalid colour, on which paintEvent leaves out the box and its
// outline but still draws the rest.
QColor PersonConnectionBorderBarViewSubView::colorForPerson(const Person *person, qint64 role)
{
    if (!person || role < 0 || role > 2)
        return QColor();
    QColor color;
    switch (person->gender()) {
    case 0:
        color = CommonColorsHelper::manColor();
        break;
    case 1:
        color = CommonColorsHelper::womanColor();
        break;
    case 2:
        color = CommonColorsHelper::unknownGenderColor();
        break;
    default:
        return QColor();
    }
    if (role == 2)
        color =
            BRDrawing_ColorsHelper::blendedColorWithFraction(color, 0.25, CommonColorsHelper::childColor());
    return color;
}

// The picture is asked for in a fixed width of 32, so the height alone decides whether it is still
// current: a tile 44 high asks for 32 by 40, and widening it reads nothing. An empty result is
// remembered too, which spares a person without a picture a new search at each paint.
QImage PersonConnectionBorderBarViewSubView::thumbnail()
{
    // Read once per height and change of media: reading a picture is far slower than drawing it.
    const qint64 boxHeight = height() - 4;
    if (m_thumbnailHeight != boxHeight && m_person && m_person->isAlive()) {
        m_thumbnail =
            boxHeight > 0 ? m_person->bestThumbnailImageWithSize(QSize(32, int(boxHeight))) : QImage();
        m_thumbnailHeight = boxHeight;
    }
    return m_thumbnail;
}

void PersonConnectionBorderBarViewSubView::paintEvent(QPaintEvent *)
{
    if (!m_person || !m_person->isAlive())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    // r shrinks from the left as the picture and the label claim their room, so both have to be
    // handled before the text area t is taken from it.
    QRectF r = bounds.adjusted(2, 2, -2, -2);
    const bool hovered = mouseIsInside();

    const QColor color = colorForPerson(m_person, m_role);
    if (color.isValid()) {
        QPainterPath box;
        box.addRoundedRect(r, 2, 2);
        painter.save();
        // The clip gives the gradient its rounded corners; the restore below lifts it again for
        // everything drawn afterwards.
        painter.setClipPath(box);
        const QColor top =
            BRDrawing_ColorsHelper::blendedColorWithFraction(color, hovered ? 0.8 : 0.4, Qt::white);
        const QColor bottom =
            BRDrawing_ColorsHelper::blendedColorWithFraction(color, hovered ? 0.7 : 0.2, Qt::white);
        BRDrawing_CGContextDrawingHelper::drawGradientFromPoint(
            QPointF(r.x(), r.top()), QPointF(r.x(), r.bottom()), top, bottom, &painter);
        painter.restore();
        // One device pixel in widget units, 0.5 at a ratio of 2. A stroke is centred on its path,
        // so moving the path in by half of that (0.25) keeps the outline within the box.
        const qreal pixel = 1.0 / devicePixelRatioF();
        QPainterPath outline;
        outline.addRoundedRect(r.adjusted(pixel / 2, pixel / 2, -pixel / 2, -pixel / 2), 2, 2);
        painter.setPen(QPen(blackWithAlpha(0.125), pixel));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }

    const QImage picture = thumbnail();
    qreal pictureWidth = -1;
    if (!picture.isNull()) {
        // The picture may take 15 percent of the width. On a tile 164 wide r is 160, so the limit
        // is 24: a picture that fills it spans x 6 to 30, r then begins at 29 and the text at 33.
        const QRectF box(r.x() + 4, r.y() + 4, std::trunc(r.width() * 0.15), r.height() - 8);
        QRectF fitted = BRDrawing_GeometryHelper::fittedRectInBounds(box, QSizeF(picture.size()));
        fitted.moveLeft(r.x() + 4);
        if (!fitted.isEmpty()) {
            painter.drawImage(fitted, picture);
            pictureWidth = fitted.width();
            r.setLeft(r.left() + pictureWidth + 3);
        }
    }
    const QImage labelImage = ListDisplayKeys::labelImage(m_person, true);
    if (!labelImage.isNull()) {
        drawImageFitted(&painter, labelImage, QRectF(4, 7, 12, 12));
        // Beside a picture the text has already moved aside, so only a label on its own shifts it,
        // by 8.
        if (pictureWidth < 0)
            r.setLeft(r.left() + 8);
    }

    QRectF t = r.adjusted(4, 3, -4, -3);
    const QString name = m_person->fullNameWithAllConfiguredAdditionalNamesAndKekule();
    const QFont font = nameFont();
    const QSizeF nameSize = Strings::sizeOfString(name, font, t.size());

    // Lay the events out in lines under the name and centre name and events as one block.
    struct Placed
    {
        PersonEvent *event;
        QSizeF size;
    };
    QList<Placed> events;
    // In this pass y is the top of the current line and x the width already filled. With 100 to
    // fill, events 60, 50 and 40 wide give two lines: 60 + 50 is too much, so the second event
    // wraps, and the third joins it at 90.
    qreal y = std::trunc(t.y() + nameSize.height());
    qreal x = 0;
    for (PersonEvent *event : eventsToDisplay(m_person, height())) {
        const QSizeF size = sizeOfEvent(event, qint64(t.width()));
        if (size.isEmpty())
            continue;
        qreal lineY = y;
        // The test for x > 0 keeps an event wider than the area on a line of its own, instead of
        // wrapping it away from an empty one.
        if (x + size.width() > t.width() && x > 0) {
            lineY = y + size.height();
            x = 0;
        }
        // Checked before y is taken over, so y still names the last line that is kept. This event
        // and those after it are dropped.
        if (lineY + size.height() > t.bottom())
            break;
        y = lineY;
        x += size.width();
        events.append({event, size});
    }
    // From here y is the bottom of the block. In an area 50 high a block of 38 moves down by 6;
    // one that fills the area or exceeds it stays at the top. Without events the name is centred
    // alone.
    if (!events.isEmpty())
        y += events.last().size.height();
    if (t.height() > y - t.y())
        t.translate(0, std::floor((t.height() - (y - t.y())) / 2));

    Strings::drawString(&painter, name,
        QRectF(std::trunc(t.x()), std::trunc(t.y()), t.width(), nameSize.height()), font, Qt::black,
        Strings::AlignmentCenter, Strings::LineBreakByWordWrapping, 0);

    qreal lineTop = std::trunc(t.y() + nameSize.height());
    for (qsizetype index = 0; index < events.size();) {
        // Every line is centred: it holds the events from here that fit into the width.
        qreal lineWidth = 0;
        qsizetype end = index;
        // Breaks the lines by the same width rule as the pass above; the two have to agree, or the
        // block would no longer match the height it was centred with. The test end == index
        // accepts the first event whatever its width, so each round moves on and the loop ends.
        while (
            end < events.size() && (end == index || lineWidth + events.at(end).size.width() <= t.width())) {
            lineWidth += events.at(end).size.width();
            ++end;
        }
        const qreal lineHeight = events.at(index).size.height();
        if (lineTop + lineHeight > t.bottom() + 0.5)
            break;
        // Events of 50 and 40 in an area 100 wide make a line of 90, which starts 5 in from the
        // left.
        qreal at = std::trunc(t.x() + t.width() / 2 - lineWidth / 2);
        for (qsizetype i = index; i < end; ++i) {
            drawEvent(
                &painter, events.at(i).event, QRectF(at, lineTop, events.at(i).size.width(), lineHeight));
            at += events.at(i).size.width();
        }
        lineTop += lineHeight;
        index = end;
    }

    // Drawn last so that it covers text running under the buttons, which are child widgets and
    // paint above it. With both buttons the plate spans y 7 to 33, and 1 more on each side.
    // Without a button there is no plate.
    if (hovered) {
        QRectF plate;
        for (QWidget *button :
            {static_cast<QWidget *>(m_quickEditButton.data()), static_cast<QWidget *>(actionsPopUpButton())})
            if (button)
                plate =
                    plate.isNull() ? QRectF(button->geometry()) : plate.united(QRectF(button->geometry()));
        if (!plate.isNull()) {
            QPainterPath path;
            path.addRoundedRect(plate.adjusted(-1, -1, 1, 1), 2, 2);
            BRDrawing_CGContextDrawingHelper::drawShadowForPath(
                &painter, path, QPointF(1, 1), 2, blackWithAlpha(0.25));
            painter.fillPath(path, QColor::fromRgbF(1, 1, 1, 0.9f));
        }
    }
}

void PersonConnectionBorderBarViewSubView::openPersonEditWidget()
{
    if (!m_person || !m_person->isAlive())
        return;
    // A tile has one popover at a time. The old one loses its delegate first, so its closing
    // reports nothing to this tile.
    if (m_currentPersonEditWidget) {
        m_currentPersonEditWidget->setBaseTabbedEditWidgetDelegate(nullptr);
        m_currentPersonEditWidget->close();
        m_currentPersonEditWidget = nullptr;
    }
    auto *widget = new PersonEditWidget(m_person);
    widget->setBaseTabbedEditWidgetDelegate(this);
    // The popover lets itself go once closed, which clears the pointer.
    m_currentPersonEditWidget = widget;
    // The pointer may have left the tile while the popover was open, so the hover state is checked
    // afterwards. Queued, the check runs from the event loop once the popover's destruction is
    // over, and it is dropped if the tile goes first.
    connect(widget, &QObject::destroyed, this, &PersonConnectionBorderBarViewSubView::confirmPointerInside,
        Qt::QueuedConnection);
    widget->showAttachedToView(this, QSizeF(), BaseFloatingWidget::MinYEdge);
}

// False means that no sheet or delegate was there to take the request, for instance after the
// bar's teardown has cleared the tile's bar.
bool PersonConnectionBorderBarViewSubView::baseTabbedEditWidgetRequestsEditForObject(
    BaseTabbedEditWidget *, ManagedObject *object)
{
    PersonConnectionBorderBarView *bar = borderBarView();
    EditSheetView *sheet = bar ? bar->editSheetView() : nullptr;
    if (!sheet || !sheet->editSheetViewDelegate())
        return false;
    sheet->editSheetViewDelegate()->editSheetViewRequestsEditForObject(sheet, object);
    return true;
}

void PersonConnectionBorderBarViewSubView::baseTabbedEditWidgetDidDeleteObject(
    BaseTabbedEditWidget *, ManagedObject *)
{
    // The relations shown may no longer hold, so the bars are built anew. That discards this
    // tile's own bar, so nothing here should use the tile after the call.
    if (PersonConnectionBorderBarView *bar = borderBarView())
        bar->replaceBorderBars();
}

QWidget *PersonConnectionBorderBarViewSubView::baseTabbedEditWidgetRequestsWindowForSheet(
    BaseTabbedEditWidget *)
{
    return window();
}

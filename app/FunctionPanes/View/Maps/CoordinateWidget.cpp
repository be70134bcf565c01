/*
 * Edits one axis of a place's coordinate through two linked sets of fields, each of which
 * refreshes the other after an accepted entry. Finishing a field or picking a direction runs
 * valueChanged or decimalValueChanged, which read the input, check its range and then store one
 * signed number. Refused input stores nothing and reloads both sets from the place. After
 * construction the place is touched only once livePlace has found it, because it can go away while
 * the widget is open.
 */
#include "app/FunctionPanes/View/Maps/CoordinateWidget.h"

#include "KinweaveCore/Model/Entities/Coordinate.h"
#include "KinweaveCore/Model/Entities/Place.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/Localization.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>

#include <cmath>

namespace {

QString text(const char *key)
{
    return L("Localizable", key);
}

// An empty field is 0; false for text that is no whole number.
bool readPart(const QLineEdit *field, qint64 *value)
{
    const QString typed = field->text().trimmed();
    if (typed.isEmpty()) {
        *value = 0;
        return true;
    }
    bool ok = false;
    *value = typed.toLongLong(&ok);
    return ok;
}

} // namespace

// The context is taken from the place now, because livePlace must later test it before it may
// touch the place. Any mode other than 0 becomes 1, the longitude.
CoordinateWidget::CoordinateWidget(Place *place, int mode)
    : m_place(place)
    , m_context(place ? place->managedObjectContext() : nullptr)
    , m_mode(mode == 0 ? 0 : 1)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("CoordinateWidgetContent"));
    auto *grid = new QGridLayout(content);
    grid->setContentsMargins(12, 12, 12, 12);
    auto *title = new QLabel(
        text(isLatitude() ? "_CoordinateWidget_Latitude" : "_CoordinateWidget_Longitude"), content);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 4);
    const auto field = [content](const char *name, int width) {
        auto *edit = new QLineEdit(content);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedWidth(width);
        return edit;
    };
    m_degrees = field("hoursTextField", 52);
    m_minutes = field("minutesTextField", 44);
    m_seconds = field("secondsTextField", 44);
    m_direction = new QComboBox(content);
    m_direction->setObjectName(QStringLiteral("directionPopUpButton"));
    m_decimal = field("decimalTextField", 160);
    grid->addWidget(new QLabel(text("_CoordinateWidget_Degrees"), content), 1, 0);
    grid->addWidget(new QLabel(text("_CoordinateWidget_Minutes"), content), 1, 1);
    grid->addWidget(new QLabel(text("_CoordinateWidget_Seconds"), content), 1, 2);
    grid->addWidget(m_degrees, 2, 0);
    grid->addWidget(m_minutes, 2, 1);
    grid->addWidget(m_seconds, 2, 2);
    grid->addWidget(m_direction, 2, 3);
    grid->addWidget(new QLabel(text("_CoordinateWidget_Decimal"), content), 3, 0, 1, 4);
    grid->addWidget(m_decimal, 4, 0, 1, 4);
    // editingFinished also fires when a field merely loses focus. Only typing sets the modified
    // flag, so tabbing through does not write the whole seconds back over a more precise stored
    // value. The flag is cleared first, so Enter followed by a focus change stores once.
    for (QLineEdit *edit : {m_degrees.data(), m_minutes.data(), m_seconds.data()})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (edit->isModified()) {
                edit->setModified(false);
                valueChanged();
            }
        });
    // activated reports the user's choices only, so setting the index in updateValues does not
    // come back here as an edit.
    connect(m_direction, &QComboBox::activated, this, [this] { valueChanged(); });
    connect(m_decimal, &QLineEdit::editingFinished, this, [this] {
        if (m_decimal->isModified()) {
            m_decimal->setModified(false);
            decimalValueChanged();
        }
    });
    setContentView(content);
}

void CoordinateWidget::showWithRect(const QRectF &rect, QWidget *ofView, int andPreferredEdge)
{
    if (!m_prepared) {
        m_prepared = true;
        prepareForFirstShow();
    }
    BaseFloatingWidget::showWithRect(rect, ofView, andPreferredEdge);
}

void CoordinateWidget::prepareForFirstShow()
{
    // Tags: 1 for south (west), 0 for north (east).
    m_direction->clear();
    if (isLatitude()) {
        m_direction->addItem(L("CoreCoordinate", "_Coordinate_North"), 0);
        m_direction->addItem(L("CoreCoordinate", "_Coordinate_South"), 1);
    } else {
        // West comes first here but North comes first above, so the sign is read from the item's
        // data and not from its index.
        m_direction->addItem(L("CoreCoordinate", "_Coordinate_West"), 1);
        m_direction->addItem(L("CoreCoordinate", "_Coordinate_East"), 0);
    }
    updateValues();
    updateDecimalValues();
}

void CoordinateWidget::updateValues()
{
    Coordinate *coordinate = livePlace() ? m_place->coordinate() : nullptr;
    // Without a coordinate the number fields go blank, while the direction keeps its current
    // choice.
    if (!coordinate) {
        m_degrees->clear();
        m_minutes->clear();
        m_seconds->clear();
        return;
    }
    const Coordinate::Parts parts = coordinate->partsOf(m_mode);
    m_degrees->setText(parts.degrees);
    m_minutes->setText(parts.minutes);
    m_seconds->setText(parts.seconds);
    const int index = m_direction->findData(parts.isNegative ? 1 : 0);
    if (index >= 0)
        m_direction->setCurrentIndex(index);
}

Place *CoordinateWidget::livePlace() const
{
    // The order matters: a closed database has freed its places, so the context is tested before
    // isAlive is called on the place.
    return m_context && m_place && m_place->isAlive() ? m_place : nullptr;
}

void CoordinateWidget::updateDecimalValues()
{
    Coordinate *coordinate = livePlace() ? m_place->coordinate() : nullptr;
    if (!coordinate) {
        m_decimal->clear();
        return;
    }
    // Ten significant digits in the user's locale, the format parseDecimal tries first:
    // 48.20817431234 shows as 48.20817431.
    m_decimal->setText(
        QLocale().toString(isLatitude() ? coordinate->latitude() : coordinate->longitude(), 'g', 10));
}

void CoordinateWidget::refuse()
{
    m_refused = true;
    QApplication::beep();
    updateValues();
    updateDecimalValues();
}

void CoordinateWidget::valueChanged()
{
    m_refused = false;
    if (!livePlace())
        return;
    qint64 degrees = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    if (!readPart(m_degrees, &degrees) || !readPart(m_minutes, &minutes) || !readPart(m_seconds, &seconds)) {
        refuse();
        return;
    }
    // A negative part means none, as the field shows it.
    for (auto [field, value] :
        {std::pair {m_degrees.data(), &degrees}, {m_minutes.data(), &minutes}, {m_seconds.data(), &seconds}})
        if (*value < 0) {
            field->clear();
            *value = 0;
        }
    const qint64 limit = isLatitude() ? 90 : 180;
    // 48 degrees, 12 minutes and 30 seconds give 48 + 0.2 + 0.008333, so about 48.208333.
    const double magnitude = double(degrees) + double(minutes) / 60.0 + double(seconds) / 3600.0;
    // Negative parts are already 0 here, so only the upper bounds need a test. A latitude of
    // exactly 90 passes, while 90 degrees and 1 second, about 90.000278, is refused.
    if (minutes >= 60 || seconds >= 60 || magnitude > double(limit)) {
        refuse();
        return;
    }
    // The parts carry no sign of their own; the direction alone decides it.
    const bool negative = m_direction->currentData().toInt() == 1;
    Coordinate *coordinate = m_place->createCoordinate();
    const double value = negative ? -magnitude : magnitude;
    if (isLatitude())
        coordinate->setLatitude(value);
    else
        coordinate->setLongitude(value);
    updateDecimalValues();
}

// Takes off one hemisphere letter at most, looking at the end before the start, and reads what
// remains as a number: "48.2 S" and "S 48.2" both give -48.2. The result is written only on
// success, so a caller's value is untouched by refused text.
bool CoordinateWidget::parseDecimal(const QString &typed, int mode, double *value)
{
    QString rest = typed.trimmed();
    bool negative = false;
    const QString own = mode == 0 ? QStringLiteral("NS") : QStringLiteral("EW");
    const QString other = mode == 0 ? QStringLiteral("EW") : QStringLiteral("NS");
    if (rest.isEmpty())
        return false;
    const QChar last = rest.back();
    const QChar first = rest.front();
    // Both ends are checked before this axis's own letter is removed, so a latitude such as "N16E"
    // is refused as well.
    if (other.contains(last) || other.contains(first))
        return false;
    if (own.contains(last)) {
        negative = last == QLatin1Char('S') || last == QLatin1Char('W');
        rest.chop(1);
    } else if (own.contains(first)) {
        negative = first == QLatin1Char('S') || first == QLatin1Char('W');
        rest.remove(0, 1);
    }
    rest = rest.trimmed();
    bool ok = false;
    const QLocale locale;
    double number = locale.toDouble(rest, &ok);
    if (!ok) {
        // The other decimal separator than the locale's.
        QString swapped = rest;
        if (locale.decimalPoint() == QLatin1String("."))
            swapped.replace(QLatin1Char(','), QLatin1Char('.'));
        // The C locale expects a point. With an English locale "48,2" fails the first attempt, is
        // changed to "48.2" and is read here; with a comma locale the text goes in unchanged.
        number = QLocale::c().toDouble(swapped, &ok);
    }
    // The finite test is needed beside the range test, because a NaN compares false with any limit
    // and would otherwise be accepted.
    if (!ok || !std::isfinite(number) || std::fabs(number) > (mode == 0 ? 90.0 : 180.0))
        return false;
    *value = negative ? -number : number;
    return true;
}

void CoordinateWidget::decimalValueChanged()
{
    m_refused = false;
    if (!livePlace())
        return;
    double value = 0;
    if (!parseDecimal(m_decimal->text(), m_mode, &value)) {
        refuse();
        return;
    }
    // The coordinate is asked for only after the text has been read, so refused input does not
    // lead to a new one.
    Coordinate *coordinate = m_place->createCoordinate();
    if (isLatitude())
        coordinate->setLatitude(value);
    else
        coordinate->setLongitude(value);
    // The decimal field keeps the text as typed.
    updateValues();
}

void CoordinateWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    if (BrelinStats *stats = BrelinStats::sharedStats())
        stats->incrementCounterForStatsKey(QStringLiteral("CoordinateWidget"));
}

void CoordinateWidget::widgetWillClose()
{
    // Pending typing counts as entered.
    if (m_decimal && m_decimal->isModified() && m_decimal->hasFocus()) {
        // The focused field may not have reported its end of editing yet. Clearing the flag first
        // keeps a later focus loss from storing the same text again.
        m_decimal->setModified(false);
        decimalValueChanged();
    }
    // This follows the pending entry, since a coordinate judged earlier could look empty just
    // before its number arrived.
    if (livePlace()) {
        if (Coordinate *coordinate = m_place->coordinate(); coordinate && coordinate->isEmpty())
            m_place->removeCoordinate();
    }
    BaseFloatingWidget::widgetWillClose();
}

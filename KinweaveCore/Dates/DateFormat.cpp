/*
 * Splits a date pattern once, in the constructor, into literal texts and day, month, year and
 * weekday fields, and writes dates by walking that list. The public format methods reduce their
 * different inputs to one set of values, which render turns into text, leaving out missing fields
 * together with a separator. Without a year field in the pattern they return an empty string.
 * Month and weekday names are English whatever the locale. numericOrder reads the same list to
 * tell in which order an all-number date has its fields.
 */
#include "KinweaveCore/Dates/DateFormat.h"

#include <QDate>
#include <QVarLengthArray>

namespace {

const char *const kMonthNames[12] = {"January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December"};
// Monday comes first because QDate::dayOfWeek, which supplies the number, counts Monday as 1.
const char *const kWeekdayNames[7] = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString padded(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

// Runs of d, m and y in either case and runs starting with a capital E become fields; anything
// else is literal. The pattern d 'of' MMMM yyyy gives a day of length 1, the text " of ", a month
// of 4, a space and a year of 4.
DateFormat::DateFormat(const QString &pattern)
    : m_pattern(pattern)
{
    const qsizetype n = pattern.size();
    // Joins adjacent literal text into one element, because render drops just one literal along
    // with a missing field and a separator such as ", " must go as a whole.
    auto appendLiteral = [this](const QString &text) {
        if (!m_elements.isEmpty() && m_elements.last().kind == Element::Literal)
            m_elements.last().text += text;
        else
            m_elements.append(Element {Element::Literal, 0, text});
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('\'')) {
                appendLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString text;
            ++i;
            // Inside quotes a doubled quote stands for an apostrophe and a single one ends the
            // text; an unclosed quote runs to the end of the pattern.
            while (i < n) {
                if (pattern.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern.at(i++);
            }
            if (!text.isEmpty())
                appendLiteral(text);
            continue;
        }
        const char16_t lower = c.toLower().unicode();
        Element::Kind kind = Element::Literal;
        if (lower == u'd')
            kind = Element::Day;
        else if (lower == u'm')
            kind = Element::Month;
        else if (lower == u'y')
            kind = Element::Year;
        else if (c == QLatin1Char('E'))
            kind = Element::Weekday;
        if (kind == Element::Literal) {
            appendLiteral(QString(c));
            ++i;
            continue;
        }
        int count = 0;
        // The length is stored in a quint8, so a run stops at 255 and further letters start
        // another field.
        while (i < n && pattern.at(i).toLower() == c.toLower() && count < 255) {
            ++count;
            ++i;
        }
        m_elements.append(Element {kind, quint8(count), QString()});
        m_hasDay = m_hasDay || kind == Element::Day;
        m_hasMonth = m_hasMonth || kind == Element::Month;
        m_hasYear = m_hasYear || kind == Element::Year;
    }
}

bool DateFormat::numericOrder(char order[3], QChar *separator) const
{
    // Only the text between the day, month and year fields counts; a weekday and text around the
    // date ("EEEE, dd.mm.yyyy") do not.
    int fields = 0;
    QString between;
    QString sep;
    for (const Element &e : m_elements) {
        if (e.kind == Element::Literal) {
            if (fields > 0)
                between += e.text;
            continue;
        }
        if (e.kind == Element::Weekday)
            continue;
        // A fourth field would be written past the end of order, and a month of three or more
        // letters is a name, not a number.
        if (fields == 3 || (e.kind == Element::Month && e.count > 2))
            return false;
        if (fields > 0) {
            // Blank or absent text counts as a space. Otherwise one character must remain, the
            // same in both gaps: "dd. mm. yyyy" passes with a full stop, "dd.mm/yyyy" does not.
            const QString t = between.trimmed().isEmpty() ? QStringLiteral(" ") : between.trimmed();
            if (t.size() != 1 || (!sep.isEmpty() && sep != t))
                return false;
            sep = t;
        }
        between.clear();
        order[fields++] = e.kind == Element::Day ? 'D' : e.kind == Element::Month ? 'M' : 'Y';
    }
    if (fields != 3 || order[0] == order[1] || order[0] == order[2] || order[1] == order[2])
        return false;
    *separator = sep.at(0);
    return true;
}

QString DateFormat::englishMonthName(int month, bool abbreviated)
{
    if (month < 1 || month > 12)
        return QString();
    const QString name = QLatin1String(kMonthNames[month - 1]);
    return abbreviated ? name.left(3) : name;
}

QString DateFormat::englishWeekdayName(int weekday, bool abbreviated)
{
    if (weekday < 1 || weekday > 7)
        return QString();
    const QString name = QLatin1String(kWeekdayNames[weekday - 1]);
    return abbreviated ? name.left(3) : name;
}

QString DateFormat::render(const Values &values, bool *lossy) const
{
    // Indices of the elements still written; missing fields go with one neighbouring separator:
    // the one after them when another field follows it, else the one before.
    QVarLengthArray<int, 16> kept;
    for (int i = 0; i < m_elements.size(); ++i)
        kept.append(i);
    auto isMissing = [&](const Element &e) {
        switch (e.kind) {
        case Element::Day:
            return values.day == 0;
        case Element::Month:
            return values.month == 0;
        case Element::Weekday:
            return values.weekday == 0;
        default:
            return false;
        }
    };
    // Take yyyy-mm-dd with neither month nor day: the month goes with the hyphen after it, since
    // the day field still follows; then the day, now last, goes with the hyphen before it, and the
    // year alone is left.
    for (int k = 0; k < kept.size();) {
        const Element &e = m_elements.at(kept[k]);
        if (e.kind == Element::Literal || !isMissing(e)) {
            ++k;
            continue;
        }
        kept.remove(k);
        bool fieldFollows = false;
        for (int j = k + 1; j < kept.size(); ++j) {
            if (m_elements.at(kept[j]).kind != Element::Literal) {
                fieldFollows = true;
                break;
            }
        }
        if (k < kept.size() && m_elements.at(kept[k]).kind == Element::Literal && fieldFollows)
            kept.remove(k);
        else if (k > 0 && m_elements.at(kept[k - 1]).kind == Element::Literal) {
            kept.remove(k - 1);
            // The removal shifted the later elements down by one; without this step the next one
            // would be passed over.
            --k;
        }
    }

    QString out;
    for (int index : kept) {
        const Element &e = m_elements.at(index);
        switch (e.kind) {
        case Element::Literal:
            out += e.text;
            break;
        case Element::Day:
            out += e.count >= 2 ? padded(values.day, 2) : QString::number(values.day);
            break;
        case Element::Month:
            if (values.monthCode)
                out += *values.monthCode;
            else if (e.count <= 2)
                out += e.count == 2 ? padded(values.month, 2) : QString::number(values.month);
            else
                out += englishMonthName(values.month, e.count == 3);
            break;
        case Element::Year:
            // Only a field of exactly two letters cuts the year: 1905 leaves 5, written 05. Any
            // other length writes the whole year without padding.
            if (e.count == 2) {
                out += padded(values.year % 100, 2);
                if (lossy)
                    *lossy = true;
            } else {
                out += QString::number(values.year);
            }
            out += values.dualSuffix;
            break;
        case Element::Weekday:
            out += englishWeekdayName(values.weekday, e.count <= 3);
            break;
        }
    }
    // Ends the whole text, wherever the year field stands in the pattern.
    if (values.beforeCommonEra)
        out += QStringLiteral(" B.C.");
    return out;
}

QString DateFormat::format(const QDate &date) const
{
    if (!date.isValid() || !m_hasYear)
        return QString();
    Values values;
    values.day = date.day();
    values.month = date.month();
    // QDate has no year 0 and counts 1 B.C. as -1, so dropping the sign gives the year to write.
    values.year = date.year() < 0 ? -qint64(date.year()) : date.year();
    values.beforeCommonEra = date.year() < 0;
    values.weekday = date.dayOfWeek();
    return render(values, nullptr);
}

QString DateFormat::formatPoint(const GenealogicalDate::Point &point, bool *lossy) const
{
    using Calendar = GenealogicalDate::Calendar;
    if (!m_hasYear || point.isNull() || point.calendar == Calendar::Other)
        return QString();
    bool lost = false;
    Values values;
    values.year = point.year;
    values.beforeCommonEra = point.beforeCommonEra;
    values.month = point.month;
    values.day = point.month != 0 ? point.day : 0;
    if (values.day && !m_hasDay) {
        values.day = 0;
        lost = true;
    }
    // A day without its month tells nothing, so it goes too: 12 May 1850 under "dd yyyy" becomes
    // "1850" and counts as lossy.
    if (values.month && !m_hasMonth) {
        values.month = 0;
        if (values.day)
            values.day = 0;
        lost = true;
    }
    // Declared outside the block below because values holds a pointer to it until render has run.
    QString code;
    if (values.month
        && (point.calendar == Calendar::Hebrew || point.calendar == Calendar::FrenchRepublican)) {
        // Their months have no numbering in common use, so only a month-name field can write them,
        // and it writes the GEDCOM code the parser reads back.
        bool named = false;
        for (const Element &e : m_elements)
            named = named || (e.kind == Element::Month && e.count > 2);
        if (!named)
            return QString();
        code = point.calendar == Calendar::Hebrew ? GenealogicalDate::hebrewMonthCode(point.month)
                                                  : GenealogicalDate::frenchRepublicanMonthCode(point.month);
        values.monthCode = &code;
    }
    // Has to follow the drops above, so that a weekday is worked out only for a day still to be
    // written. The day number does not depend on the calendar, so QDate gives the right weekday
    // for all of them.
    if (values.day && point.isConvertible())
        values.weekday = QDate::fromJulianDay(point.firstJulianDay()).dayOfWeek();
    // Keeps the last dualYearDigits digits with their leading zeros: 1709 with two digits gives
    // modulus 100, remainder 9 and the suffix /09.
    if (point.dualYearDigits) {
        qint64 modulus = 1;
        for (int i = 0; i < point.dualYearDigits; ++i)
            modulus *= 10;
        values.dualSuffix = QLatin1Char('/') + padded(point.dualYear % modulus, point.dualYearDigits);
    }
    const QString out = render(values, &lost);
    // Set only when a text was made; the empty returns above leave the caller's value as it was.
    if (lossy)
        *lossy = lost;
    return out;
}

QString DateFormat::formatYear(qint64 astronomicalYear) const
{
    if (!m_hasYear)
        return QString();
    Values values;
    // Astronomical year 0 is 1 B.C., and -43 is 44 B.C. because 1 - (-43) = 44.
    values.beforeCommonEra = astronomicalYear <= 0;
    values.year = values.beforeCommonEra ? 1 - astronomicalYear : astronomicalYear;
    return render(values, nullptr);
}

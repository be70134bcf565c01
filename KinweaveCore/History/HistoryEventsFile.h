#pragma once

#include <QList>
#include <QString>

// The tab-separated text of history events, shared by the built-in events and the user's own file:
// UTF-8, one event per line ending in a line feed, five fields each (start date, end date, title,
// category, link). Values are written as they are; a tab or line feed in one would split it, so
// writing turns them into blanks.
namespace HistoryEventsFile {

struct Line
{
    QString startDate {};
    QString endDate {};
    QString title {};
    QString category {};
    QString link {};
    bool operator==(const Line &) const = default;
};

// The category the user's own events are written with.
inline constexpr char customCategoryName[] = "_HDB_Custom";

// Lines of exactly five fields; every other piece (the empty one after the last line feed, damaged
// lines) is dropped.
QList<Line> parse(const QString &text);
QByteArray serialize(const QList<Line> &lines);

// The whole file, or an empty list when it cannot be read (missing, unreadable, not UTF-8).
QList<Line> read(const QString &path);
// Replaces the file as one step (a crash or a full disk leaves the old file whole), creating its
// folder when missing. On failure answers false with the reason in errorString.
bool write(const QString &path, const QList<Line> &lines, QString *errorString = nullptr);

// "Custom History Events.hdbref" in the program's folder of the user's data.
QString customEventsFilePath();

} // namespace HistoryEventsFile

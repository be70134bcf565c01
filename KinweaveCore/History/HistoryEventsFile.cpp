/*
 * Converts history events between tab-separated text and lists of lines, and loads or saves them
 * as UTF-8. Reading goes through strict decoding and then parse; writing cleans each value in
 * serialize and replaces the file through QSaveFile. Values are not trimmed or checked here, which
 * is left to the users of the lines.
 */
#include "KinweaveCore/History/HistoryEventsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

// Swaps each separator for one blank, so a value can add neither a field nor a line when read
// back.
QString cleaned(QString value)
{
    value.replace(QLatin1Char('\t'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return value;
}

} // namespace

QList<HistoryEventsFile::Line> HistoryEventsFile::parse(const QString &text)
{
    QList<Line> lines;
    for (const QStringView piece : QStringView(text).split(QLatin1Char('\n'))) {
        const QList<QStringView> fields = piece.split(QLatin1Char('\t'));
        // Empty fields count: four tabs make five fields even with nothing after the last one.
        if (fields.size() != 5)
            continue;
        lines.append({fields.at(0).toString(), fields.at(1).toString(), fields.at(2).toString(),
            fields.at(3).toString(), fields.at(4).toString()});
    }
    return lines;
}

QByteArray HistoryEventsFile::serialize(const QList<Line> &lines)
{
    QString text;
    for (const Line &line : lines) {
        text += cleaned(line.startDate) + QLatin1Char('\t') + cleaned(line.endDate) + QLatin1Char('\t')
            + cleaned(line.title) + QLatin1Char('\t') + cleaned(line.category) + QLatin1Char('\t')
            + cleaned(line.link) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QList<HistoryEventsFile::Line> HistoryEventsFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    // A single malformed sequence rejects the whole file, rather than letting replacement
    // characters into the titles.
    if (decoder.hasError())
        return {};
    return parse(text);
}

bool HistoryEventsFile::write(const QString &path, const QList<Line> &lines, QString *errorString)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        if (errorString)
            *errorString = QStringLiteral("the folder cannot be created");
        return false;
    }
    QSaveFile file(path);
    // The data goes to a temporary file, and only commit puts it in place of the old one; a
    // failure at any step skips the rest.
    if (!file.open(QIODevice::WriteOnly) || file.write(serialize(lines)) < 0 || !file.commit()) {
        if (errorString)
            *errorString = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

QString HistoryEventsFile::customEventsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Kinweave/Custom History Events.hdbref");
}

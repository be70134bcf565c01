/*
 * Keeps one table from kind names to readers; registering a name again replaces its reader.
 */
#include "KinweaveCore/Reports/ReportDrawing.h"

#include <QHash>

namespace {
QHash<QString, ReportDrawing::Reader> &readers()
{
    // Made at first use, so static initialisers can register readers in whatever order they run.
    static QHash<QString, ReportDrawing::Reader> table;
    return table;
}
} // namespace

ReportDrawing::~ReportDrawing() = default;

bool ReportDrawing::registerReader(const QString &kindName, Reader reader)
{
    readers().insert(kindName, std::move(reader));
    return true;
}

std::shared_ptr<const ReportDrawing> ReportDrawing::drawingFromData(
    const QString &kindName, const QByteArray &data)
{
    const auto found = readers().constFind(kindName);
    if (found == readers().constEnd() || !*found)
        return nullptr;
    return (*found)(data);
}

// The FamilySearch change history: how long from the service's feed of a person's 1,000 changes (20
// pages of 50) to the history list filled, its rows in sight measured and drawn; and how long
// measuring every row's height takes. Runs offscreen. Lines starting with "#" explain.
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchChangeHistoryView.h"

#include "KinweaveCore/FamilySearch/FamilySearchCollaboration.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Page numbers start at 0 and entry numbers run on from page to page, so the pages join without
// gaps or repeats: page 2 with 50 per page holds entries 100 to 149, as CH-100 to CH-149.
QByteArray feedPage(int page, int perPage)
{
    QJsonArray entries;
    for (int i = page * perPage; i < (page + 1) * perPage; ++i) {
        // The day stays between 1 and 28, so it is a real day of the month for each i: i = 150
        // gives "11 March 1850".
        const QJsonObject fact {{QStringLiteral("type"), QStringLiteral("http://gedcomx.org/Birth")},
            {QStringLiteral("date"),
                QJsonObject {{QStringLiteral("original"),
                    QStringLiteral("%1 March 18%2").arg(i % 28 + 1).arg(i % 100)}}},
            {QStringLiteral("place"),
                QJsonObject {{QStringLiteral("original"), QStringLiteral("Soest, Westfalen, Preußen")}}}};
        QJsonObject info {{QStringLiteral("objectType"), QStringLiteral("http://gedcomx.org/Birth")},
            {QStringLiteral("resulting"),
                QJsonObject {{QStringLiteral("resourceId"), QStringLiteral("C.%1").arg(i)}}}};
        // Entries whose number divides by 3 get no reason, so the list mixes changes with and
        // without that text: of 1,000 changes, 666 carry one and 334 don't.
        if (i % 3)
            info.insert(QStringLiteral("reason"),
                QStringLiteral("Found in the parish register of St. Petri, page %1").arg(i));
        // The times fall by one minute (60,000 ms) per entry, so the feed runs from newest to
        // oldest across all pages. They are written as doubles because milliseconds since 1970
        // don't fit a 32-bit int. The names repeat after 17 entries, so the 1,000 changes share 17
        // contributors.
        entries.append(QJsonObject {{QStringLiteral("id"), QStringLiteral("CH-%1").arg(i)},
            {QStringLiteral("title"), QStringLiteral("Birth Changed %1").arg(i)},
            {QStringLiteral("updated"), 1700000000000.0 - i * 60000.0},
            {QStringLiteral("contributors"),
                QJsonArray {QJsonObject {
                    {QStringLiteral("name"), QStringLiteral("Contributor %1").arg(i % 17)},
                    {QStringLiteral("uri"),
                        QStringLiteral("https://api.example/platform/users/agents/cis.%1").arg(i % 17)}}}},
            {QStringLiteral("changeInfo"), QJsonArray {info}},
            {QStringLiteral("links"),
                QJsonObject {{QStringLiteral("restore"),
                    QJsonObject {{QStringLiteral("href"), QStringLiteral("x")}}}}},
            {QStringLiteral("content"),
                QJsonObject {{QStringLiteral("gedcomx"),
                    QJsonObject {{QStringLiteral("persons"),
                        QJsonArray {QJsonObject {{QStringLiteral("facts"), QJsonArray {fact}}}}}}}}}});
    }
    return QJsonDocument(QJsonObject {{QStringLiteral("entries"), entries}}).toJson(QJsonDocument::Compact);
}

// Takes the list by value, so the sort leaves the caller's order alone. With 15 values it returns
// the one at index 7; an even count would give the upper of the middle two. The list must not be
// empty.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this must be set before
    // that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ManagedObjectContext context;
    FamilySearchCoordinator coordinator(&context);
    // The pages are built once, ahead of the rounds, so that making the JSON isn't counted in a
    // figure.
    QList<QByteArray> pages;
    for (int page = 0; page < 20; ++page)
        pages.append(feedPage(page, 50));
    QWidget window;
    window.resize(659, 330);
    // The empty window is shown and its events are handled here, so the first round doesn't pay
    // for opening it.
    window.show();
    QCoreApplication::processEvents();

    QList<double> fill, allHeights;
    for (int round = 0; round < 15; ++round) {
        QElapsedTimer clock;
        clock.start();
        QList<FamilySearchPersonChangesReadJobResult> changes;
        for (const QByteArray &page : std::as_const(pages)) {
            // Neither output is looked at afterwards; the row count checked after the fill shows
            // whether all pages were read.
            QUrlQuery next;
            bool readable = false;
            changes.append(FamilySearchPersonChangesReadJob::readFeed(page, &next, &readable));
        }
        auto *view = new FamilySearchChangeHistoryView(
            &window, QStringLiteral("KWCB-HZV"), changes, &coordinator, {}, {});
        view->resize(window.size());
        // The window is already visible, and Qt doesn't show a child added to a visible parent by
        // itself.
        view->show();
        // Handles the events that the new view has posted, such as its layout, and then paints at
        // once. Without the direct repaint, drawing could slip past the reading of the clock.
        QCoreApplication::processEvents();
        window.repaint();
        fill.append(double(clock.nsecsElapsed()) / 1e6);
        // Checked after the time is taken, so it costs the figure nothing. A list that stayed
        // empty would give a fast but meaningless time, so the run ends with 1.
        if (view->tableView()->model()->rowCount() != 1000 || !view->cell(0)) {
            std::printf("# the history did not fill\n");
            return 1;
        }
        // The second figure starts afresh and asks for the height of each change, not just of the
        // rows in sight. The sum gives the results a use and is tested below.
        clock.restart();
        int total = 0;
        for (const FamilySearchPersonChangesReadJobResult &change : std::as_const(changes))
            total += FamilySearchChangeHistoryViewTableViewCell::requiredHeightForWidth(640, change, view);
        allHeights.append(double(clock.nsecsElapsed()) / 1e6);
        if (total <= 0)
            return 1;
        // Each round builds its own view, so the old one goes before the next round starts;
        // otherwise the window would repaint a growing pile of them. The clock has been read by
        // now.
        delete view;
    }
    std::printf("# median of 15 rounds; 1,000 changes read from 20 feed pages into the history popover\n");
    // Only the fill time decides the exit code; the row heights are reported without a limit.
    bool ok = figureWithin("familysearch_history_1000_changes_filled", median(fill), 50, "ms");
    figure("familysearch_history_1000_row_heights_measured", median(allHeights), "ms");
    return ok ? 0 : 1;
}

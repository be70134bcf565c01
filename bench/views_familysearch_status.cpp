// The FamilySearch status popover: how long from the service's answer to the new state on screen,
// and how long a list of 100 possible matches takes to fill. The answer is a feed of 100 matches
// read as the client reads it; the state change makes and shows the sub-view of the new kind (the
// list of matches, the linked view). Runs offscreen. Lines starting with "#" explain.
#include "app/Controls/AquaSelectionTableView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonStatusViewWidget.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonStatusController.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Takes over the base class's constructors and makes setState public, so that main can move the
// controller from state to state by hand instead of waiting for the service. It adds no behaviour
// of its own.
class SettableStatus : public FamilySearchPersonStatusController
{
public:
    using FamilySearchPersonStatusController::FamilySearchPersonStatusController;
    using FamilySearchPersonStatusController::setState;
};

// A feed of n matches in the service's form, each with names and birth and death facts.
QByteArray matchesFeed(int n)
{
    QJsonArray entries;
    for (int i = 0; i < n; ++i) {
        // The number is split into thousands and the rest, both padded with zeros: i = 42 gives
        // KW00-042 and i = 1234 would give KW01-234.
        const QString id = QStringLiteral("KW%1-%2")
                               .arg(i / 1000, 2, 10, QLatin1Char('0'))
                               .arg(i % 1000, 3, 10, QLatin1Char('0'));
        // The lambda is called on the spot with its two arguments, which lets the fact be const: i
        // = 42 gives a birth in 1842.
        const QJsonObject fact = [](const char *type, int year) {
            return QJsonObject {{QStringLiteral("type"), QLatin1String(type)},
                {QStringLiteral("date"), QJsonObject {{QStringLiteral("original"), QString::number(year)}}}};
        }("http://gedcomx.org/Birth", 1800 + i % 100);
        const QJsonObject person {{QStringLiteral("id"), id},
            {QStringLiteral("names"),
                QJsonArray {QJsonObject {{QStringLiteral("preferred"), true},
                    {QStringLiteral("nameForms"),
                        QJsonArray {QJsonObject {
                            {QStringLiteral("fullText"), QStringLiteral("Anna Berg %1").arg(i)}}}}}}},
            {QStringLiteral("facts"), QJsonArray {fact}}};
        // The scores fall evenly from 1.0 for the first match to 0.505 for the hundredth, so the
        // feed is already ordered best first.
        entries.append(QJsonObject {{QStringLiteral("id"), id}, {QStringLiteral("score"), 1.0 - i / 200.0},
            {QStringLiteral("content"),
                QJsonObject {{QStringLiteral("gedcomx"),
                    QJsonObject {{QStringLiteral("persons"), QJsonArray {person}}}}}}});
    }
    return QJsonDocument(QJsonObject {{QStringLiteral("entries"), entries}}).toJson();
}

// The copy is sorted, not the caller's list. For 25 rounds the result is the value at index 12,
// with twelve on either side; at least one value is needed.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ManagedObjectContext context;
    Person *person = context.createNewPerson();
    person->setFirstName(QStringLiteral("Anna"));
    FamilySearchCoordinator coordinator(&context);
    // The widget is given a pointer to this controller. Declared before the widget, it is
    // destroyed after it.
    SettableStatus status(person, &coordinator);
    FamilySearchPersonStatusViewWidget widget(&status, nullptr);
    QWidget anchor;
    anchor.resize(60, 24);
    // The popover is placed against this view, so the anchor is on screen before the popover is
    // attached to it.
    anchor.show();
    widget.showAttachedToView(&anchor, QSizeF(), BaseFloatingWidget::MinYEdge);
    FamilySearchPersonStatusView *view = widget.familySearchPersonStatusView();
    const QByteArray feed = matchesFeed(100);

    QList<double> answerToShown, fill, toLinked;
    for (int round = 0; round < 25; ++round) {
        // The round before ended in the Pinned state. Going back to Processing, with its events
        // handled before the clock starts, gives each round the same starting point.
        status.setState(FamilySearchPersonStatusController::Processing);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QList<FamilySearchMatchResult> results;
        FamilySearchGedcomX::readMatchResults(feed, &results);
        status.setState(FamilySearchPersonStatusController::MatchQueryResultsAvailable);
        // Fetched anew each round and only after the state is set, since the state change is what
        // brings up the list of matches. The cast gives null for a sub-view of another kind, so
        // these lines can't change places.
        auto *matches = qobject_cast<MatchQueryResultsFamilySearchStatusSubView *>(view->currentView());
        matches->setMatchQueryResults(results);
        view->window()->repaint();
        answerToShown.append(double(clock.nsecsElapsed()) / 1e6);

        // The same results go into the same sub-view again, which leaves out the parsing and the
        // making of the sub-view and times the fill alone. The viewport is repainted because that
        // is where a Qt item view draws its rows.
        clock.restart();
        matches->setMatchQueryResults(results);
        matches->tableView()->viewport()->repaint();
        fill.append(double(clock.nsecsElapsed()) / 1e6);

        clock.restart();
        // The linked view takes the place of the matches here, so the pointer to the matches must
        // not be used past this line.
        status.setState(FamilySearchPersonStatusController::Pinned);
        view->window()->repaint();
        toLinked.append(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("# median of 25 rounds; the answer holds 100 matches\n");
    bool ok = figureWithin("familysearch_status_answer_to_matches_shown", median(answerToShown), 50, "ms");
    // Each later check is called before the earlier result is joined to it, so all three figures
    // are reported even if one is over its limit, and one failure is enough for exit code 1.
    ok = figureWithin("familysearch_status_fill_100_matches", median(fill), 20, "ms") && ok;
    ok = figureWithin("familysearch_status_to_linked_view", median(toLinked), 50, "ms") && ok;
    return ok ? 0 : 1;
}

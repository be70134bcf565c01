// The FamilySearch source references sheet: how long from the service's answer of a person's 500
// source references (with their 500 descriptions) to both lists filled beside the person's 500
// local citations, and how long a local change (one more citation) takes to show. Runs offscreen.
// Lines starting with "#" explain.
#include "app/Controls/AquaSelectionInfoTableView.h"
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchManageSourceReferencesView.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchSources.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/Entities/Source.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Builds the answer in two lists that belong together: reference SR-7 names description SD-7 by
// its ID. The references sit inside the person, while the descriptions stand beside the persons at
// the top level, so a reader has to join them.
QByteArray personSources(int n)
{
    QJsonArray references, descriptions;
    const char *tags[] = {"http://gedcomx.org/Name", "http://gedcomx.org/Birth", "http://gedcomx.org/Death"};
    for (int i = 0; i < n; ++i) {
        const QString id = QStringLiteral("SD-%1").arg(i);
        // The tags take turns by i % 3, so reference 4 is tagged as a birth. Each reference
        // carries one tag.
        references.append(QJsonObject {{QStringLiteral("id"), QStringLiteral("SR-%1").arg(i)},
            {QStringLiteral("descriptionId"), id},
            {QStringLiteral("tags"),
                QJsonArray {QJsonObject {{QStringLiteral("resource"), QLatin1String(tags[i % 3])}}}},
            {QStringLiteral("attribution"),
                QJsonObject {{QStringLiteral("changeMessage"),
                    QStringLiteral("Found in the register, entry %1").arg(i)}}}});
        // The ID is the one the reference above points to; if the two differed, the reference
        // would have no description in the answer. The citation takes its arguments in order: i =
        // 142 gives "baptisms and burials 1842, page 142".
        descriptions.append(QJsonObject {{QStringLiteral("id"), id},
            {QStringLiteral("about"), QStringLiteral("https://www.example.org/records/%1").arg(i)},
            {QStringLiteral("titles"),
                QJsonArray {QJsonObject {{QStringLiteral("value"),
                    QStringLiteral("Parish register of Soest, volume %1").arg(i)}}}},
            {QStringLiteral("citations"),
                QJsonArray {QJsonObject {{QStringLiteral("value"),
                    QStringLiteral("St. Petri, Soest, baptisms and burials 18%1, page %2")
                        .arg(i % 100)
                        .arg(i)}}}},
            {QStringLiteral("attribution"),
                QJsonObject {{QStringLiteral("contributor"),
                    QJsonObject {{QStringLiteral("resourceId"), QStringLiteral("cis.X")}}}}}});
    }
    const QJsonObject person {
        {QStringLiteral("id"), QStringLiteral("KWCB-HZV")}, {QStringLiteral("sources"), references}};
    return QJsonDocument(QJsonObject {{QStringLiteral("persons"), QJsonArray {person}},
                             {QStringLiteral("sourceDescriptions"), descriptions}})
        .toJson(QJsonDocument::Compact);
}

// Works on a copy and returns the middle value, index 7 of 15. An empty list has no middle and
// must not be passed.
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
    person->setFirstName(QStringLiteral("Ben"));
    // The same ID stands in the answer's person and is handed to the view, so all three speak of
    // one person.
    person->setFamilySearchID(QStringLiteral("KWCB-HZV"));
    // Each source is attached to the person, which makes the 500 local citations. Authors repeat
    // after 40 sources; titles are all different.
    for (int i = 0; i < 500; ++i) {
        Source *source = context.createNewSource();
        source->setTitle(QStringLiteral("Church book %1").arg(i));
        source->setAuthor(QStringLiteral("Parish %1").arg(i % 40));
        source->setDate(QStringLiteral("18%1").arg(i % 100));
        source->addObjectToSource(person);
    }
    // Made now but not attached to the person, so that the rounds time only the adding and not the
    // creation of a source.
    Source *extra = context.createNewSource();
    extra->setTitle(QStringLiteral("One more"));
    // Settles the changes from building the model before the view exists, so that this work
    // doesn't land in the first timed round.
    context.processPendingChanges();
    // Not signed in: the view's own read waits in the queue, and the bench hands over the answer.
    FamilySearchCoordinator coordinator(&context);
    QWidget window;
    window.resize(1100, 600);
    auto *view = new FamilySearchManageSourceReferencesView(
        &coordinator, 0, QStringLiteral("KWCB-HZV"), 0, person, &window);
    view->resize(window.size());
    window.show();
    QCoreApplication::processEvents();
    // Built once and outside the clock; the rounds time the reading of the answer, not its making.
    const QByteArray answer = personSources(500);

    QList<double> fill, localChange;
    // All rounds use the same view, so from the second on, the answer replaces lists that are
    // already filled. The median therefore speaks for a refresh more than for a first fill.
    for (int round = 0; round < 15; ++round) {
        QElapsedTimer clock;
        clock.start();
        view->sourceReferenceController()->readPersonSourcesAnswer(answer);
        window.repaint();
        fill.append(double(clock.nsecsElapsed()) / 1e6);
        // The FamilySearch list must match the answer exactly. The local list may be longer than
        // 500, because the extra citation added at the end of a round is not taken away again.
        if (view->familySearchTableView()->model()->rowCount() != 500
            || view->localTableView()->model()->rowCount() < 500) {
            std::printf("# the lists did not fill\n");
            return 1;
        }
        // The clock is restarted after the check, so the second figure holds just the added
        // citation and the repaint that shows it.
        clock.restart();
        view->sourceReferenceController()->addLocalSource(extra);
        window.repaint();
        localChange.append(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("# median of 15 rounds; 500 references with their descriptions beside 500 citations\n");
    bool ok = figureWithin("familysearch_sources_answer_to_both_lists", median(fill), 30, "ms");
    // The call stands before "&& ok" so that it runs, and its figure is reported, even when the
    // first figure was over its limit. The other way round, a first failure would skip it.
    ok = figureWithin("familysearch_sources_local_change_shown", median(localChange), 30, "ms") && ok;
    return ok ? 0 : 1;
}

// Evaluating scopes of two filters over a generated tree of 100,000 persons, and a list that
// follows its scope as an object changes.
// Usage: scopes [persons]. Each figure is the median of several runs.
#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"

#include "KinweaveCore/Lists/SectionedListController.h"
#include "KinweaveCore/Model/Entities/Scope.h"
#include "KinweaveCore/Model/Scopes/ScopeFilters.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

// Takes its values by copy, so sorting leaves the caller's list in its order. It needs at least
// one value; of an even number it picks the upper middle one, as index 2 of 4.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs work the given number of times, which must be at least 1, and returns the median time. With
// the default of 7 that is the fourth fastest run. Whatever work changes carries over to the next
// run.
template<class F>
double timeMs(F &&work, int runs = 7)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// Builds a scope over persons in the context. filters and values run in parallel: values[i] holds
// the selections of filters[i], so values must be at least as long. The two strings of a pair are
// handed to filterOfClass in their order.
Scope *makeScope(ManagedObjectContext *context, const QList<std::pair<const char *, const char *>> &filters,
    const QList<QVariantMap> &values)
{
    auto *scope = context->insertNew<Scope>();
    scope->setScopeEntity(QStringLiteral("Person"));
    for (qsizetype i = 0; i < filters.size(); ++i) {
        ScopeFilterPointer filter = scope->filterOfClass(
            QString::fromLatin1(filters[i].first), QString::fromLatin1(filters[i].second));
        for (auto it = values[i].cbegin(); it != values[i].cend(); ++it)
            filter->selectionDictionary().insert(it.key(), it.value());
        scope->scopeFilters().append(filter);
    }
    // Called once after the loop, when the scope has all its filters with their selections.
    scope->saveChanges();
    return scope;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int persons = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;
    ManagedObjectContext context;
    context.beginBulkChanges();
    BenchTree::generate(&context, persons);
    context.endBulkChanges();
    context.processPendingChanges();
    // The cases below need records of the generated tree: at least one label, the birth event type
    // and four places, of which the fourth is taken.
    Label *label = context.allLabelsInContext().first();
    const QString birthID =
        context.findConclusionTypeForIdentifier(QStringLiteral("_PersonEvent_Birth"))->uniqueID();
    const QString townID = context.objectsOfEntity(QStringLiteral("Place")).at(3)->uniqueID();
    namespace C = ScopeFilterClass;

    struct Case
    {
        const char *name;
        Scope *scope;
    };
    // In the first case the gender filter gets "female" and the label filter the ID of the label,
    // each from the map at its own position.
    const Case cases[] = {
        {"scopes_women_with_label_ms",
            makeScope(&context, {{C::Gender, "gender"}, {C::Label, "label"}},
                {{{"gender", "female"}}, {{"label", label->uniqueID()}}})},
        {"scopes_name_and_birth_range_ms",
            makeScope(&context, {{C::Text, "name"}, {C::Event, "personEvent"}},
                {{{"text", "müll"}}, {{"eventType", birthID}, {"fromDate", "1700"}, {"toDate", "1800"}}})},
        {"scopes_event_at_place_and_not_private_ms",
            makeScope(&context, {{C::EventPlace, "eventPlace"}, {C::Flag, "private"}},
                {{{"place", townID}}, {{"match", "isNotSet"}}})},
    };
    context.processPendingChanges();
    std::printf("# %d persons\n", persons);
    for (const Case &c : cases) {
        qsizetype found = 0;
        // The number found is written from inside the timed work and so comes from the last run.
        const double ms = timeMs([&] { found = c.scope->objectsInScope().size(); });
        std::printf("# %s selects %lld persons\n", c.name, static_cast<long long>(found));
        figure(c.name, ms, "ms");
    }

    // A list with a scope: choosing it, and following one changed person.
    SectionedListController controller(&context, QStringLiteral("Person"), {});
    // One run both sets the scope and clears it again, so the next run has a change to make. The
    // time is halved to give one change: 30 ms for the pair is printed as 15.
    figure("scopes_list_choose_scope_ms", timeMs([&] {
        controller.setScope(cases[0].scope);
        controller.setScope(nullptr);
    }) / 2,
        "ms");
    // The timed runs left the list without a scope, so it is set again before a person is changed.
    controller.setScope(cases[0].scope);
    QList<Person *> everyone = context.allPersonsInContext();
    int flip = 0;
    figure("scopes_list_follows_a_label_change_ms", timeMs([&] {
        // Each run takes the next person, and the remainder wraps round at the end of the list.
        // Adding the label where it is absent and clearing the labels where it is present makes
        // every run a real change.
        Person *p = everyone[flip++ % everyone.size()];
        if (p->assignedLabels().contains(label))
            p->setAssignedLabels({});
        else
            p->addLabel(label);
        // Belongs to the timed work, so the figure covers the handling of the change and not just
        // the assignment.
        context.processPendingChanges();
    }),
        "ms");
    // The controller is torn down while the context it was built on still exists.
    controller.teardown();
    figure("scopes_peak_memory_mb", peakMegabytes(), "MB");
    return 0;
}

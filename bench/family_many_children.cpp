// One family with very many children, as a file made by a program may hold: how long the GEDCOM
// import takes a person (40,000 children, or N), and how long the descendant, tree and genogram
// charts of the couple take to lay out (20,000 children, or M).
#include "KinweaveCore/Charts/DescendantDiagramGenerator.h"
#include "KinweaveCore/Charts/DiagramObjectsContainer.h"
#include "KinweaveCore/Charts/GenogramDiagramGenerator.h"
#include "KinweaveCore/Charts/TreeDiagramGenerator.h"
#include "KinweaveCore/Gedcom/GedcomImporter.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Message.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "resources/Resources.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
// Measures one couple with many children in two separate contexts. familyFile writes the family as
// GEDCOM text for the timed import; then main builds a second family directly in the model and
// lays it out with three generators in turn. The second context serves all three charts, each with
// a generator and a container of its own. A failed import ends the run with 1 before any chart is
// made.
QByteArray familyFile(int children)
{
    QByteArray file = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                      "0 @I1@ INDI\n1 NAME Karl /Berg/\n1 SEX M\n1 FAMS @F1@\n"
                      "0 @I2@ INDI\n1 NAME Anna /Lind/\n1 SEX F\n1 FAMS @F1@\n";
    // With five-digit ids a child takes 61 bytes as a person and 16 as a CHIL line, 77 in all, so
    // 80 avoids repeated growth at the default size.
    file.reserve(children * 80);
    for (int c = 0; c < children; ++c) {
        // Ids 1 and 2 are the parents, so child c = 0 is I3. The CHIL lines below must use the
        // same c + 3, or the family would point at other persons.
        const QByteArray id = QByteArray::number(c + 3);
        file += "0 @I" + id + "@ INDI\n1 NAME Child" + id + " /Berg/\n1 SEX " + (c % 2 ? "F" : "M")
            + "\n1 FAMC @F1@\n";
    }
    file += "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n";
    for (int c = 0; c < children; ++c)
        file += "1 CHIL @I" + QByteArray::number(c + 3) + "@\n";
    return file + "0 TRLR\n";
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    kwInitResources();
    QTemporaryDir settings;
    UserDefaults::setStorageFolder(settings.path());
    const int importChildren = argc > 1 ? atoi(argv[1]) : 40000;
    const int chartChildren = argc > 2 ? atoi(argv[2]) : 20000;

    {
        ManagedObjectContext context;
        GedcomImporter importer(&context);
        // Built before the timer starts, so the figure holds the import alone.
        const QByteArray file = familyFile(importChildren);
        QElapsedTimer timer;
        timer.start();
        Message error;
        if (!importer.importData(file, QStringLiteral("children.ged"), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.logLine()));
            return 1;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        figure("family_children_import", seconds, "s");
        // The two parents count as well: 8 s for 40,000 children would be 8,000,000 / 40,002,
        // about 200 us a person.
        figure("family_children_import_per_person", seconds * 1e6 / (importChildren + 2), "us");
        figure("family_children_imported", context.personCountInContext(), "persons");
    }

    // The context of the import is already destroyed here, so its persons don't weigh on the
    // charts.
    ManagedObjectContext context;
    Person *man = context.createNewPerson();
    man->setGender(0);
    Person *woman = context.createNewPerson();
    woman->setGender(1);
    Family *family = context.createNewFamily();
    family->setMan(man);
    family->setWoman(woman);
    QElapsedTimer timer;
    timer.start();
    for (int c = 0; c < chartChildren; ++c) {
        Person *child = context.createNewPerson();
        child->setFirstName(QStringLiteral("Child %1").arg(c));
        child->setGender(c % 2);
        family->addChildToFamily(child);
    }
    // Processed within the timed span, and before any chart reads the family.
    context.processPendingChanges();
    figure("family_children_add", timer.nsecsElapsed() / 1e6, "ms");

    struct Kind
    {
        const char *name;
        // The three generators are returned as their common base, so the loop below can treat them
        // alike; the caller owns the new object.
        std::function<TreeDiagramGenerator *()> make;
    };
    const QList<Kind> kinds = {
        {"descendant",
            [&] {
                auto *g = new DescendantDiagramGenerator(&context);
                g->setGenerations(2);
                return g;
            }},
        {"tree",
            [&] {
                auto *g = new TreeDiagramGenerator(&context);
                g->setAncestorGenerations(1);
                g->setDescendantGenerations(2);
                return g;
            }},
        {"genogram",
            [&] {
                return new GenogramDiagramGenerator(&context);
            }},
    };
    for (const Kind &kind : kinds) {
        std::unique_ptr<TreeDiagramGenerator> generator(kind.make());
        generator->setPerson(man);
        DiagramObjectsContainer container;
        // start also restarts a running timer, so making the generator isn't counted.
        timer.start();
        container.beginChanges();
        generator->buildDiagramInObjectsContainer(&container);
        container.centerAllObjects();
        container.endChanges();
        figure(
            (QByteArray("family_children_chart_") + kind.name).constData(), timer.nsecsElapsed() / 1e6, "ms");
    }
    figure("family_children_chart_children", chartChildren, "children");
    return 0;
}

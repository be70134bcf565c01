// The research assistant over a generated tree: the first batch of 50 questions with every kind,
// a batch that has to look at every record (a kind the tree has no questions of), and the
// same after every person was ignored. Usage: research_assistant [persons].
#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Research/ResearchAssistant.h"

#include "bench/BenchSupport.h"
#include "bench/ModelGenerator.h"
#include "resources/Resources.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// The best of three runs of a batch, in milliseconds.
double batchMilliseconds(ResearchAssistant &assistant, int *count)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        *count = int(assistant.questions(50).size());
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    kwInitResources();
    DateParser::initDateParserIfNecessary();
    const int personCount = argc > 1 ? std::max(10, atoi(argv[1])) : 100000;
    ManagedObjectContext context;
    context.setUndoManager(nullptr);
    context.beginBulkChanges();
    BenchTree::generate(&context, personCount);
    context.endBulkChanges();
    context.processPendingChanges();
    figure("persons", personCount, "count");

    ResearchAssistant assistant(&context);
    int count = 0;
    figureWithin("research_first_batch", batchMilliseconds(assistant, &count), 200, "ms");
    figure("research_first_batch_questions", count, "count");

    // A kind that finds nothing in this tree (every person has a gender): the batch looks at every
    // person and family.
    assistant.setQuestionClassesToAsk(
        {ResearchAssistant::questionClassNamed(QStringLiteral("ResearchAssistantGenderQuestion"))});
    figureWithin("research_batch_scanning_every_record", batchMilliseconds(assistant, &count), 200, "ms");
    figure("research_batch_scanning_every_record_questions", count, "count");

    // Every person ignored: every record is looked at and its mark read.
    for (Person *person : context.allPersonsInContext())
        ResearchAssistant::markAsCompletedForAllQuestions(person);
    assistant.setQuestionClassesToAsk(ResearchAssistant::allQuestionClasses());
    figureWithin("research_batch_every_person_ignored", batchMilliseconds(assistant, &count), 200, "ms");
    figure("research_batch_every_person_ignored_questions", count, "count");
    return 0;
}

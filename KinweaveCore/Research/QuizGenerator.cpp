/*
 * Prepares a whole quiz in the constructor and then hands it out question by question. A first
 * pass over the named persons collects pools of names, birth years, places and numbers of
 * children; a second pass turns known facts into questions whose wrong answers are drawn from the
 * matching pool. The pools have to be complete before the second pass, or early questions would
 * lack wrong answers. One random generator, started from the seed, drives the choice of wrong
 * answers, the position of the right one and the final order.
 */
#include "KinweaveCore/Research/QuizGenerator.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr char quizTable[] = "CoreQuiz";

// The question when three wrong answers other than the right one can be drawn from pool.
std::optional<QuizQuestionObject> makeQuestion(
    const QString &question, const QString &right, const QStringList &pool, std::mt19937 &random)
{
    QStringList wrong;
    for (const QString &value : pool)
        if (!value.isEmpty() && value != right && !wrong.contains(value))
            wrong.append(value);
    // Repeated and empty values are gone by now: with the pool 1900, 1900, 1912, 1920 and the
    // right answer 1912 only 1900 and 1920 remain, fewer than three, so there is no question.
    if (right.isEmpty() || wrong.size() < QuizGenerator::answerCount - 1)
        return std::nullopt;
    std::shuffle(wrong.begin(), wrong.end(), random);
    QStringList answers = wrong.mid(0, QuizGenerator::answerCount - 1);
    // The position runs from 0 to 3 inclusive; 3 inserts behind the three wrong answers. The same
    // number is stored as the correct index, so the answers must not be reordered later.
    const int correct = int(std::uniform_int_distribution<int>(0, QuizGenerator::answerCount - 1)(random));
    answers.insert(correct, right);
    return QuizQuestionObject {question, answers, correct};
}

} // namespace

QuizGenerator::QuizGenerator(ManagedObjectContext *context, quint32 seed)
{
    if (!context)
        return;
    std::mt19937 random(seed);
    QList<Person *> persons;
    for (Person *person : context->objectsOfEntityAs<Person>(QStringLiteral("Person")))
        if (person->isAlive() && !person->fullName().trimmed().isEmpty())
            persons.append(person);

    QStringList men;
    QStringList women;
    QStringList everyone;
    QStringList years;
    QStringList places;
    QStringList childCounts;
    for (Person *person : std::as_const(persons)) {
        const QString name = person->fullName();
        // Gender 1 goes to the women and any other value to the men; the pools of the father and
        // mother questions depend on this.
        everyone.append(name);
        (person->gender() == 1 ? women : men).append(name);
        if (const QDateTime born = person->cached_birthDateAsDate(); born.isValid())
            years.append(QString::number(born.date().year()));
        places.append(person->birthPlace().trimmed());
        int children = 0;
        for (Family *family : person->familiesWithPersonAsParent())
            children += int(family->allChildsInFamily().size());
        // Childless persons stay out of the pool and get no such question, so 0 never turns up as
        // an answer.
        if (children > 0)
            childCounts.append(QString::number(children));
    }

    const auto add = [this](std::optional<QuizQuestionObject> question) {
        if (question)
            m_questions.append(*question);
    };
    for (Person *person : std::as_const(persons)) {
        const QString name = person->fullName();
        for (Family *family : person->familiesWithPersonAsChild()) {
            if (Person *father = family->man())
                add(makeQuestion(
                    LF(quizTable, "_Quiz_WhoIsTheFather", name), father->fullName(), men, random));
            if (Person *mother = family->woman())
                add(makeQuestion(
                    LF(quizTable, "_Quiz_WhoIsTheMother", name), mother->fullName(), women, random));
        }
        for (Family *family : person->familiesWithPersonAsParent()) {
            if (Person *partner = family->partnerForPerson(person)) {
                // The person's own name must not be offered as a partner; removeAll also takes out
                // namesakes.
                QStringList others = everyone;
                others.removeAll(name);
                add(makeQuestion(
                    LF(quizTable, "_Quiz_WhoIsThePartner", name), partner->fullName(), others, random));
            }
        }
        if (const QDateTime born = person->cached_birthDateAsDate(); born.isValid())
            add(makeQuestion(
                LF(quizTable, "_Quiz_BirthYear", name), QString::number(born.date().year()), years, random));
        if (const QString place = person->birthPlace().trimmed(); !place.isEmpty())
            add(makeQuestion(LF(quizTable, "_Quiz_BirthPlace", name), place, places, random));
        int children = 0;
        for (Family *family : person->familiesWithPersonAsParent())
            children += int(family->allChildsInFamily().size());
        if (children > 0)
            add(makeQuestion(LF(quizTable, "_Quiz_NumberOfChildren", name), QString::number(children),
                childCounts, random));
    }
    std::shuffle(m_questions.begin(), m_questions.end(), random);
}

std::optional<QuizQuestionObject> QuizGenerator::nextQuestion()
{
    // m_next stops at the size of the list, so further calls keep returning nothing.
    if (m_next >= m_questions.size())
        return std::nullopt;
    return m_questions.at(m_next++);
}

#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <random>

class ManagedObjectContext;

// One question of the family quiz: its text, the answers in the order shown and which is right.
struct QuizQuestionObject
{
    QString localizedQuestionString;
    QStringList localizedAnswers;
    int correctAnswerIndex = 0;
};

// Makes the family quiz's questions from a family tree: who a person's father, mother or partner
// is, in which year and where a person was born and how many children a person has. The three
// wrong answers of each question are other values of the same kind taken from the tree, so a tree
// too small to offer three of them gives no such question. Each question comes once, in a shuffled
// order; nextQuestion answers none when they are used up (or the tree had none).
class QuizGenerator
{
public:
    explicit QuizGenerator(ManagedObjectContext *context, quint32 seed = std::random_device {}());

    std::optional<QuizQuestionObject> nextQuestion();
    qsizetype remainingQuestionCount() const { return m_questions.size() - m_next; }

    static constexpr int answerCount = 4;

private:
    QList<QuizQuestionObject> m_questions;
    qsizetype m_next = 0;
};

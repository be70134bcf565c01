#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class BaseObject;
class ManagedObjectContext;
class ResearchAssistant;
class ResearchAssistantBaseQuestion;
class ResearchAssistantQuestionClass;

using ResearchAssistantQuestionPointer = std::shared_ptr<ResearchAssistantBaseQuestion>;
using ResearchAssistantQuestionList = QList<ResearchAssistantQuestionPointer>;

namespace ResearchAssistantKeys {
// The answer buttons a question offers: dictionaries with a title, a tag and a key equivalent ("\r"
// marks the default button).
inline constexpr char ButtonsTitle[] = "ResearchAssistantQuestion_Buttons_Title";
inline constexpr char ButtonsTag[] = "ResearchAssistantQuestion_Buttons_Tag";
inline constexpr char ButtonsKeyEquivalent[] = "ResearchAssistantQuestion_Buttons_KeyEquivalent";
// The input controls: a type, an optional label, tag and initial value. The same tag and value keys
// carry the states of the controls back to the question.
inline constexpr char ControlsType[] = "ResearchAssistantQuestion_Controls_Type";
inline constexpr char ControlsDescription[] = "ResearchAssistantQuestion_Controls_Description";
inline constexpr char ControlsTag[] = "ResearchAssistantQuestion_Controls_Tag";
inline constexpr char ControlsValue[] = "ResearchAssistantQuestion_Controls_Value";
inline constexpr char ControlsTypeTextField[] = "ResearchAssistantQuestion_Controls_Type_TextField";
inline constexpr char ControlsTypeDatePicker[] = "ResearchAssistantQuestion_Controls_Type_DatePicker";
inline constexpr char ControlsTypeGenderPopUp[] = "ResearchAssistantQuestion_Controls_Type_GenderPopUp";
inline constexpr char ControlsTypePlaceSelection[] = "ResearchAssistantQuestion_Controls_Type_PlaceSelection";
inline constexpr char ControlsTypeSourceSelection[] =
    "ResearchAssistantQuestion_Controls_Type_SourceSelection";
// The framework's texts of the questions.
inline constexpr char TextTable[] = "CoreResearchAssistant";
} // namespace ResearchAssistantKeys

// One kind of question, as a class is in the assistant's list: its name and icons, the records it
// looks at, the questions it has about one record, and its "never ask again" mark.
class ResearchAssistantQuestionClass
{
public:
    // The records the kind looks at.
    enum class Subject { Person, Family, PersonOrFamily };

    virtual ~ResearchAssistantQuestionClass() = default;
    virtual QString className() const = 0;
    virtual QString questionName() const = 0;
    virtual Subject subject() const = 0;
    // The questions this kind has about the record (marks not yet looked at).
    virtual void collectQuestions(
        ResearchAssistant *assistant, BaseObject *object, ResearchAssistantQuestionList &into) const = 0;

    QImage icon() const;
    QImage iconAsTemplate() const;
    // The question of this kind about the object (and the info, for kinds with several questions
    // per record) is not asked again.
    void markQuestionAsCompletedForObject(BaseObject *object, const QVariant &infoValue) const;

protected:
    virtual QString iconName() const = 0;
};

// One open question about one record. Buttons with the tags below are shared by every kind:
// Return answers with what the controls hold, "don't know" never asks again, "later" asks again
// once the settings' days have passed. Kinds may add buttons of their own.
class ResearchAssistantBaseQuestion
{
public:
    static constexpr int AnswerTag = 1;
    static constexpr int DontKnowTag = 2;
    static constexpr int LaterTag = 3;

    ResearchAssistantBaseQuestion(ResearchAssistant *assistant,
        const ResearchAssistantQuestionClass *questionClass, BaseObject *object,
        const QVariant &infoValue = QVariant());
    virtual ~ResearchAssistantBaseQuestion() = default;

    const ResearchAssistantQuestionClass *questionClass() const { return m_class; }
    ResearchAssistant *researchAssistant() const { return m_assistant; }
    BaseObject *object() const;
    QVariant infoValue() const { return m_info; }
    virtual BaseObject *objectToUseForVisualization() const { return object(); }
    virtual BaseObject *objectToUseForMarkAsCompleted() const { return object(); }

    // The text as it was first asked (a record deleted since leaves it as it was).
    QString question() const;
    QVariantList buttons() const;
    // None once the record is gone.
    QVariantList controls() const;

    // NO with a reason the user is shown when the answer cannot be taken as it is.
    bool canQuestionBeAnsweredWithButtonTag(
        int tag, const QVariantList &controlStates, QString *reason) const;
    // Records the answer as one undo step.
    void questionHasBeenAsweredWithButtonTag(int tag, const QVariantList &controlStates);

    // The value a state list holds for a tag; invalid when none.
    static QVariant valueForTag(const QVariantList &controlStates, int tag);
    static QVariantMap button(const QString &title, int tag, const QString &keyEquivalent = QString());
    static QVariantMap control(
        const char *type, int tag, const QString &description, const QVariant &value = QVariant());
    // A date the user typed must be one the date parser reads; empty is refused too.
    static bool checkDate(const QVariant &value, QString *reason);

protected:
    // Asked only while the record is alive.
    virtual QString questionText() const = 0;
    virtual QVariantList controlDescriptions() const { return {}; }
    // The buttons before "don't know" and "later": by default the answer button.
    virtual QVariantList ownButtons() const;
    virtual QString answerButtonTitle() const;
    virtual bool canAnswer(int tag, const QVariantList &controlStates, QString *reason) const;
    // Changes the model for an accepted answer with one of the own buttons.
    virtual void applyAnswer(int tag, const QVariantList &controlStates) = 0;
    // The own buttons that only close the question (the records are right as they are).
    virtual bool tagMarksAsCompleted(int) const { return false; }

private:
    QPointer<ResearchAssistant> m_assistant;
    const ResearchAssistantQuestionClass *m_class;
    BaseObject *m_object;
    QVariant m_info;
    mutable QString m_text;
};

// Finds questions about the gaps and doubts of a database's records and remembers the answers: the
// marks of questions the user answered, ignored or put off are kept on the records, so they are
// saved with the database and undone with the answer.
class ResearchAssistant : public QObject
{
    Q_OBJECT
public:
    explicit ResearchAssistant(ManagedObjectContext *context, QObject *parent = nullptr);
    ~ResearchAssistant() override;

    // How many questions one batch holds.
    static constexpr char questionBatchSizeKey[] = "ResearchAssistantQuestionBatchSize";
    // After how many days a question the user put off with "later" is asked again.
    static constexpr char laterTimeoutDaysKey[] = "ResearchAssistantLaterTimeoutDays";

    // Writes the assistant's settings: with overwrite over every value, otherwise only where a
    // setting has no value yet.
    static void setStandardPreferences(bool overwrite);

    static const QList<const ResearchAssistantQuestionClass *> &allQuestionClasses();
    static const ResearchAssistantQuestionClass *questionClassNamed(const QString &className);

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    void setQuestionClassesToAsk(const QList<const ResearchAssistantQuestionClass *> &classes);
    QList<const ResearchAssistantQuestionClass *> questionClassesToAsk() const { return m_classes; }
    // None: every record.
    void setObjectsToUseForQuestions(const QList<BaseObject *> &objects);
    // The next open questions, at most count of them.
    ResearchAssistantQuestionList questions(int count);
    ResearchAssistantQuestionList previouslyAnsweredQuestions() const { return m_answered; }

    void resetAllQuestions();
    // Asks again what was put off with "later" at least seconds ago (0: everything put off).
    void resetAllQuestionsAnsweredWithLaterWithTimeout(double seconds);
    // No question about the object is asked again.
    static void markAsCompletedForAllQuestions(BaseObject *object);

    // Marks on a record (used by the questions).
    enum class Mark { None, Completed, Later };
    static Mark markOf(const BaseObject *object, const QString &key, QDateTime *date = nullptr);
    static void setMark(BaseObject *object, const QString &key, Mark mark);
    static QString markKey(const ResearchAssistantQuestionClass *questionClass, const QVariant &infoValue);
    bool isQuestionOpen(const ResearchAssistantBaseQuestion &question) const;

    // Called by a question once its answer is recorded.
    void questionWasAnswered(const ResearchAssistantQuestionPointer &question);
    void questionWasAnswered(const ResearchAssistantBaseQuestion *question);
    // The batch the last questions() call gave (the answered question is looked up there).
    const ResearchAssistantQuestionList &lastBatch() const { return m_lastBatch; }

signals:
    void previouslyAnsweredQuestionsChanged();

private:
    QList<BaseObject *> subjects() const;

    ManagedObjectContext *m_context = nullptr;
    QList<const ResearchAssistantQuestionClass *> m_classes;
    QList<BaseObject *> m_restriction;
    ResearchAssistantQuestionList m_answered;
    ResearchAssistantQuestionList m_lastBatch;
};

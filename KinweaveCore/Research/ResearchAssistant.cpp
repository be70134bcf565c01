/*
 * Looks through persons and families for things to ask and remembers which questions were settled
 * or put off. questions() takes the subjects, lets the question classes collect questions about
 * each and keeps those that isQuestionOpen accepts. An answer passes through
 * questionHasBeenAsweredWithButtonTag, which either writes a mark or applies the answer and then
 * reports to the assistant. Marks are the shared state: a serialized map stored on the record
 * itself, keyed by question class and optional value, read when choosing questions and cleared by
 * the two reset methods.
 */
#include "KinweaveCore/Research/ResearchAssistant.h"

#include "KinweaveCore/Dates/DateParser.h"
#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/UndoManager.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QSet>

void ResearchAssistant::setStandardPreferences(bool overwrite)
{
    const QVariantMap standard {
        {QLatin1String(questionBatchSizeKey), 50},
        {QLatin1String(laterTimeoutDaysKey), 14},
    };
    auto *defaults = UserDefaults::standardUserDefaults();
    // Without overwrite, values that are already set survive; with it, both settings go back to
    // the standard.
    if (!overwrite) {
        defaults->writeMissingValues(standard);
        return;
    }
    for (auto it = standard.cbegin(); it != standard.cend(); ++it)
        defaults->setObjectForKey(it.value(), it.key());
}

// Marks -------------------------------------------------------------------------------------------

namespace {
// A record's marks: mark key → [mark, date]. "*" stands for every question about the record.
constexpr char allQuestionsKey[] = "*";

QVariantMap marksOf(const BaseObject *object)
{
    const QByteArray data = object ? object->researchAssistantMarks() : QByteArray();
    QVariantMap marks;
    if (data.isEmpty())
        return marks;
    QDataStream stream(data);
    // The stream version is pinned to the one writeMarks uses, so stored marks stay readable when
    // the program is built with a later Qt. It has to change in all three places or in none.
    stream.setVersion(QDataStream::Qt_6_4);
    stream >> marks;
    // Bytes that cannot be read count as no marks, so a half-read map is never used.
    return stream.status() == QDataStream::Ok ? marks : QVariantMap();
}

void writeMarks(BaseObject *object, const QVariantMap &marks)
{
    QByteArray data;
    // An empty map is stored as no bytes at all, not as a serialized count of 0, because markOf
    // and markedObjects take a record with empty bytes for unmarked.
    if (!marks.isEmpty()) {
        QDataStream stream(&data, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_6_4);
        stream << marks;
    }
    // Marks that come out the same are not set again, so the reset methods can pass in records
    // without changing those that stay as they are.
    if (data != object->researchAssistantMarks())
        object->setResearchAssistantMarks(data);
}

// Whether every question about the record is off. The map is written in the order of its keys, and
// "*" comes before every class name, so the first key tells without reading the rest.
bool hasAllQuestionsMark(const BaseObject *object)
{
    const QByteArray data = object->researchAssistantMarks();
    if (data.isEmpty())
        return false;
    QDataStream stream(data);
    stream.setVersion(QDataStream::Qt_6_4);
    // In the pinned version a map starts with its number of entries as a quint32, followed by the
    // first key, so two reads suffice. The mark and date behind the key are not looked at.
    quint32 count = 0;
    stream >> count;
    if (count == 0)
        return false;
    QString first;
    stream >> first;
    return stream.status() == QDataStream::Ok && first == QLatin1String(allQuestionsKey);
}

qint64 laterTimeoutSeconds()
{
    const QVariant days = UserDefaults::standardUserDefaults()->objectForKey(
        QLatin1String(ResearchAssistant::laterTimeoutDaysKey));
    // Days may be fractional: 0.5 gives 43200 seconds. Without a stored value 14 days apply,
    // 1209600 seconds, the same as the standard preference.
    return qint64(days.isValid() ? days.toDouble() * 86400.0 : 14 * 86400.0);
}

// Every record of the context that carries marks.
QList<BaseObject *> markedObjects(ManagedObjectContext *context)
{
    QList<BaseObject *> marked;
    if (!context)
        return marked;
    for (ManagedObject *o : context->objectsOfEntity(QStringLiteral("BaseObject"))) {
        auto *object = static_cast<BaseObject *>(o);
        if (!object->researchAssistantMarks().isEmpty())
            marked.append(object);
    }
    return marked;
}
} // namespace

ResearchAssistant::Mark ResearchAssistant::markOf(
    const BaseObject *object, const QString &key, QDateTime *date)
{
    if (!object || object->researchAssistantMarks().isEmpty())
        return Mark::None;
    const QVariantMap marks = marksOf(object);
    // The mark for all questions is looked up first and so wins over the question's own. An entry
    // with fewer than two elements is passed over, and date is written only when a mark is found.
    for (const QString &k : {QString::fromLatin1(allQuestionsKey), key}) {
        const QVariantList entry = marks.value(k).toList();
        if (entry.size() < 2)
            continue;
        if (date)
            *date = entry.at(1).toDateTime();
        return Mark(entry.at(0).toInt());
    }
    return Mark::None;
}

void ResearchAssistant::setMark(BaseObject *object, const QString &key, Mark mark)
{
    if (!object || !object->isAlive())
        return;
    // The whole map is read, changed and written back, so marks under other keys are kept. Setting
    // a mark again replaces its date, which starts the waiting time of Later anew; None removes
    // the entry.
    QVariantMap marks = marksOf(object);
    if (mark == Mark::None)
        marks.remove(key);
    else
        marks.insert(key, QVariantList {int(mark), QDateTime::currentDateTimeUtc()});
    writeMarks(object, marks);
}

QString ResearchAssistant::markKey(
    const ResearchAssistantQuestionClass *questionClass, const QVariant &infoValue)
{
    const QString name = questionClass ? questionClass->className() : QString();
    // For a class named Foo and the value 3 the key is "Foo#3", without a value just "Foo". Keys
    // are stored with the records, so a changed class name no longer finds its old marks.
    return infoValue.isValid() ? name + QLatin1Char('#') + infoValue.toString() : name;
}

void ResearchAssistant::markAsCompletedForAllQuestions(BaseObject *object)
{
    setMark(object, QString::fromLatin1(allQuestionsKey), Mark::Completed);
}

bool ResearchAssistant::isQuestionOpen(const ResearchAssistantBaseQuestion &question) const
{
    BaseObject *object = question.objectToUseForMarkAsCompleted();
    QDateTime date;
    switch (markOf(object, markKey(question.questionClass(), question.infoValue()), &date)) {
    case Mark::None:
        return true;
    case Mark::Completed:
        return false;
    case Mark::Later:
        // With the standard 14 days a mark set 10 days ago (864000 seconds) keeps the question
        // closed, one set 15 days ago (1296000 seconds) opens it again. A mark without a usable
        // date does not hold the question back.
        return !date.isValid() || date.secsTo(QDateTime::currentDateTimeUtc()) >= laterTimeoutSeconds();
    }
    // Reached when the stored number is none of the enum's values, which can happen as markOf
    // casts it from a plain int; the question then counts as open.
    return true;
}

void ResearchAssistantQuestionClass::markQuestionAsCompletedForObject(
    BaseObject *object, const QVariant &infoValue) const
{
    ResearchAssistant::setMark(
        object, ResearchAssistant::markKey(this, infoValue), ResearchAssistant::Mark::Completed);
}

QImage ResearchAssistantQuestionClass::icon() const
{
    return BRDrawing_ImagesHelper::imageNamed(iconName());
}

QImage ResearchAssistantQuestionClass::iconAsTemplate() const
{
    // The list draws the icon in one colour; its shape is the same image.
    return icon();
}

// Questions ---------------------------------------------------------------------------------------

ResearchAssistantBaseQuestion::ResearchAssistantBaseQuestion(ResearchAssistant *assistant,
    const ResearchAssistantQuestionClass *questionClass, BaseObject *object, const QVariant &infoValue)
    : m_assistant(assistant)
    , m_class(questionClass)
    , m_object(object)
    , m_info(infoValue)
{
}

BaseObject *ResearchAssistantBaseQuestion::object() const
{
    // A deleted record reads as null, and the methods below rely on this test before they touch
    // the record.
    return m_object && m_object->isAlive() ? m_object : nullptr;
}

QString ResearchAssistantBaseQuestion::question() const
{
    // The text is made on first use and then kept, so it can still be shown after the record is
    // deleted. If it was never made before that, the result is empty.
    if (m_text.isEmpty() && object())
        m_text = questionText();
    return m_text;
}

QVariantList ResearchAssistantBaseQuestion::controls() const
{
    return object() ? controlDescriptions() : QVariantList();
}

QVariantMap ResearchAssistantBaseQuestion::button(const QString &title, int tag, const QString &keyEquivalent)
{
    using namespace ResearchAssistantKeys;
    return {{QLatin1String(ButtonsTitle), title}, {QLatin1String(ButtonsTag), tag},
        {QLatin1String(ButtonsKeyEquivalent), keyEquivalent}};
}

QVariantMap ResearchAssistantBaseQuestion::control(
    const char *type, int tag, const QString &description, const QVariant &value)
{
    using namespace ResearchAssistantKeys;
    QVariantMap control {
        {QLatin1String(ControlsType), QString::fromLatin1(type)}, {QLatin1String(ControlsTag), tag}};
    if (!description.isEmpty())
        control.insert(QLatin1String(ControlsDescription), description);
    // An invalid value and an empty string leave the key out; 0 and false are real values and are
    // kept.
    if (value.isValid() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        control.insert(QLatin1String(ControlsValue), value);
    return control;
}

QVariant ResearchAssistantBaseQuestion::valueForTag(const QVariantList &controlStates, int tag)
{
    using namespace ResearchAssistantKeys;
    for (const QVariant &state : controlStates) {
        const QVariantMap map = state.toMap();
        if (map.value(QLatin1String(ControlsTag)).toInt() == tag)
            return map.value(QLatin1String(ControlsValue));
    }
    // An invalid value means that no control has this tag; one whose state lacks a value gives the
    // same result.
    return QVariant();
}

QString ResearchAssistantBaseQuestion::answerButtonTitle() const
{
    return L(ResearchAssistantKeys::TextTable, "_ResearchAssistant_SaveAnswerButton");
}

QVariantList ResearchAssistantBaseQuestion::ownButtons() const
{
    return {button(answerButtonTitle(), AnswerTag, QStringLiteral("\r"))};
}

QVariantList ResearchAssistantBaseQuestion::buttons() const
{
    QVariantList all = ownButtons();
    all.append(button(L(ResearchAssistantKeys::TextTable, "_ResearchAssistant_LaterButton"), LaterTag));
    all.append(button(L(ResearchAssistantKeys::TextTable, "_ResearchAssistant_DontKnowButton"), DontKnowTag));
    return all;
}

bool ResearchAssistantBaseQuestion::checkDate(const QVariant &value, QString *reason)
{
    const QString text = value.toString().trimmed();
    // A blank entry and an unreadable one get different reasons. The caller may pass a null reason
    // when only the result matters.
    if (text.isEmpty()) {
        if (reason)
            *reason = L(ResearchAssistantKeys::TextTable, "_ResearchAssistant_NoDateReason");
        return false;
    }
    if (!DateParser::dateFromString(text).isValid()) {
        if (reason)
            *reason = LF(ResearchAssistantKeys::TextTable, "_ResearchAssistant_UnreadableDateReason", text);
        return false;
    }
    return true;
}

bool ResearchAssistantBaseQuestion::canAnswer(int, const QVariantList &, QString *) const
{
    return true;
}

bool ResearchAssistantBaseQuestion::canQuestionBeAnsweredWithButtonTag(
    int tag, const QVariantList &controlStates, QString *reason) const
{
    if (!object()) {
        if (reason)
            *reason = L(ResearchAssistantKeys::TextTable, "_ResearchAssistant_ObjectGoneReason");
        return false;
    }
    // These buttons only set a mark and take nothing from the controls, so unfinished input must
    // not block them.
    if (tag == DontKnowTag || tag == LaterTag || tagMarksAsCompleted(tag))
        return true;
    return canAnswer(tag, controlStates, reason);
}

void ResearchAssistantBaseQuestion::questionHasBeenAsweredWithButtonTag(
    int tag, const QVariantList &controlStates)
{
    // The input is not checked again here: a caller asks canQuestionBeAnsweredWithButtonTag first.
    // A record deleted in the meantime ends the call without a mark or a report to the assistant.
    BaseObject *record = object();
    if (!record)
        return;
    ManagedObjectContext *context = record->managedObjectContext();
    UndoManager *undo = context ? context->undoManager() : nullptr;
    // Whatever the answer changes in the records becomes one undo step. The group has to be closed
    // below, so no return may come in between.
    if (undo)
        undo->beginUndoGrouping();
    // The mark may belong to another record than the one asked about. isQuestionOpen uses the same
    // object and the same key; if the two differed, the mark would not be found and the question
    // would come back.
    BaseObject *marked = objectToUseForMarkAsCompleted();
    const QString key = ResearchAssistant::markKey(m_class, m_info);
    if (tag == LaterTag)
        ResearchAssistant::setMark(marked, key, ResearchAssistant::Mark::Later);
    else if (tag == DontKnowTag || tagMarksAsCompleted(tag))
        ResearchAssistant::setMark(marked, key, ResearchAssistant::Mark::Completed);
    else
        applyAnswer(tag, controlStates);
    if (undo) {
        undo->setActionName(L(ResearchAssistantKeys::TextTable, "_ResearchAssistant_UndoActionName"));
        undo->endUndoGrouping();
    }
    // Reported after the undo group is closed, so listeners to the assistant's signal run outside
    // it.
    if (m_assistant)
        m_assistant->questionWasAnswered(this);
}

// The assistant ----------------------------------------------------------------------------------

ResearchAssistant::ResearchAssistant(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_classes(allQuestionClasses())
{
}

ResearchAssistant::~ResearchAssistant() = default;

const ResearchAssistantQuestionClass *ResearchAssistant::questionClassNamed(const QString &className)
{
    for (const ResearchAssistantQuestionClass *questionClass : allQuestionClasses()) {
        if (questionClass->className() == className)
            return questionClass;
    }
    return nullptr;
}

void ResearchAssistant::setQuestionClassesToAsk(const QList<const ResearchAssistantQuestionClass *> &classes)
{
    // An empty list means that nothing is asked, unlike an empty list of objects, which means no
    // restriction.
    m_classes = classes;
}

void ResearchAssistant::setObjectsToUseForQuestions(const QList<BaseObject *> &objects)
{
    m_restriction = objects;
}

QList<BaseObject *> ResearchAssistant::subjects() const
{
    QList<BaseObject *> subjects;
    if (!m_context)
        return subjects;
    // Without a restriction all persons come before all families, so a small batch may hold
    // questions about persons alone.
    if (m_restriction.isEmpty()) {
        const QList<Person *> persons = m_context->allPersonsInContext();
        const QList<Family *> families = m_context->allFamiliesInContext();
        subjects.reserve(persons.size() + families.size());
        for (Person *person : persons)
            subjects.append(person);
        for (Family *family : families)
            subjects.append(family);
        return subjects;
    }
    // A person brings the families in which it is a partner.
    QSet<BaseObject *> seen;
    // Null, deleted and repeated records are skipped. If both partners P and Q of a family F are
    // in the restriction, the result is P, F, Q: F follows the first partner and is not added
    // again.
    const auto add = [&](BaseObject *object) {
        if (object && object->isAlive() && !seen.contains(object)) {
            seen.insert(object);
            subjects.append(object);
        }
    };
    for (BaseObject *object : m_restriction) {
        add(object);
        if (auto *person = dynamic_cast<Person *>(object)) {
            for (Family *family : person->familiesWithPersonAsParent())
                add(family);
        }
    }
    return subjects;
}

ResearchAssistantQuestionList ResearchAssistant::questions(int count)
{
    ResearchAssistantQuestionList batch;
    if (count <= 0 || m_classes.isEmpty()) {
        // The last batch is replaced even by an empty one, so questions of the batch before are no
        // longer matched when an answer is reported.
        m_lastBatch = batch;
        return batch;
    }
    QList<const ResearchAssistantQuestionClass *> personClasses, familyClasses;
    using Subject = ResearchAssistantQuestionClass::Subject;
    // The two tests exclude one kind each, so a class whose subject is neither Person nor Family
    // lands in both lists.
    for (const ResearchAssistantQuestionClass *questionClass : m_classes) {
        if (questionClass->subject() != Subject::Family)
            personClasses.append(questionClass);
        if (questionClass->subject() != Subject::Person)
            familyClasses.append(questionClass);
    }
    ResearchAssistantQuestionList found;
    for (BaseObject *subject : subjects()) {
        // Tested before the question classes run, which spares collecting questions that
        // isQuestionOpen would turn down one by one.
        if (hasAllQuestionsMark(subject))
            continue;
        const bool isPerson = dynamic_cast<Person *>(subject) != nullptr;
        for (const ResearchAssistantQuestionClass *questionClass : isPerson ? personClasses : familyClasses) {
            // The list is reused for each class; without clearing it, questions of the previous
            // class would be added to the batch again.
            found.clear();
            questionClass->collectQuestions(this, subject, found);
            for (const ResearchAssistantQuestionPointer &question : std::as_const(found)) {
                if (!isQuestionOpen(*question))
                    continue;
                batch.append(question);
                // The search ends as soon as the batch is full and later subjects are not visited.
                // Each call starts over at the first subject, so questions neither answered nor
                // marked can be returned again.
                if (batch.size() >= count) {
                    m_lastBatch = batch;
                    return batch;
                }
            }
        }
    }
    m_lastBatch = batch;
    return batch;
}

void ResearchAssistant::questionWasAnswered(const ResearchAssistantQuestionPointer &question)
{
    // A question already in the list is not added twice, and the signal is sent only when the list
    // has grown.
    if (!question || m_answered.contains(question))
        return;
    m_answered.append(question);
    emit previouslyAnsweredQuestionsChanged();
}

void ResearchAssistant::questionWasAnswered(const ResearchAssistantBaseQuestion *question)
{
    // The question reports itself as a plain pointer, while the list of answered ones holds shared
    // pointers; the last batch supplies the matching one. A question not in that batch is not
    // recorded.
    for (const ResearchAssistantQuestionPointer &candidate : std::as_const(m_lastBatch)) {
        if (candidate.get() == question) {
            questionWasAnswered(candidate);
            return;
        }
    }
}

void ResearchAssistant::resetAllQuestions()
{
    UndoManager *undo = m_context ? m_context->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    // All marks go, completed ones and those for all questions included. The group around the loop
    // lets a single undo bring them back.
    for (BaseObject *object : markedObjects(m_context))
        writeMarks(object, QVariantMap());
    if (undo)
        undo->endUndoGrouping();
}

void ResearchAssistant::resetAllQuestionsAnsweredWithLaterWithTimeout(double seconds)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    UndoManager *undo = m_context ? m_context->undoManager() : nullptr;
    if (undo)
        undo->beginUndoGrouping();
    for (BaseObject *object : markedObjects(m_context)) {
        QVariantMap marks = marksOf(object);
        for (auto it = marks.begin(); it != marks.end();) {
            const QVariantList entry = it.value().toList();
            const bool later = entry.size() >= 2 && Mark(entry.at(0).toInt()) == Mark::Later;
            // With 86400 seconds a Later mark two days old (172800) is removed and one an hour old
            // (3600) stays; Completed marks are kept at any age. erase returns the next entry, so
            // the iterator moves on only in the other branch.
            if (later && entry.at(1).toDateTime().secsTo(now) >= qint64(seconds))
                it = marks.erase(it);
            else
                ++it;
        }
        writeMarks(object, marks);
    }
    if (undo)
        undo->endUndoGrouping();
}

#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <memory>

class BaseObject;
class Book;
class BookBaseTemplate;
class BookChapter;
class BookGeneratorDelegateProtocol;
class Family;
class ManagedObjectContext;
class Person;

// Makes a new book of the database from a template and the answers of the new-book assistant.
//
// The kinds of book (bookType):
// - EmptyBook: the template's own pages and one empty chapter to fill;
// - PersonBook: the start person's ancestors and descendants, a chapter of each, generation by
//   generation, with a chart opening each;
// - FamilyBook: the start family, its partners' parents and its children's families;
// - TimeBasedBook: the persons born and the couples married between the start and end dates, a
//   chapter per chapterDivision years;
// - CompleteBook: every person of the database (or those completeBookIncludedPersons chooses), a
//   chapter per initial of the surname, with the database's lists in the appendix.
//
// Chapter titles are written in the chosen output language. generateBook runs synchronously and
// makes the whole book as one step to undo.
class BookGenerator : public QObject
{
    Q_OBJECT
public:
    enum BookType : int {
        EmptyBook = 0,
        PersonBook = 1,
        FamilyBook = 2,
        TimeBasedBook = 3,
        CompleteBook = 4
    };
    // Who a complete book is about (the tags of the assistant's menu).
    enum IncludedPersons : int {
        AllPersons = 0, // everyone in the database
        PersonsRelatedToStartPerson = 1, // everyone connected to the start person by any relation
        DirectLineOfStartPerson = 2, // the start person's ancestors and descendants
        ChosenPersons = 3, // the persons given to setCompleteBookPersons
    };
    static constexpr int defaultChapterDivision = 50;
    static constexpr int defaultIncludedPersons = AllPersons;

    BookGenerator(ManagedObjectContext *context, const QString &templateClassName, QObject *parent = nullptr);
    ~BookGenerator() override;

    // The menus of the assistant: tag and text key ("CoreBooks") of each choice, in menu order.
    static QList<QPair<int, QString>> availableChapterDivisions();
    static QList<QPair<int, QString>> availableIncludedPersons();

    ManagedObjectContext *context() const;
    QString templateClassName() const { return m_templateClassName; }
    // The template; none when the class name is not one (the book then gets no template look).
    const BookBaseTemplate *bookTemplate() const { return m_template.get(); }

    BookGeneratorDelegateProtocol *bookGeneratorDelegate() const { return m_delegate; }
    // Not owned.
    void setBookGeneratorDelegate(BookGeneratorDelegateProtocol *delegate) { m_delegate = delegate; }

    QString localizationIdentifier() const { return m_localizationIdentifier; }
    void setLocalizationIdentifier(const QString &identifier);
    // The key's text in the chosen output language.
    QString localizedStringForKey(const QString &key) const;

    int bookType() const { return m_bookType; }
    void setBookType(int type) { m_bookType = type; }
    Person *startPerson() const;
    void setStartPerson(Person *person);
    Family *startFamily() const;
    void setStartFamily(Family *family);
    // An invalid date means none: the period is open on that side.
    QDate startDate() const { return m_startDate; }
    void setStartDate(const QDate &date) { m_startDate = date; }
    QDate endDate() const { return m_endDate; }
    void setEndDate(const QDate &date) { m_endDate = date; }
    // Years per chapter of a time-based book.
    int chapterDivision() const { return m_chapterDivision; }
    void setChapterDivision(int years) { m_chapterDivision = years; }
    int completeBookIncludedPersons() const { return m_includedPersons; }
    void setCompleteBookIncludedPersons(int included) { m_includedPersons = included; }
    void setCompleteBookPersons(const QList<Person *> &persons);
    QString bookTitle() const { return m_bookTitle; }
    void setBookTitle(const QString &title) { m_bookTitle = title; }
    QString bookAuthor() const { return m_bookAuthor; }
    void setBookAuthor(const QString &author) { m_bookAuthor = author; }

    // Makes the book and tells the delegate; answers it (none in a read-only database or without a
    // context, which the delegate hears as a finish without a book).
    Book *generateBook();
    // The book of the last generateBook.
    Book *generatedBook() const;

private:
    class Builder;

    QPointer<ManagedObjectContext> m_context;
    QString m_templateClassName;
    std::unique_ptr<BookBaseTemplate> m_template;
    BookGeneratorDelegateProtocol *m_delegate = nullptr;
    QString m_localizationIdentifier;
    int m_bookType = PersonBook;
    QString m_startPersonID;
    QString m_startFamilyID;
    QDate m_startDate;
    QDate m_endDate;
    int m_chapterDivision = defaultChapterDivision;
    int m_includedPersons = defaultIncludedPersons;
    QList<QString> m_chosenPersonIDs;
    QString m_bookTitle;
    QString m_bookAuthor;
    QString m_generatedBookID;
};

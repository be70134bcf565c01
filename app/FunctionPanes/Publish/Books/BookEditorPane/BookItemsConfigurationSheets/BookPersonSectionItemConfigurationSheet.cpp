/*
 * Answers, for a person, the questions the general section sheet asks: which texts to show, who
 * the subject is, how to pick another and how to write it. subjectOfCommittedWidget reads the
 * choice from the picker, setChangedSubject holds it in m_changedPerson, and writeChangedSubject
 * puts it on the section. Until that last step the section keeps its own person.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPersonSectionItemConfigurationSheet.h"

#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/Entities/Books/BookPersonSection.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

KW_REGISTER_CLASS(BookPersonSectionItemConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

BookPersonSectionItemConfigurationSheet::BookPersonSectionItemConfigurationSheet(
    BookPersonSection *section, BookController *controller)
    : BookBaseObjectSectionItemConfigurationSheet(section, controller)
{
    // Called from this body because virtual calls made during the base class's constructor would
    // not reach the overrides below.
    init();
}

// An item of another kind casts to null and gives a sheet without a section. Delegating leaves
// init to the other constructor, so it runs once.
BookPersonSectionItemConfigurationSheet::BookPersonSectionItemConfigurationSheet(
    BookBaseItem *item, BookController *controller)
    : BookPersonSectionItemConfigurationSheet(dynamic_cast<BookPersonSection *>(item), controller)
{
}

BookPersonSection *BookPersonSectionItemConfigurationSheet::personSection() const
{
    // The static cast relies on the constructor, which hands the base class a BookPersonSection or
    // null and nothing else.
    return static_cast<BookPersonSection *>(baseObjectSection());
}

QString BookPersonSectionItemConfigurationSheet::titleForHeader() const
{
    return L("CoreBooks", "_BookPersonSectionItemConfigurationSheet_HeaderTitle");
}

QString BookPersonSectionItemConfigurationSheet::subjectLabelKey() const
{
    return QStringLiteral("_BookPersonSectionItemConfigurationSheet_PersonLabel");
}

QString BookPersonSectionItemConfigurationSheet::noSubjectKey() const
{
    return QStringLiteral("_No_Person_Selected");
}

BaseObject *BookPersonSectionItemConfigurationSheet::sectionSubject() const
{
    BookPersonSection *section = personSection();
    // A missing or deleted section has no subject, and its person is not asked for.
    return section && section->isAlive() ? section->person() : nullptr;
}

BaseObject *BookPersonSectionItemConfigurationSheet::changedSubject() const
{
    return m_changedPerson;
}

QString BookPersonSectionItemConfigurationSheet::subjectDisplayName(const BaseObject *subject) const
{
    // Null and subjects that are not persons both come out of the cast as null and give an empty
    // name.
    const auto *person = dynamic_cast<const Person *>(subject);
    return person ? person->fullNameWithBirthDateIfAvailable() : QString();
}

QString BookPersonSectionItemConfigurationSheet::defaultTitleForSubject(const BaseObject *subject) const
{
    return BookPersonSection::defaultTitleForPerson(dynamic_cast<const Person *>(subject));
}

void BookPersonSectionItemConfigurationSheet::writeChangedSubject()
{
    // Without a pick nothing is written, so the section's person stays.
    if (BookPersonSection *section = personSection(); section && m_changedPerson)
        section->setPerson(m_changedPerson);
}

void BookPersonSectionItemConfigurationSheet::writeReportClasses(const QStringList &classes)
{
    // The controller makes the change when there is one; otherwise the section updates itself from
    // the same list of classes.
    if (BookController *controller = bookController())
        controller->updateBaseObjectSection(personSection(), classes);
    else if (BookPersonSection *section = personSection())
        section->updateSectionToContainReportsForClasses(classes);
}

BaseFloatingWidget *BookPersonSectionItemConfigurationSheet::makeSubjectSelectionWidget()
{
    BookPersonSection *section = personSection();
    auto *widget = new PersonSelectionWidget(section->managedObjectContext());
    widget->setPersonToSelectFirst(section->person());
    return widget;
}

BaseObject *BookPersonSectionItemConfigurationSheet::subjectOfCommittedWidget(BaseFloatingWidget *widget)
{
    auto *persons = qobject_cast<PersonSelectionWidget *>(widget);
    // A widget of another kind counts as no choice.
    return persons ? persons->selectedPerson() : nullptr;
}

void BookPersonSectionItemConfigurationSheet::setChangedSubject(BaseObject *subject)
{
    // Null or anything but a person clears the pick, and writeChangedSubject then has nothing to
    // write.
    m_changedPerson = dynamic_cast<Person *>(subject);
}

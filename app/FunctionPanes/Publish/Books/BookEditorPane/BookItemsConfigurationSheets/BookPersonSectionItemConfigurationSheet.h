/*
 * Puts persons behind the hooks of the general section sheet, which can then handle a subject as a
 * plain BaseObject. The sheet's own state is the picked person, held apart from the section until
 * writeChangedSubject.
 */
#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookBaseObjectSectionItemConfigurationSheet.h"

class BookPersonSection;
class Person;

// The person section's sheet: its title, its person and its reports. The reports go through the
// book controller.
class BookPersonSectionItemConfigurationSheet : public BookBaseObjectSectionItemConfigurationSheet
{
    Q_OBJECT
public:
    BookPersonSectionItemConfigurationSheet(BookPersonSection *section, BookController *controller);
    // As the book editor makes it by name.
    BookPersonSectionItemConfigurationSheet(BookBaseItem *item, BookController *controller);

    // Null when the sheet was made with an item that is not a person section.
    BookPersonSection *personSection() const;
    Person *changedPerson() const { return m_changedPerson; }
    QString titleForHeader() const override;

protected:
    QString subjectLabelKey() const override;
    QString noSubjectKey() const override;
    BaseObject *sectionSubject() const override;
    BaseObject *changedSubject() const override;
    QString subjectDisplayName(const BaseObject *subject) const override;
    QString defaultTitleForSubject(const BaseObject *subject) const override;
    // Writes only when a person was picked; the section otherwise keeps the one it has.
    void writeChangedSubject() override;
    void writeReportClasses(const QStringList &classes) override;
    BaseFloatingWidget *makeSubjectSelectionWidget() override;
    BaseObject *subjectOfCommittedWidget(BaseFloatingWidget *widget) override;
    void setChangedSubject(BaseObject *subject) override;

private:
    // The person picked but perhaps not yet written to the section. Null means no pick, not a
    // section without a person.
    Person *m_changedPerson = nullptr;
};

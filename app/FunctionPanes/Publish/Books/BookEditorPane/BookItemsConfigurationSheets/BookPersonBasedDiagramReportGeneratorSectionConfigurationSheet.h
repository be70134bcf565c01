#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookItemConfigurationSheet.h"

#include "app/Lists/SelectionWidgets.h"

#include <QList>

class BaseFloatingWidget;
class BookDiagramReportGeneratorSection;
class Person;

// The name and the person of a chart about a person. The person is picked from the database's
// persons in a popover; Done is enabled once the chart has its person (its own or one picked here)
// and writes a picked person as the chart's subject.
class BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet : public BookItemConfigurationSheet
{
    Q_OBJECT
public:
    BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet(
        BookBaseItem *section, BookController *controller);

    BookDiagramReportGeneratorSection *diagramReportGeneratorSection() const;
    QString titleForHeader() const override;

    QLineEdit *personNameTextField() const { return m_subjects.first().field; }
    QPushButton *changePersonButton() const { return m_subjects.first().button; }
    Person *changedPerson() const { return m_subjects.first().changed; }
    // The picker on screen, if any.
    PersonSelectionWidget *personSelectionWidget() const { return m_openWidget; }

    void changePerson(QWidget *sender);
    void changePersonWidgetDidCommit(BaseFloatingWidget *widget);
    // Done is enabled when every subject of the chart is known.
    void updateDoneButton();

protected:
    // A chart with a target person beside its person.
    BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet(
        BookBaseItem *section, BookController *controller, bool withTargetPerson);

    struct Subject
    {
        int type = 0;
        QPointer<QLineEdit> field;
        QPointer<QPushButton> button;
        Person *changed = nullptr;
    };
    Subject &subjectOfType(int type);
    const Subject &subjectOfType(int type) const;
    // The subject as Done would leave it: picked here, else the chart's own; none when not a person.
    Person *currentPersonOfType(int type) const;
    void changeSubject(int type, QWidget *sender);
    void subjectWidgetDidCommit(int type, BaseFloatingWidget *widget);

    void addControls(QFormLayout *form, QVBoxLayout *below) override;
    QString nameTextFieldObjectName() const override;
    void fillControls() override;
    void writeItem() override;

private:
    QList<Subject> m_subjects;
    QPointer<PersonSelectionWidget> m_openWidget;
};

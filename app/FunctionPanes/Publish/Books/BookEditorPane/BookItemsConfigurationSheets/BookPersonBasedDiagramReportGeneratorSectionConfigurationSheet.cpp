/*
 * Runs a chart's person, and its target person where there is one, through one list of subjects,
 * each with its type, field, button and pick. A click opens a picker for one type, the commit
 * stores the pick in that type's entry and refreshes its field and Done, and writeItem hands the
 * picks to the section. Until then the section is not touched. The list has to be complete before
 * the sheet is built, because addControls makes one row for each entry.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet.h"

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookDiagramReportGeneratorSectionConfigurationSheet.h"
#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Books/BookItemTypes.h"
#include "KinweaveCore/Model/Entities/Books/BookDiagramReportGeneratorSection.h"
#include "KinweaveCore/Model/Entities/Person.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

KW_REGISTER_CLASS(BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet, BaseSheet, BookBaseItem *,
    BookController *)

namespace {
using Section = BookDiagramReportGeneratorSection;

QString personName(Person *person)
{
    return person ? person->fullNameWithBirthDateIfAvailable() : QString();
}
} // namespace

BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::
    BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet(
        BookBaseItem *section, BookController *controller)
    : BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet(section, controller, false)
{
    // Built here and not in the protected constructor: a derived sheet calls that one and builds
    // itself in its own body, so the sheet is built once and virtual calls reach the derived
    // overrides.
    buildSheet();
}

BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::
    BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet(
        BookBaseItem *section, BookController *controller, bool withTargetPerson)
    : BookItemConfigurationSheet(section, controller)
{
    // The person goes first and has to stay there: personNameTextField, changePersonButton and
    // changedPerson read the first entry, and the rows and the writing follow the list's order.
    Subject person;
    person.type = Section::PersonBaseObjectType;
    m_subjects.append(person);
    if (withTargetPerson) {
        Subject target;
        target.type = Section::TargetPersonBaseObjectType;
        m_subjects.append(target);
    }
}

BookDiagramReportGeneratorSection *
BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::diagramReportGeneratorSection() const
{
    // Can be null; the methods that use the section test it first.
    return bookItemAs<BookDiagramReportGeneratorSection>();
}

QString BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::titleForHeader() const
{
    return BookDiagramReportGeneratorSectionConfigurationSheet::diagramSheetHeaderTitle();
}

QString BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::nameTextFieldObjectName() const
{
    return BookDiagramReportGeneratorSectionConfigurationSheet::diagramSectionNameTextFieldObjectName();
}

const BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::Subject &
BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::subjectOfType(int type) const
{
    // A type without an entry falls through to the person's entry, so a caller should ask only for
    // types the constructor added. The list is never empty, which keeps first() valid.
    for (const Subject &subject : m_subjects) {
        if (subject.type == type)
            return subject;
    }
    return m_subjects.first();
}

BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::Subject &
BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::subjectOfType(int type)
{
    // Reuses the const search. Casting the const away is sound because this overload is only
    // called on a sheet that is not const.
    return const_cast<Subject &>(std::as_const(*this).subjectOfType(type));
}

void BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::addControls(
    QFormLayout *form, QVBoxLayout *)
{
    QWidget *parent = form->parentWidget();
    for (Subject &subject : m_subjects) {
        const bool target = subject.type == Section::TargetPersonBaseObjectType;
        auto *row = new QHBoxLayout;
        subject.field = new QLineEdit(parent);
        subject.field->setObjectName(
            target ? QStringLiteral("targetPersonNameTextField") : QStringLiteral("personNameTextField"));
        // The field only displays; its text changes through fillControls or a committed pick.
        subject.field->setReadOnly(true);
        subject.field->setFocusPolicy(Qt::NoFocus);
        subject.field->setPlaceholderText(L(BookTexts::Table, "_No_Person_Selected"));
        subject.button =
            new QPushButton(L(BookTexts::Table, "_BookDiagramConfigurationSheet_ChangePerson"), parent);
        subject.button->setObjectName(
            target ? QStringLiteral("changeTargetPersonButton") : QStringLiteral("changePersonButton"));
        // The type is copied and the entry looked up again at the click, because the loop's
        // reference must not outlive this method.
        const int type = subject.type;
        connect(subject.button, &QPushButton::clicked, this,
            [this, type] { changeSubject(type, subjectOfType(type).button); });
        row->addWidget(subject.field, 1);
        row->addWidget(subject.button);
        form->addRow(target ? L(BookTexts::Table, "_BookDiagramConfigurationSheet_TargetPersonLabel")
                            : L(BookTexts::Table, "_BookDiagramConfigurationSheet_PersonLabel"),
            row);
    }
}

Person *BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::currentPersonOfType(int type) const
{
    // A pick wins over the chart's own person, but only while it is alive; after that the chart's
    // own shows again. The field, Done and the picker's first selection all rest on this answer.
    if (Person *changed = subjectOfType(type).changed; changed && changed->isAlive())
        return changed;
    BookDiagramReportGeneratorSection *section = diagramReportGeneratorSection();
    return section ? dynamic_cast<Person *>(section->diagramBaseObjectForType(type)) : nullptr;
}

void BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::fillControls()
{
    // Reads the current persons, not the section alone, so filling again keeps a pick that is not
    // written yet.
    for (Subject &subject : m_subjects)
        subject.field->setText(personName(currentPersonOfType(subject.type)));
    updateDoneButton();
}

void BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::updateDoneButton()
{
    // One missing subject is enough to disable Done. A chart with a person but no target goes
    // true, true, false; picking the target later turns the last step true.
    bool complete = diagramReportGeneratorSection() != nullptr;
    for (const Subject &subject : std::as_const(m_subjects))
        complete = complete && currentPersonOfType(subject.type);
    if (doneButton())
        doneButton()->setEnabled(complete);
}

void BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::changePerson(QWidget *sender)
{
    changeSubject(Section::PersonBaseObjectType, sender);
}

void BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::changePersonWidgetDidCommit(
    BaseFloatingWidget *widget)
{
    subjectWidgetDidCommit(Section::PersonBaseObjectType, widget);
}

void BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::changeSubject(int type, QWidget *sender)
{
    // The picker lists the persons of the section's own context, so without a section or a context
    // nothing opens.
    BookDiagramReportGeneratorSection *section = diagramReportGeneratorSection();
    ManagedObjectContext *context = section ? section->managedObjectContext() : nullptr;
    if (!context)
        return;
    auto *widget = new PersonSelectionWidget(context);
    // Opens on the person the field shows, an earlier pick included.
    widget->setPersonToSelectFirst(currentPersonOfType(type));
    // The type travels with the action, since the same kind of picker serves both the person and
    // the target and cannot tell which one it was opened for.
    widget->setCommitTargetAndAction(
        this, [this, type](BaseFloatingWidget *committed) { subjectWidgetDidCommit(type, committed); });
    // A QPointer, so personSelectionWidget() turns null by itself once the picker is destroyed.
    m_openWidget = widget;
    // Without a sender the popover hangs on the button of the subject being changed.
    widget->showAttachedToView(
        sender ? sender : subjectOfType(type).button.data(), QSizeF(), BaseFloatingWidget::MinYEdge);
}

void BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::subjectWidgetDidCommit(
    int type, BaseFloatingWidget *widget)
{
    auto *selection = qobject_cast<PersonSelectionWidget *>(widget);
    Person *person = selection ? selection->selectedPerson() : nullptr;
    // A commit without a living person changes nothing: an earlier pick, the field and Done stay
    // as they are.
    if (!person || !person->isAlive())
        return;
    Subject &subject = subjectOfType(type);
    // Kept in the entry only; the section gets it in writeItem.
    subject.changed = person;
    subject.field->setText(personName(person));
    updateDoneButton();
}

void BookPersonBasedDiagramReportGeneratorSectionConfigurationSheet::writeItem()
{
    BookDiagramReportGeneratorSection *section = diagramReportGeneratorSection();
    if (!section)
        return;
    // In order: the person, then the target person, each only when picked here.
    for (const Subject &subject : std::as_const(m_subjects)) {
        // A pick that is no longer alive is passed over, and the section keeps the subject it had.
        if (subject.changed && subject.changed->isAlive())
            section->setDiagramBaseObjectWithBaseObject(subject.changed, subject.type);
    }
}

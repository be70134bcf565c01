/*
 * Fits the shared sheet for a section about one subject to family sections. The overrides
 * translate between the general BaseObject and Family, name the texts, and read and write the
 * section. A newly chosen family goes from the selection widget through subjectOfCommittedWidget()
 * and setChangedSubject() into m_changedFamily, and writeChangedSubject() moves it into the
 * section.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookFamilySectionItemConfigurationSheet.h"

#include "app/Lists/SelectionWidgets.h"

#include "KinweaveCore/Model/Entities/Books/BookFamilySection.h"
#include "KinweaveCore/Model/Entities/Family.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"

KW_REGISTER_CLASS(BookFamilySectionItemConfigurationSheet, BaseSheet, BookBaseItem *, BookController *)

BookFamilySectionItemConfigurationSheet::BookFamilySectionItemConfigurationSheet(
    BookFamilySection *section, BookController *controller)
    : BookBaseObjectSectionItemConfigurationSheet(section, controller)
{
    // Runs once per sheet, as the constructor below delegates to this one.
    init();
}

// An item that is not a family section becomes null here.
BookFamilySectionItemConfigurationSheet::BookFamilySectionItemConfigurationSheet(
    BookBaseItem *item, BookController *controller)
    : BookFamilySectionItemConfigurationSheet(dynamic_cast<BookFamilySection *>(item), controller)
{
}

BookFamilySection *BookFamilySectionItemConfigurationSheet::familySection() const
{
    // Both constructors pass a BookFamilySection or null, so no run-time check is made.
    return static_cast<BookFamilySection *>(baseObjectSection());
}

QString BookFamilySectionItemConfigurationSheet::titleForHeader() const
{
    return L("CoreBooks", "_BookFamilySectionItemConfigurationSheet_HeaderTitle");
}

QString BookFamilySectionItemConfigurationSheet::subjectLabelKey() const
{
    return QStringLiteral("_BookFamilySectionItemConfigurationSheet_FamilyLabel");
}

QString BookFamilySectionItemConfigurationSheet::noSubjectKey() const
{
    return QStringLiteral("_No_Family_Selected");
}

BaseObject *BookFamilySectionItemConfigurationSheet::sectionSubject() const
{
    BookFamilySection *section = familySection();
    // A section no longer alive is not asked for its family.
    return section && section->isAlive() ? section->family() : nullptr;
}

BaseObject *BookFamilySectionItemConfigurationSheet::changedSubject() const
{
    return m_changedFamily;
}

QString BookFamilySectionItemConfigurationSheet::subjectDisplayName(const BaseObject *subject) const
{
    const auto *family = dynamic_cast<const Family *>(subject);
    return family ? family->familyName() : QString();
}

QString BookFamilySectionItemConfigurationSheet::defaultTitleForSubject(const BaseObject *subject) const
{
    // A null subject, or one that is no family, is passed on as null.
    return BookFamilySection::defaultTitleForFamily(dynamic_cast<const Family *>(subject));
}

void BookFamilySectionItemConfigurationSheet::writeChangedSubject()
{
    // A null m_changedFamily means no new choice, so the section keeps its family; this method
    // cannot clear it.
    if (BookFamilySection *section = familySection(); section && m_changedFamily)
        section->setFamily(m_changedFamily);
}

void BookFamilySectionItemConfigurationSheet::writeReportClasses(const QStringList &classes)
{
    if (BookFamilySection *section = familySection())
        section->updateSectionToContainReportsForClasses(classes);
}

BaseFloatingWidget *BookFamilySectionItemConfigurationSheet::makeSubjectSelectionWidget()
{
    BookFamilySection *section = familySection();
    auto *widget = new ObjectSelectionWidget(section->managedObjectContext());
    widget->setEntityNameToFetch(QStringLiteral("Family"));
    // One section covers one family, so several cannot be picked.
    widget->setAllowsMultiselect(false);
    widget->setSelectButtonTitle(L("CoreCommon", "_Common_SelectButton"));
    if (Family *family = section->family())
        widget->setObjectToSelectFirst(family);
    return widget;
}

BaseObject *BookFamilySectionItemConfigurationSheet::subjectOfCommittedWidget(BaseFloatingWidget *widget)
{
    auto *families = qobject_cast<ObjectSelectionWidget *>(widget);
    const QVariantList selected = families ? families->selectedObjects() : QVariantList();
    // Null stands for a widget of another kind or an empty selection. With more than one entry the
    // last would win.
    return selected.isEmpty() ? nullptr : kvcObjectAs<Family>(selected.last());
}

void BookFamilySectionItemConfigurationSheet::setChangedSubject(BaseObject *subject)
{
    // The cast turns a null or a non-family object into null, which writeChangedSubject() reads as
    // no change.
    m_changedFamily = dynamic_cast<Family *>(subject);
}

#pragma once

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookBaseObjectSectionItemConfigurationSheet.h"

class BookFamilySection;
class Family;

// The family section's sheet: its title, its family and its reports. The reports are written
// through the section itself.
class BookFamilySectionItemConfigurationSheet : public BookBaseObjectSectionItemConfigurationSheet
{
    Q_OBJECT
public:
    // The controller, when given, only tells the outline and the preview of the change.
    explicit BookFamilySectionItemConfigurationSheet(
        BookFamilySection *section, BookController *controller = nullptr);
    // As the book editor makes it by name.
    BookFamilySectionItemConfigurationSheet(BookBaseItem *item, BookController *controller);

    BookFamilySection *familySection() const;
    Family *changedFamily() const { return m_changedFamily; }
    QString titleForHeader() const override;

protected:
    QString subjectLabelKey() const override;
    QString noSubjectKey() const override;
    BaseObject *sectionSubject() const override;
    BaseObject *changedSubject() const override;
    QString subjectDisplayName(const BaseObject *subject) const override;
    QString defaultTitleForSubject(const BaseObject *subject) const override;
    void writeChangedSubject() override;
    void writeReportClasses(const QStringList &classes) override;
    BaseFloatingWidget *makeSubjectSelectionWidget() override;
    BaseObject *subjectOfCommittedWidget(BaseFloatingWidget *widget) override;
    void setChangedSubject(BaseObject *subject) override;

private:
    Family *m_changedFamily = nullptr;
};

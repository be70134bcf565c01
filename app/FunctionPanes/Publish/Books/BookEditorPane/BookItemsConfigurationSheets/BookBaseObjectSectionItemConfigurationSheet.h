#pragma once

#include "KinweaveCore/Books/BookController.h"
#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/MainWindow/BaseSheet.h"

#include <QLineEdit>
#include <QPushButton>

#include <QPointer>

class BaseObject;
class BaseReportGeneratorsTableViewController;
class BookBaseItem;
class BookBaseObjectSection;

// What the person section sheet and the family section sheet share: the section's title, its
// person or family (chosen in a popover), the table of its reports, Cancel and Done. Done is open
// once the section has its subject; it writes the name when it changed, the subject chosen here and
// the ticked reports in their order.
class BookBaseObjectSectionItemConfigurationSheet : public BaseSheet
{
    Q_OBJECT
public:
    BookBaseObjectSectionItemConfigurationSheet(BookBaseObjectSection *section, BookController *controller);

    BookBaseObjectSection *baseObjectSection() const { return m_section; }
    BookController *bookController() const { return m_bookController; }
    BaseReportGeneratorsTableViewController *reportsTableViewController() const
    {
        return m_reportsTableViewController;
    }

    QLineEdit *subjectNameTextField() const { return m_subjectNameTextField; }
    QLineEdit *sectionNameTextField() const { return m_sectionNameTextField; }
    QPushButton *changeSubjectButton() const { return m_changeSubjectButton; }
    QPushButton *doneButton() const { return m_doneButton; }
    AquaSelectionTableView *reportsTableView() const { return m_reportsTableView; }
    // The popover open to choose the subject, if any.
    BaseFloatingWidget *subjectSelectionWidget() const { return m_selectionWidget; }

    QSize minSheetSize() const override { return QSize(520, 440); }
    bool isResizable() const override { return true; }

    void done();
    void updateDoneButton();

    // A title typed or another subject chosen: asked about when the database closes.
    bool hasUnsavedEdits() const override;
    void keepUnsavedEdits() override;
    QString nameForUnsavedEdits() const override;
    // The ticked reports, in table order, into the section.
    void saveReportsConfiguration();

protected:
    QWidget *manuallyCreateContentView() override;
    void sheetWillAppear() override;

    virtual QString subjectLabelKey() const = 0;
    virtual QString noSubjectKey() const = 0;
    // The section's own subject and the one chosen here (none until the user chooses).
    virtual BaseObject *sectionSubject() const = 0;
    virtual BaseObject *changedSubject() const = 0;
    virtual QString subjectDisplayName(const BaseObject *subject) const = 0;
    virtual QString defaultTitleForSubject(const BaseObject *subject) const = 0;
    virtual void writeChangedSubject() = 0;
    virtual void writeReportClasses(const QStringList &classes) = 0;
    // The popover that chooses the subject, committing to subjectWidgetDidCommit.
    virtual BaseFloatingWidget *makeSubjectSelectionWidget() = 0;
    // The subject the committed widget holds (none: nothing changes).
    virtual BaseObject *subjectOfCommittedWidget(BaseFloatingWidget *widget) = 0;
    virtual void setChangedSubject(BaseObject *subject) = 0;

    void changeSubject(QWidget *sender);
    void subjectWidgetDidCommit(BaseFloatingWidget *widget);

private:
    BookBaseObjectSection *m_section = nullptr;
    QPointer<BookController> m_bookController;
    BaseReportGeneratorsTableViewController *m_reportsTableViewController = nullptr;
    QPointer<QLineEdit> m_subjectNameTextField;
    QPointer<QLineEdit> m_sectionNameTextField;
    QPointer<QPushButton> m_changeSubjectButton;
    QPointer<QPushButton> m_doneButton;
    QPointer<AquaSelectionTableView> m_reportsTableView;
    QPointer<BaseFloatingWidget> m_selectionWidget;
};

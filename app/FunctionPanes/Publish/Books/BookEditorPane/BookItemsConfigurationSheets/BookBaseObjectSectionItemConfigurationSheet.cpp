/*
 * Runs the editing of a book section: its title, its subject and its reports, with nothing written
 * to the section before done(). Subclasses supply the subject through virtual methods: how it is
 * read, chosen, held as a pending change and written. manuallyCreateContentView() must have made
 * the controls before sheetWillAppear() fills them from the section. A subject picked in the
 * popover comes back through subjectWidgetDidCommit(), which refreshes the fields and the Done
 * button. done() then writes title, subject and reports together and closes the sheet.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookBaseObjectSectionItemConfigurationSheet.h"

#include "app/Controls/AquaSelectionTableView.h"
#include "app/Controls/BaseFloatingWidget.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BaseReportGeneratorsTableViewController.h"
#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/Books/BookController.h"
#include "KinweaveCore/Model/Entities/BaseObject.h"
#include "KinweaveCore/Model/Entities/Books/BookBaseObjectSection.h"

#include "platform/Localization.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const QString &key)
{
    return L("CoreBooks", key);
}
} // namespace

// Only stores its arguments. The content view needs subjectLabelKey(), which is pure virtual here,
// so it cannot be built from this constructor.
BookBaseObjectSectionItemConfigurationSheet::BookBaseObjectSectionItemConfigurationSheet(
    BookBaseObjectSection *section, BookController *controller)
    : m_section(section)
    , m_bookController(controller)
{
}

QWidget *BookBaseObjectSectionItemConfigurationSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    view->resize(minSheetSize());
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 12, 16, 8);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(text(subjectLabelKey()), view), 0, 0);
    m_subjectNameTextField = new QLineEdit(view);
    m_subjectNameTextField->setObjectName(QStringLiteral("subjectNameTextField"));
    // The field only displays the subject; the button beside it is the way to change it.
    m_subjectNameTextField->setReadOnly(true);
    m_subjectNameTextField->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(m_subjectNameTextField, 0, 1);
    m_changeSubjectButton = new QPushButton(
        text(QStringLiteral("_BookBaseObjectSectionItemConfigurationSheet_ChooseButton")), view);
    m_changeSubjectButton->setObjectName(QStringLiteral("changeSubjectButton"));
    grid->addWidget(m_changeSubjectButton, 0, 2);
    connect(
        m_changeSubjectButton, &QPushButton::clicked, this, [this] { changeSubject(m_changeSubjectButton); });
    grid->addWidget(
        new QLabel(
            text(QStringLiteral("_BookBaseObjectSectionItemConfigurationSheet_SectionNameLabel")), view),
        1, 0);
    m_sectionNameTextField = new QLineEdit(view);
    m_sectionNameTextField->setObjectName(QStringLiteral("sectionNameTextField"));
    grid->addWidget(m_sectionNameTextField, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(
        new QLabel(text(QStringLiteral("_BookBaseObjectSectionItemConfigurationSheet_ReportsLabel")), view));
    // Stays without a model until sheetWillAppear() creates the reports controller.
    m_reportsTableView = new AquaSelectionTableView(view);
    m_reportsTableView->setObjectName(QStringLiteral("reportsTableView"));
    layout->addWidget(m_reportsTableView, 1);

    QPushButton *done = nullptr;
    setBottomBarContentView(SheetControls::cancelAndConfirmBar(
        this, L("CoreCommon", "_Common_Done"), QStringLiteral("doneButton"), view->width(), &done));
    m_doneButton = done;
    connect(m_doneButton, &QPushButton::clicked, this, &BookBaseObjectSectionItemConfigurationSheet::done);
    return view;
}

void BookBaseObjectSectionItemConfigurationSheet::sheetWillAppear()
{
    if (m_section && m_section->isAlive()) {
        m_sectionNameTextField->setPlaceholderText(m_section->defaultTitle());
        // An unnamed section leaves the field blank, so the default title shows as placeholder and
        // is not mistaken for a typed name.
        if (!m_section->name().isEmpty())
            m_sectionNameTextField->setText(m_section->name());
    }
    m_subjectNameTextField->setPlaceholderText(text(noSubjectKey()));
    if (BaseObject *subject = sectionSubject())
        m_subjectNameTextField->setText(subjectDisplayName(subject));
    updateDoneButton();
    // Created once and kept: a new controller would read the section again and lose the ticks and
    // row order set so far.
    if (!m_reportsTableViewController)
        m_reportsTableViewController =
            new BaseReportGeneratorsTableViewController(m_reportsTableView, m_section, this);
}

void BookBaseObjectSectionItemConfigurationSheet::updateDoneButton()
{
    // Either subject will do: a new section needs one chosen here, an existing one can keep its
    // own. done() tests the same condition, so the two must change together.
    if (m_doneButton)
        m_doneButton->setEnabled(changedSubject() || sectionSubject());
}

void BookBaseObjectSectionItemConfigurationSheet::changeSubject(QWidget *sender)
{
    if (!m_section || !m_section->isAlive() || !m_section->managedObjectContext())
        return;
    // Closes a popover that is already open before the next one is made, so repeated clicks do not
    // stack them.
    BaseFloatingWidget::closeCurrentTopmostWidget();
    BaseFloatingWidget *widget = makeSubjectSelectionWidget();
    if (!widget)
        return;
    // Set before the popover is shown, so that a commit already has its receiver.
    widget->setCommitTargetAndAction(
        this, &BookBaseObjectSectionItemConfigurationSheet::subjectWidgetDidCommit);
    m_selectionWidget = widget;
    // Without a sender the popover attaches to the change button.
    widget->showAttachedToView(
        sender ? sender : m_changeSubjectButton.data(), QSizeF(), BaseFloatingWidget::MinYEdge);
}

// Holds the choice as pending and shows it. A committed widget without a live subject leaves
// everything as it was. Only the placeholder of the title field follows the new subject; a title
// already typed stays.
void BookBaseObjectSectionItemConfigurationSheet::subjectWidgetDidCommit(BaseFloatingWidget *widget)
{
    BaseObject *subject = subjectOfCommittedWidget(widget);
    if (!subject || !subject->isAlive())
        return;
    setChangedSubject(subject);
    m_subjectNameTextField->setText(subjectDisplayName(subject));
    m_sectionNameTextField->setPlaceholderText(defaultTitleForSubject(subject));
    // Comes after setChangedSubject(), because the button's state is worked out from
    // changedSubject().
    updateDoneButton();
}

void BookBaseObjectSectionItemConfigurationSheet::saveReportsConfiguration()
{
    // If the sheet has never appeared there is no controller, and the section's reports are left
    // alone instead of being overwritten with an empty list.
    if (m_reportsTableViewController)
        writeReportClasses(m_reportsTableViewController->activeReportGeneratorClasses());
}

// Compares the title field with the stored name and looks for a pending subject; ticks and row
// order are not part of the test. A closed sheet or a dead section has nothing to keep.
bool BookBaseObjectSectionItemConfigurationSheet::hasUnsavedEdits() const
{
    if (!isOpen() || !m_section || !m_section->isAlive())
        return false;
    return changedSubject()
        || (m_sectionNameTextField && m_sectionNameTextField->text() != m_section->name());
}

void BookBaseObjectSectionItemConfigurationSheet::keepUnsavedEdits()
{
    // Without a subject Done cannot write the section: nothing is kept, the sheet goes.
    done();
    close(this);
}

// Gives the stored name or the default title, not the text being typed, so the section is called
// what it was before the edit.
QString BookBaseObjectSectionItemConfigurationSheet::nameForUnsavedEdits() const
{
    if (!m_section || !m_section->isAlive())
        return BaseSheet::nameForUnsavedEdits();
    return m_section->name().isEmpty() ? m_section->defaultTitle() : m_section->name();
}

// Returns without writing or closing when the section is dead or there is no subject, since it can
// also be called without the button.
void BookBaseObjectSectionItemConfigurationSheet::done()
{
    if (!m_section || !m_section->isAlive() || !(changedSubject() || sectionSubject()))
        return;
    const QString name = m_sectionNameTextField->text();
    const QVariant stored = m_section->valueForKey(QStringLiteral("name"));
    // The raw value tells a name never stored from an empty one. Stored "Smith" with "Smith" in
    // the field writes nothing; no stored value with a blank field still writes the blank name.
    const bool rename = !stored.isValid() || stored.isNull() || stored.toString() != name;
    // Captures local variables by reference, so it has to run before done() returns and must not
    // be kept for later.
    const auto write = [&] {
        if (rename)
            m_section->setName(name);
        if (changedSubject())
            writeChangedSubject();
        saveReportsConfiguration();
    };
    // One change for the outline and the preview, one step to undo.
    if (m_bookController)
        m_bookController->updateItemFromConfigurationSheet(m_section, write);
    else
        write();
    close(this);
}

/*
 * Lets the user pick a direction and a number of generations and runs one recursive download job
 * for them. beginDownload() asks first when local relatives are not linked, and beginDownloadNow()
 * opens the undo group, builds the job and queues it with the coordinator. The job reports back to
 * recursiveDownloadJobDidComplete() or recursiveDownloadJobDidFail(), which both drop the job,
 * switch the controls back and end the undo group. m_job and m_didBeginUndoGroup record what is
 * still open, so stopJob() and closeUndoGroup() can be called again on closing and in the
 * destructor without effect.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchAutoDownloadPersonsSheet.h"

#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchStartPane.h"
#include "app/FunctionPanes/Edit/PersonContext/PersonContextWidget.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchLocalPersons.h"
#include "KinweaveCore/FamilySearch/FamilySearchRecursiveCreateLocalPersonsJob.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/UndoManager.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

// The types after QObject are those of the constructor's parameters, in the same order.
KW_REGISTER_CLASS(FamilySearchAutoDownloadPersonsSheet, QObject, Person *, QString, FamilySearchCoordinator *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

QString commonText(const char *key)
{
    return L("CoreCommon", key);
}

// Start value and upper end of the generations slider. The first also stands in where the slider
// no longer exists.
constexpr int defaultGenerations = 3;
constexpr int mostGenerations = 10;

} // namespace

// A given ID wins; the person's own one is taken only when it is empty. Without a person the
// context stays null, and person() then returns null as well.
FamilySearchAutoDownloadPersonsSheet::FamilySearchAutoDownloadPersonsSheet(
    Person *person, const QString &familySearchID, FamilySearchCoordinator *coordinator)
    : m_coordinator(coordinator)
    , m_context(person ? person->managedObjectContext() : nullptr)
    , m_person(person)
    , m_familySearchID(familySearchID.isEmpty() && person ? person->familySearchID() : familySearchID)
{
    setObjectName(QStringLiteral("FamilySearchAutoDownloadPersonsSheet"));
    init();
}

// After a regular close both calls find nothing to do. They matter when the sheet is destroyed
// without one, so that the undo group is not left open.
FamilySearchAutoDownloadPersonsSheet::~FamilySearchAutoDownloadPersonsSheet()
{
    stopJob();
    closeUndoGroup();
}

void FamilySearchAutoDownloadPersonsSheet::openAsSheetModalForWindow(QWidget *window)
{
    BaseFamilySearchSheet::openAsSheetModalForWindow(window);
    release();
}

// m_person is a plain pointer, so the context is tested first: once that is destroyed its QPointer
// is null and the person is not touched. A person no longer alive also counts as none.
Person *FamilySearchAutoDownloadPersonsSheet::person() const
{
    return m_context && m_person && m_person->isAlive() ? m_person : nullptr;
}

QString FamilySearchAutoDownloadPersonsSheet::titleForHeader() const
{
    return text("_FamilySearchAutoDownloadPersonsSheet_Title");
}

QWidget *FamilySearchAutoDownloadPersonsSheet::manuallyCreateContentView()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchAutoDownloadPersonsSheetContent"));
    content->resize(520, 200);
    auto *layout = new QVBoxLayout(content);

    const Person *root = person();
    QString rootName = root ? root->fullNameWithAllConfiguredAdditionalNames() : QString();
    // Opened with the user's own ID (the dashboard), the name is the one the service gave at the login.
    const PersonFamilySearchEntry *own = m_coordinator ? m_coordinator->currentPerson() : nullptr;
    // The IDs must match, or somebody else's tree would be shown under the name of the logged-in
    // user.
    if (rootName.isEmpty() && own && own->familySearchID == m_familySearchID)
        rootName = own->displayFullName();
    // With a name the label reads as the name followed by the ID in brackets, without one it shows
    // the ID alone.
    m_rootLabel = new QLabel(
        text("_FamilySearchAutoDownloadPersonsSheet_RootPerson")
            .arg(rootName.isEmpty() ? m_familySearchID
                                    : rootName + QStringLiteral(" (") + m_familySearchID + QLatin1Char(')')),
        content);
    m_rootLabel->setObjectName(QStringLiteral("rootPersonLabel"));
    m_rootLabel->setWordWrap(true);
    layout->addWidget(m_rootLabel);

    auto *form = new QFormLayout;
    m_modePopUpButton = new QComboBox(content);
    m_modePopUpButton->setObjectName(QStringLiteral("modePopUpButton"));
    using Job = FamilySearchRecursiveCreateLocalPersonsJob;
    // Each item carries the job's mode as its data, which beginDownloadNow() reads back, so the
    // order of the items does not matter to the job.
    m_modePopUpButton->addItem(
        text("_FamilySearchAutoDownloadPersonsSheet_ModeAncestors"), int(Job::Ancestors));
    m_modePopUpButton->addItem(
        text("_FamilySearchAutoDownloadPersonsSheet_ModeDescendants"), int(Job::Descendants));
    m_modePopUpButton->addItem(
        text("_FamilySearchAutoDownloadPersonsSheet_ModeBoth"), int(Job::AncestorsAndDescendants));
    form->addRow(text("_FamilySearchAutoDownloadPersonsSheet_Mode"), m_modePopUpButton);

    auto *generationsRow = new QHBoxLayout;
    m_generationsSlider = new QSlider(Qt::Horizontal, content);
    m_generationsSlider->setObjectName(QStringLiteral("generationsSlider"));
    m_generationsSlider->setRange(1, mostGenerations);
    m_generationsSlider->setValue(defaultGenerations);
    m_generationsSlider->setTickPosition(QSlider::TicksBelow);
    m_generationsLabel = new QLabel(content);
    m_generationsLabel->setObjectName(QStringLiteral("generationsLabel"));
    m_generationsLabel->setMinimumWidth(24);
    generationsRow->addWidget(m_generationsSlider, 1);
    generationsRow->addWidget(m_generationsLabel);
    form->addRow(text("_FamilySearchAutoDownloadPersonsSheet_Generations"), generationsRow);
    layout->addLayout(form);

    auto *progressRow = new QHBoxLayout;
    m_progressIndicator = new QProgressBar(content);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // Busy: how many persons the tree holds is unknown until they are read.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setMaximumWidth(120);
    m_progressIndicator->hide();
    m_personsDownloadedLabel = new QLabel(content);
    m_personsDownloadedLabel->setObjectName(QStringLiteral("personsDownloadedLabel"));
    progressRow->addWidget(m_progressIndicator);
    progressRow->addWidget(m_personsDownloadedLabel, 1);
    layout->addLayout(progressRow);

    m_errorLabel = new QLabel(content);
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    const auto button = [content, buttons](const char *name, const QString &title) {
        auto *made = new QPushButton(title, content);
        made->setObjectName(QLatin1String(name));
        // In a QDialog push buttons are auto-default, and one that has the focus would then take
        // the Enter key from the begin button, which is made the default below.
        made->setAutoDefault(false);
        buttons->addWidget(made);
        return made;
    };
    m_previewButton = button("previewButton", text("_FamilySearchAutoDownloadPersonsSheet_PreviewButton"));
    buttons->addStretch(1);
    m_closeButton = button("closeButton", commonText("_Common_CloseButton"));
    m_beginDownloadButton =
        button("beginDownloadButton", text("_FamilySearchAutoDownloadPersonsSheet_BeginButton"));
    m_beginDownloadButton->setDefault(true);
    layout->addLayout(buttons);

    connect(m_generationsSlider, &QSlider::valueChanged, this, [this] { updateGenerationsLabel(); });
    connect(m_beginDownloadButton, &QPushButton::clicked, this, [this] { beginDownload(); });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { showPersonContext(m_previewButton); });
    connect(m_closeButton, &QPushButton::clicked, this, [this] { close(this); });
    // setValue() ran before the slider was connected, so the label gets its first number, 3, from
    // this call.
    updateGenerationsLabel();
    // With an empty ID beginDownloadNow() would return without doing anything, so the button is
    // off from the start.
    m_beginDownloadButton->setEnabled(!m_familySearchID.isEmpty());
    return content;
}

void FamilySearchAutoDownloadPersonsSheet::updateGenerationsLabel()
{
    if (m_generationsLabel && m_generationsSlider)
        m_generationsLabel->setText(QString::number(m_generationsSlider->value()));
}

void FamilySearchAutoDownloadPersonsSheet::sheetDidAppear()
{
    BaseFamilySearchSheet::sheetDidAppear();
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchAutoDownloadPersonsSheet"));
}

void FamilySearchAutoDownloadPersonsSheet::sheetWillClose()
{
    // Closing midway (the button, a logout) keeps what was made, as one undo step.
    stopJob();
    closeUndoGroup();
    BaseFamilySearchSheet::sheetWillClose();
}

// Does nothing while a job exists. Otherwise it either starts at once or puts up a question;
// open() does not wait, so the answer arrives later through buttonClicked, and only the OK button
// goes on to beginDownloadNow().
void FamilySearchAutoDownloadPersonsSheet::beginDownload()
{
    if (m_job)
        return;
    Person *root = person();
    // Only a local family can hold persons the download would not recognise.
    if (!root || FamilySearchLocalPersons::allPersonsInTreeConnectedToFamilySearch(root)) {
        beginDownloadNow();
        return;
    }
    auto *alert = new QMessageBox(QMessageBox::Warning, text("_FamilySearchAutoDownloadPersonsSheet_Title"),
        text("_FamilySearchAutoDownloadPersonsSheet_NotAllPersonsConnectedToFamilySearchMessage"),
        QMessageBox::NoButton, sheet());
    alert->setObjectName(QStringLiteral("FamilySearchAutoDownloadNotAllConnectedQuestion"));
    alert->setInformativeText(
        text("_FamilySearchAutoDownloadPersonsSheet_NotAllPersonsConnectedToFamilySearchInformative"));
    QPushButton *ok = alert->addButton(commonText("_Common_OKButton"), QMessageBox::AcceptRole);
    alert->addButton(commonText("_Common_CancelButton"), QMessageBox::RejectRole);
    alert->setDefaultButton(ok);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    connect(alert, &QMessageBox::buttonClicked, this, [this, ok](QAbstractButton *clicked) {
        if (clicked == ok)
            beginDownloadNow();
    });
    alert->open();
}

// Tests the job, the context and the ID itself, because it is also reached later from the
// question's OK button and can be called directly.
void FamilySearchAutoDownloadPersonsSheet::beginDownloadNow()
{
    // The coordinator's context is used and not m_context, which is null when the sheet was opened
    // with an ID alone.
    ManagedObjectContext *context = m_coordinator ? m_coordinator->managedObjectContext() : nullptr;
    if (m_job || !context || m_familySearchID.isEmpty())
        return;
    // The group is opened before the job is made, so that the job's changes fall inside it.
    // Without an undo manager the flag stays false and closeUndoGroup() has nothing to end. A
    // failed download clears the flag again, so the next try becomes an undo step of its own.
    if (!m_didBeginUndoGroup && context->undoManager()) {
        context->undoManager()->beginUndoGrouping();
        m_didBeginUndoGroup = true;
    }
    auto *job = new FamilySearchRecursiveCreateLocalPersonsJob(nullptr);
    job->setParent(this);
    job->setManagedObjectContext(context);
    job->setFamilySearchIDOfRootPerson(m_familySearchID);
    job->setMode(m_modePopUpButton ? m_modePopUpButton->currentData().toInt() : 0);
    job->setGenerationsToTraverse(m_generationsSlider ? m_generationsSlider->value() : defaultGenerations);
    job->setDidCompleteSelector([this](FamilySearchJob *) { recursiveDownloadJobDidComplete(); });
    job->setDidFailSelector(
        [this](FamilySearchJob *, const Message &error) { recursiveDownloadJobDidFail(error); });
    connect(
        job, &FamilySearchRecursiveCreateLocalPersonsJob::personsDownloadedChanged, this, [this](int count) {
            if (m_personsDownloadedLabel)
                m_personsDownloadedLabel->setText(
                    text("_FamilySearchAutoDownloadPersonsSheet_PersonsDownloaded").arg(count));
        });
    // Set before the job is queued, so that stopJob() finds it should a callback come while the
    // coordinator is still adding it.
    m_job = job;
    if (m_errorLabel)
        m_errorLabel->hide();
    setDownloading(true);
    m_coordinator->addJobToQueAndStartWhenReady(job);
}

// The Close button is left out on purpose of use: it stays on during a download, as closing the
// sheet is how the user stops one.
void FamilySearchAutoDownloadPersonsSheet::setDownloading(bool downloading)
{
    if (m_beginDownloadButton)
        m_beginDownloadButton->setEnabled(!downloading);
    if (m_progressIndicator)
        m_progressIndicator->setVisible(downloading);
    if (m_previewButton)
        m_previewButton->setVisible(!downloading);
    if (m_modePopUpButton)
        m_modePopUpButton->setEnabled(!downloading);
    if (m_generationsSlider)
        m_generationsSlider->setEnabled(!downloading);
}

void FamilySearchAutoDownloadPersonsSheet::stopJob()
{
    if (!m_job)
        return;
    // Cuts the personsDownloadedChanged connection, so a late count no longer reaches the label.
    m_job->disconnect(this);
    // A finished job is only let go: cancelling it would drop the report that is running now. A
    // running one is cancelled and leaves the queue, so nothing more is asked of the service.
    if (!m_job->isFinished())
        m_job->cancel();
    // The job's own completion or failure callback may be what is running here, so the job must
    // not be deleted on the spot; deleteLater() waits for the event loop.
    m_job->deleteLater();
    m_job = nullptr;
}

void FamilySearchAutoDownloadPersonsSheet::closeUndoGroup()
{
    if (!m_didBeginUndoGroup)
        return;
    // Cleared before the group is ended, so a later call from sheetWillClose() or the destructor
    // cannot end it a second time.
    m_didBeginUndoGroup = false;
    ManagedObjectContext *context = m_coordinator ? m_coordinator->managedObjectContext() : nullptr;
    if (!context || !context->undoManager())
        return;
    // What the download changed is recorded before the group ends, so that it is inside it.
    context->processPendingChanges();
    context->undoManager()->endUndoGrouping();
}

// The undo group is ended before the notification is posted, so the download is already one
// finished step for whoever receives it. Closing comes last, as the sheet itself is the object
// that is posted.
void FamilySearchAutoDownloadPersonsSheet::recursiveDownloadJobDidComplete()
{
    stopJob();
    setDownloading(false);
    closeUndoGroup();
    NotificationCenter::defaultCenter()->post(
        QLatin1String(FamilySearchPaneKeys::AutoDownloadCompleteNotificationName),
        static_cast<QObject *>(this));
    close(this);
}

void FamilySearchAutoDownloadPersonsSheet::recursiveDownloadJobDidFail(const Message &error)
{
    // The error sheet gets the job first, because stopJob() clears m_job and schedules the job for
    // deletion. This sheet stays open with its controls on again, and the message stays in the
    // label until the next try hides it.
    FamilySearchJob *job = m_job;
    if (m_coordinator)
        m_coordinator->presentErrorSheetForError(error, job, sheet());
    stopJob();
    setDownloading(false);
    closeUndoGroup();
    if (m_errorLabel) {
        m_errorLabel->setText(error.text());
        m_errorLabel->show();
    }
}

// Shows the root person in a popover attached to the sender, with as many generations as the
// slider is set to. A sheet opened with an ID alone first looks for a local person with that ID in
// the database.
void FamilySearchAutoDownloadPersonsSheet::showPersonContext(QWidget *sender)
{
    BaseFloatingWidget::closeCurrentTopmostWidget();
    Person *root = person();
    if (!root && m_coordinator && m_coordinator->managedObjectContext())
        root = m_coordinator->managedObjectContext()->personForFamilySearchID(m_familySearchID);
    // Without a local person the popover shows the service's person.
    PersonContextWidget *widget = root
        ? new PersonContextWidget(root, m_coordinator)
        : PersonContextWidget::withFamilySearchID(m_familySearchID, m_coordinator);
    widget->setGenerationsInInteractiveTreeView(
        m_generationsSlider ? m_generationsSlider->value() : defaultGenerations);
    widget->showAttachedToView(sender, QSizeF(), BaseFloatingWidget::MinYEdge);
}

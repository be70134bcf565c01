/*
 * Shows one FamilySearch person's name, ID, birth and death in a floating widget, above a
 * read-only interactive tree. The constructor builds the labels and then calls nibDidLoad itself,
 * which queues a read job and embeds the tree; the tree gets its root person only when the widget
 * opens. The job reports through the two delegate methods, which ignore any job other than the one
 * in m_readJob. Both outcomes release the job, and a failure also presents the error and closes
 * the widget.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPersonDetailsWidget.h"

#include "app/Controls/InteractiveTree/InteractiveTreeView.h"
#include "app/Controls/InteractiveTree/InteractiveTreeView3DViewer.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonsReadJob.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QFormLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

// The argument types listed here have to match those a caller passes to ClassRegistry::create, and
// the constructor's.
KW_REGISTER_CLASS(FamilySearchPersonDetailsWidget, BaseFloatingWidget, QString, FamilySearchCoordinator *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

} // namespace

FamilySearchPersonDetailsWidget::FamilySearchPersonDetailsWidget(
    const QString &familySearchID, FamilySearchCoordinator *coordinator)
    : BaseFloatingWidget(nullptr)
    , m_familySearchID(familySearchID)
    , m_coordinator(coordinator)
{
    setObjectName(QStringLiteral("FamilySearchPersonDetailsWidget"));
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchPersonDetailsWidget"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("FamilySearchPersonDetailsWidgetContentView"));
    content->resize(560, 420);
    auto *layout = new QVBoxLayout(content);
    auto *form = new QFormLayout;
    const auto label = [content](const char *name) {
        auto *field = new QLabel(content);
        field->setObjectName(QLatin1String(name));
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return field;
    };
    m_nameTextField = label("nameTextField");
    QFont bold = m_nameTextField->font();
    bold.setBold(true);
    m_nameTextField->setFont(bold);
    m_idTextField = label("familySearchIDTextField");
    m_idTextField->setText(familySearchID);
    m_birthTextField = label("birthTextField");
    m_deathTextField = label("deathTextField");
    form->addRow(text("_FamilySearchPersonDetailsWidget_Name"), m_nameTextField);
    form->addRow(text("_FamilySearchPersonDetailsWidget_FamilySearchID"), m_idTextField);
    form->addRow(text("_FamilySearchPersonDetailsWidget_Birth"), m_birthTextField);
    form->addRow(text("_FamilySearchPersonDetailsWidget_Death"), m_deathTextField);
    layout->addLayout(form);
    m_interactiveTreeViewContainerView = new QWidget(content);
    m_interactiveTreeViewContainerView->setObjectName(QStringLiteral("interactiveTreeViewContainerView"));
    m_interactiveTreeViewContainerView->setMinimumHeight(280);
    layout->addWidget(m_interactiveTreeViewContainerView, 1);
    setContentView(content);
    // The content is built in code, so the constructor makes this call itself, once the labels and
    // the tree's container exist.
    nibDidLoad();
}

FamilySearchPersonDetailsWidget::~FamilySearchPersonDetailsWidget()
{
    // The tree was handed this widget and is destroyed only later, with the other child widgets,
    // so it is torn down while this object is still whole.
    if (m_interactiveTreeView)
        m_interactiveTreeView->teardown();
    releaseJob();
}

void FamilySearchPersonDetailsWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    // Without a coordinator nothing is read and only the ID label has text. The check on m_readJob
    // keeps a repeated call from queueing a second read while one is pending.
    if (m_coordinator && !m_readJob) {
        auto *job = new FamilySearchPersonsReadJob(this);
        job->setParent(this);
        job->setPersonIDs({m_familySearchID});
        // Stored before the job is queued, because the delegate methods drop reports from a job
        // that is not in m_readJob.
        m_readJob = job;
        m_coordinator->addJobToQueAndStartWhenReady(job);
    }
    if (!m_interactiveTreeView && m_interactiveTreeViewContainerView) {
        QWidget *container = m_interactiveTreeViewContainerView;
        // The container's size is only a starting value; the margin-free layout added below
        // resizes the tree with it.
        m_interactiveTreeView = new InteractiveTreeView(QRect(QPoint(), container->size()),
            m_coordinator ? m_coordinator->managedObjectContext() : nullptr, m_coordinator, QString(),
            QString(), this, container);
        auto *layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_interactiveTreeView);
        if (InteractiveTreeView3DViewer *viewer = m_interactiveTreeView->viewer()) {
            viewer->setCameraMode(1);
            viewer->setDisplayBirthDate(true);
        }
        m_interactiveTreeView->setIsInReadOnlyMode(true);
    }
}

void FamilySearchPersonDetailsWidget::widgetDidOpen()
{
    BaseFloatingWidget::widgetDidOpen();
    if (m_interactiveTreeView)
        m_interactiveTreeView->setRootObject(m_familySearchID);
}

void FamilySearchPersonDetailsWidget::releaseJob()
{
    // Runs inside the job's own callbacks too, so the job is deleted later and not while it is
    // still on the call stack. Clearing m_readJob makes a late report from it fail the identity
    // check.
    if (FamilySearchPersonsReadJob *job = m_readJob) {
        job->cancel();
        job->deleteLater();
    }
    m_readJob = nullptr;
}

void FamilySearchPersonDetailsWidget::familySearchJobCompleted(FamilySearchJob *job)
{
    if (job != m_readJob)
        return;
    // Without an entry for this ID the labels stay as they are.
    if (const PersonFamilySearchEntry *entry = m_readJob->personEntryForPersonID(m_familySearchID)) {
        m_nameTextField->setText(entry->displayFullName());
        const QString birth = entry->displayBirthDate(), place = entry->displayBirthPlace();
        // A birth of "1900" with the place "Boston" reads "1900, Boston"; with an empty place it
        // reads "1900".
        m_birthTextField->setText(place.isEmpty() ? birth : birth + QStringLiteral(", ") + place);
        m_deathTextField->setText(entry->displayDeathDate());
    }
    releaseJob();
}

void FamilySearchPersonDetailsWidget::familySearchJobFailed(FamilySearchJob *job, const Message &error)
{
    if (job != m_readJob)
        return;
    m_nameTextField->clear();
    // The error sheet is given the job, so this has to come before releaseJob.
    if (m_coordinator)
        m_coordinator->presentErrorSheetForError(error, job, nullptr);
    releaseJob();
    // After this report has returned: closing lets the widget go.
    QTimer::singleShot(0, this, [this] { close(); });
}

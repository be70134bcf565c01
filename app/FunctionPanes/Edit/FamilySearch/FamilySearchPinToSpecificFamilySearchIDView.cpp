/*
 * Pins a local person to a FamilySearch identifier typed by the user. A lookup first tidies and
 * checks the text on this side, then looks for a local person who already has the identifier, and
 * only then hands a job to the coordinator. The job answers through one of two callbacks, which
 * set the message and share one clean-up step. The current job is the shared state: a lookup
 * replaces it, the clean-up lets go of it and the destructor cancels it.
 */
#include "app/FunctionPanes/Edit/FamilySearch/FamilySearchPinToSpecificFamilySearchIDView.h"

#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"
#include "KinweaveCore/FamilySearch/FamilySearchPersonJobs.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Stats/BrelinStats.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

KW_REGISTER_CLASS(FamilySearchPinToSpecificFamilySearchIDViewWidget, BaseFloatingWidget,
    FamilySearchCoordinator *, Person *)

namespace {

QString text(const char *key)
{
    return L("FamilySearch", key);
}

} // namespace

FamilySearchPinToSpecificFamilySearchIDView::FamilySearchPinToSpecificFamilySearchIDView(
    const QRect &frame, FamilySearchCoordinator *coordinator, Person *localPerson, QWidget *parent)
    : QWidget(parent)
    , m_coordinator(coordinator)
    , m_localPerson(localPerson)
    , m_context(localPerson ? localPerson->managedObjectContext() : nullptr)
{
    setObjectName(QStringLiteral("FamilySearchPinToSpecificFamilySearchIDView"));
    setGeometry(frame);
    // In the popover's frame of 300 by 250 the message takes y 0 to 154, the identifier row 162 to
    // 186 and the button row 226 to 250.
    const int w = frame.width(), h = frame.height();
    // Laid out from the bottom up: the button row, the identifier, the message above.
    m_messageTextField =
        new QLabel(text("_FamilySearchPinToSpecificFamilySearchIDView_EnterFamilySearchID"), this);
    m_messageTextField->setObjectName(QStringLiteral("messageTextField"));
    m_messageTextField->setWordWrap(true);
    m_messageTextField->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_messageTextField->setGeometry(0, 0, w, h - 96);
    m_familySearchIDLabel =
        new QLabel(text("_FamilySearchPinToSpecificFamilySearchIDView_FamilySearchIDLabel"), this);
    m_familySearchIDLabel->setObjectName(QStringLiteral("familySearchIDLabel"));
    m_familySearchIDLabel->setGeometry(0, h - 64 - 24, w / 2, 24);
    m_familySearchIDTextField = new QLineEdit(this);
    m_familySearchIDTextField->setObjectName(QStringLiteral("familySearchIDTextField"));
    m_familySearchIDTextField->setGeometry(w / 2, h - 64 - 24, w / 2, 24);
    m_lookupButton = new QPushButton(text("_FamilySearchPinToSpecificFamilySearchIDView_PinButton"), this);
    m_lookupButton->setObjectName(QStringLiteral("lookupButton"));
    m_lookupButton->setGeometry(w - 150, h - 24, 150, 24);
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // Equal minimum and maximum make a QProgressBar show a busy animation, as the job gives no
    // percentage here.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setGeometry(0, h - 24, 96, 24);
    m_progressIndicator->hide();
    connect(
        m_lookupButton, &QPushButton::clicked, this, &FamilySearchPinToSpecificFamilySearchIDView::lookup);
    // Return still reaches lookup() while a job runs and the button is off, so lookup() itself
    // must deal with a job already under way.
    connect(m_familySearchIDTextField, &QLineEdit::returnPressed, this,
        &FamilySearchPinToSpecificFamilySearchIDView::lookup);
}

// The callbacks of a running job capture this view, so the job is cancelled before the view goes.
FamilySearchPinToSpecificFamilySearchIDView::~FamilySearchPinToSpecificFamilySearchIDView()
{
    if (FamilySearchJob *job = m_pinPersonJob) {
        job->cancel();
        job->deleteLater();
    }
}

// The cast holds because lookup() is the one place that stores a job, and it stores a
// FamilySearchPinPersonJob. Another kind of job in this member would break it.
FamilySearchPinPersonJob *FamilySearchPinToSpecificFamilySearchIDView::pinPersonJob() const
{
    return static_cast<FamilySearchPinPersonJob *>(m_pinPersonJob.data());
}

// The order of the tests matters: m_localPerson is a plain pointer, so it is followed only while
// the guarded context still exists. Callers get null for a deleted person.
Person *FamilySearchPinToSpecificFamilySearchIDView::localPerson() const
{
    return m_context && m_localPerson && m_localPerson->isAlive() ? m_localPerson : nullptr;
}

// Each refusal returns before the progress bar is shown and the button turned off, so the form
// stays ready for another try. Typing " abcd-12 " is checked as "ABCD-12".
void FamilySearchPinToSpecificFamilySearchIDView::lookup()
{
    // Identifiers are upper case on the service; what is pasted often has blanks around it.
    const QString id = m_familySearchIDTextField->text().trimmed().toUpper();
    if (id.isEmpty()) {
        m_messageTextField->setText(
            text("_FamilySearchPinToSpecificFamilySearchIDView_NoFamilySearchIDEntered"));
        return;
    }
    Person *person = localPerson();
    if (!person || !m_coordinator)
        return;
    // No person of the service has another form; such a text never reaches an address.
    if (!FamilySearchCoordinator::isFamilySearchPersonID(id)) {
        m_messageTextField->setText(
            text("_FamilySearchPinToSpecificFamilySearchIDView_FamilySearchIDNotFound"));
        return;
    }
    // A holder equal to this person means the link is already there; another holder is named in
    // the message. Without a context this check is passed over and the job goes ahead.
    ManagedObjectContext *context = m_coordinator->context();
    if (Person *holder = context ? context->personForFamilySearchID(id) : nullptr) {
        m_messageTextField->setText(holder == person
                ? text("_FamilySearchPinToSpecificFamilySearchIDView_AlreadyPinned")
                : text("_FamilySearchPinToSpecificFamilySearchIDView_UsedByPerson").arg(holder->fullName()));
        return;
    }
    m_progressIndicator->show();
    m_lookupButton->setEnabled(false);
    // The old job is only scheduled for deletion, and the member then moves on to the new one, so
    // later clean-up acts on the newest job.
    if (FamilySearchJob *previous = m_pinPersonJob) {
        previous->cancel();
        previous->deleteLater();
    }
    auto *job = new FamilySearchPinPersonJob(this);
    job->setParent(this);
    job->setLocalPerson(person);
    job->setFamilySearchID(id);
    job->setDidCompleteSelector([this](FamilySearchJob *done) { pinJobDidComplete(done); });
    job->setDidFailSelector(
        [this](FamilySearchJob *failed, const Message &error) { pinJobDidFail(failed, error); });
    // Stored before the job is queued, so that even an answer given during the call below would
    // find the job to clean up.
    m_pinPersonJob = job;
    m_coordinator->addJobToQueAndStartWhenReady(job);
}

// Runs within a callback given to the job, hence deleteLater() and not delete, which could destroy
// the job while its code is still running. The button is left alone, since success and failure
// want different states.
void FamilySearchPinToSpecificFamilySearchIDView::stopProgress()
{
    m_progressIndicator->hide();
    if (m_pinPersonJob) {
        m_pinPersonJob->deleteLater();
        m_pinPersonJob = nullptr;
    }
}

void FamilySearchPinToSpecificFamilySearchIDView::pinJobDidComplete(FamilySearchJob *)
{
    m_messageTextField->setText(text("_FamilySearchPinToSpecificFamilySearchIDView_DidAssignFamilySearchID"));
    stopProgress();
    // Linked: a second link would replace the first, so the button stays off.
    m_lookupButton->setEnabled(false);
}

void FamilySearchPinToSpecificFamilySearchIDView::pinJobDidFail(FamilySearchJob *, const Message &)
{
    m_messageTextField->setText(text("_FamilySearchPinToSpecificFamilySearchIDView_FamilySearchIDNotFound"));
    stopProgress();
    // lookup() turned the button off; a failed try turns it on again so the identifier can be
    // corrected.
    m_lookupButton->setEnabled(true);
}

// The view is made without a parent and handed over as the content. The guarded pointer to it
// turns null by itself if the view is destroyed first.
FamilySearchPinToSpecificFamilySearchIDViewWidget::FamilySearchPinToSpecificFamilySearchIDViewWidget(
    FamilySearchCoordinator *coordinator, Person *localPerson, QObject *parent)
    : BaseFloatingWidget(parent)
{
    setObjectName(QStringLiteral("FamilySearchPinToSpecificFamilySearchIDViewWidget"));
    m_pinToIDView =
        new FamilySearchPinToSpecificFamilySearchIDView(QRect(0, 0, 300, 250), coordinator, localPerson);
    setContentView(m_pinToIDView);
    BrelinStats::sharedStats()->incrementCounterForStatsKey(
        QStringLiteral("FamilySearchPinToSpecificFamilySearchIDViewWidget"));
}

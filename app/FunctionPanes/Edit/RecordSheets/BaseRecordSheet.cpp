/*
 * Runs the common part of a recording sheet and leaves the choice of device to prepareCapture().
 * Opening remembers the container, checks that it is alive, creates a capture backend and has it
 * prepared, then shows the sheet; if preparation fails, an alert appears instead. Each path ends
 * with one release(), after which no member may be touched. Closing stops the timer and then the
 * capture session.
 */
#include "app/FunctionPanes/Edit/RecordSheets/BaseRecordSheet.h"

#include "app/Controls/ChoiceQuestion.h"

#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/DatabasesManager.h"

#include "platform/Localization.h"
#include "platform/Media/CaptureBackend.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>

BaseRecordSheet::BaseRecordSheet(QObject *parent)
    : BaseSheet(parent)
{
}

BaseRecordSheet::~BaseRecordSheet() = default;

QString BaseRecordSheet::text(const char *key)
{
    return L("RecordSheets", key);
}

BaseRecordSheet::Registration::Registration(
    const char *className, AddMediaSourceSheets::AvailabilityCheck check)
{
    AddMediaSourceSheets::registerAvailabilityCheck(QString::fromLatin1(className), check);
}

// Creates a backend just for this question and destroys it on return. Having no backend counts as
// having no camera.
bool BaseRecordSheet::hasDefaultCamera()
{
    const std::unique_ptr<CaptureBackend> backend = CaptureBackend::create();
    return backend && backend->hasDefaultVideoDevice();
}

bool BaseRecordSheet::hasDefaultMicrophone()
{
    const std::unique_ptr<CaptureBackend> backend = CaptureBackend::create();
    return backend && backend->hasDefaultAudioDevice();
}

void BaseRecordSheet::openSheetWithSheetWindow(QWidget *window, MediaContainer *container)
{
    m_container = container;
    m_contextGuard = container ? container->managedObjectContext() : nullptr;
    m_openedOnWindow = window ? window->window() : nullptr;
    if (!containerIsAlive() || !sheet()) {
        release();
        return;
    }
    m_backend = CaptureBackend::create();
    if (!m_backend || !prepareCapture(m_backend.get())) {
        tellOnWindow(text(noDeviceMessageKey()), text(noDeviceInformativeKey()), "RecordSheetNoDeviceAlert");
        // Never shown: nothing holds the sheet.
        release();
        return;
    }
    openAsSheetModalForWindow(window);
    release();
}

bool BaseRecordSheet::containerIsAlive() const
{
    // The order matters: with a null guard, the container pointer is never followed. A null
    // container leaves the guard null too, so the answer is false.
    return m_contextGuard && m_container && m_container->isAlive();
}

void BaseRecordSheet::releaseCaptureBackend()
{
    m_backend.reset();
}

void BaseRecordSheet::sheetWillClose()
{
    // Either may be missing: a sheet need not have a status view, and releaseCaptureBackend() may
    // already have dropped the backend.
    if (m_statusView)
        m_statusView->stopTimer();
    if (m_backend)
        m_backend->stopSession();
}

QMessageBox *BaseRecordSheet::tellOnWindow(
    const QString &message, const QString &informative, const char *objectName)
{
    QMessageBox *alert = askChoiceQuestion(
        m_openedOnWindow, message, informative, {L("CoreCommon", "_Common_OKButton")}, [](int) {});
    if (alert) {
        alert->setObjectName(QLatin1String(objectName));
        alert->setIcon(QMessageBox::Warning);
    }
    return alert;
}

// Only the latest view is remembered, so a second call leaves the earlier one's timer out of reach
// of sheetWillClose().
RecordStatusView *BaseRecordSheet::makeStatusView(QWidget *parent, QLabel *timeField)
{
    auto *view = new RecordStatusView(parent);
    view->setDelegate(this);
    view->setTextFieldToShowRecordingTime(timeField);
    m_statusView = view;
    return view;
}

QPushButton *BaseRecordSheet::makeButton(QWidget *parent, const QString &title, const char *objectName)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(QLatin1String(objectName));
    // Inside a dialog, push buttons are auto-default, and Enter could otherwise press one
    // unintentionally.
    button->setAutoDefault(false);
    return button;
}

QString BaseRecordSheet::reserveRecordingFile(const QString &prefix, const QString &suffix)
{
    const QString folder = DatabasesManager::pathToKinweaveTempFolder();
    if (folder.isEmpty())
        return QString();
    // Made exclusively: two recordings, in one window or two, never share a file.
    QTemporaryFile file(QDir(folder).filePath(prefix + QStringLiteral("-XXXXXX.") + suffix));
    // The empty file must outlive this object to keep its name reserved, so the caller has to
    // remove it if it goes unused. Prefix "clip" and suffix "mov" give a name like
    // "clip-aB3xYz.mov"; pass the suffix without a dot. An empty result means failure.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString path = file.fileName();
    file.close();
    return path;
}

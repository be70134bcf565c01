/*
 * Runs a blocking scanner service behind a modal sheet and turns the scanned page into a picture
 * of a record. Questions to the service are queued as jobs: each runs on a worker and hands back a
 * closure for the main thread, one job at a time. The answers form a chain: the list of scanners
 * fills the first pop-up, the chosen scanner gets a session, the session names its units, and a
 * confirmed unit names its resolutions and enables the scan button. A change early in the chain
 * resets what comes after it.
 */
#include "app/FunctionPanes/Edit/ScanPictureSheet/ScanPictureSheet.h"

#include "app/MainWindow/SheetControls.h"

#include "KinweaveCore/Model/Entities/MediaContainer.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Packages/DatabasesManager.h"
#include "KinweaveCore/Stats/BrelinStats.h"
#include "KinweaveCore/Support/Parallel.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>

KW_REGISTER_CLASS(ScanPictureSheet, AddMediaSourceSheetOperations)

namespace {
const char kTable[] = "ScanPictureSheet";

QString text(const char *key)
{
    return L(kTable, key);
}

// A scanner switched on while the sheet is open shows up within this time.
constexpr int kLookAgainMilliseconds = 5000;

// The initialiser runs before main() as a side effect of setting this constant, so the
// availability check is registered without a sheet ever having been built.
const bool kRegisteredCheck = [] {
    AddMediaSourceSheets::registerAvailabilityCheck(
        QStringLiteral("ScanPictureSheet"), &ScanPictureSheet::isScanPictureSheetAvailable);
    return true;
}();

// The switch has no default on purpose of its shape: Other, and a value outside the enumeration,
// both fall through to the last return, whose word is not looked up in the string table.
QString titleOfUnit(const ScannerFunctionalUnit &unit)
{
    switch (unit.type) {
    case ScannerFunctionalUnit::Flatbed:
        return text("_ScanPictureSheet_Flatbed");
    case ScannerFunctionalUnit::PositiveTransparency:
        return text("_ScanPictureSheet_PositiveTransparency");
    case ScannerFunctionalUnit::NegativeTransparency:
        return text("_ScanPictureSheet_NegativTransparency");
    case ScannerFunctionalUnit::DocumentFeeder:
        return text("_ScanPictureSheet_DocumentFeeder");
    case ScannerFunctionalUnit::Other:
        break;
    }
    return QStringLiteral("Unknown");
}
} // namespace

bool ScanPictureSheet::isScanPictureSheetAvailable()
{
    return ScannerBackend::isAvailable();
}

ScanPictureSheet::ScanPictureSheet()
    : m_backend(ScannerBackend::create())
{
    (void)kRegisteredCheck;
    // The content view has to exist from here on, because updateSelectScannerPopUpButton uses the
    // pop-ups without testing them.
    init();
    m_lookAgainTimer = new QTimer(this);
    // Single shot, since the next look is timed from the end of the last one in devicesFound. A
    // slow service therefore never has looks piling up behind it.
    m_lookAgainTimer->setSingleShot(true);
    m_lookAgainTimer->setInterval(kLookAgainMilliseconds);
    connect(m_lookAgainTimer, &QTimer::timeout, this, &ScanPictureSheet::lookForScanners);
    // With no scanners yet this puts the "none found" entry in place and, through
    // selectedScannerChanged, leaves the units, the resolutions and the scan button disabled.
    updateSelectScannerPopUpButton();
    // The service starts with the first look, away from the main thread: another sheet's work may
    // hold the service for a while.
    m_serviceStarted = m_backend != nullptr;
    lookForScanners();
}

ScanPictureSheet::~ScanPictureSheet()
{
    // A scan under way stops. The sessions and the service close on a worker, after the work that
    // still holds them: closing waits for the service, which is never done on the main thread.
    if (m_scanningDevice)
        m_scanningDevice->cancel();
    // Copies of the device pointers are taken before the hash is cleared, so clearing it here does
    // not drop the last reference to a session on the main thread.
    QList<std::shared_ptr<ScannerDevice>> devices;
    for (const Session &session : std::as_const(m_sessions))
        devices.append(session.device);
    m_sessions.clear();
    // The devices are released before the backend, so no session held by this list outlives the
    // sheet's own hold on the service. A job still running keeps its own shared pointers to both.
    Parallel::submit([devices = std::move(devices), backend = std::move(m_backend)]() mutable {
        devices.clear();
        backend.reset();
    });
}

QString ScanPictureSheet::titleForHeader() const
{
    return text("_ScanPictureSheet_Title");
}

QWidget *ScanPictureSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(24, 18, 24, 12);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Builds one labelled row of the form. The object name is the way to find the pop-up from
    // outside, the label is a key of the string table.
    const auto popUp = [&](const char *name, const char *label) {
        auto *box = new QComboBox(view);
        box->setObjectName(QLatin1String(name));
        box->setMinimumWidth(260);
        form->addRow(text(label), box);
        return box;
    };
    m_selectScannerPopUpButton = popUp("selectScannerPopUpButton", "_ScanPictureSheet_ScannerLabel");
    m_functionalUnitsPopUpButton =
        popUp("functionalUnitsPopUpButton", "_ScanPictureSheet_FunctionalUnitLabel");
    m_resolutionPopUpButton = popUp("resolutionPopUpButton", "_ScanPictureSheet_ResolutionLabel");
    layout->addLayout(form);
    m_progressIndicator = SheetControls::busyIndicator(view, QStringLiteral("progressIndicator"));
    m_progressIndicator->hide();
    layout->addWidget(m_progressIndicator);
    layout->addStretch();

    // activated is sent only for a choice made by the user, not for clear(), addItem() or
    // setCurrentIndex(). Code that changes a pop-up therefore calls the matching handler itself,
    // and rebuilding one causes no extra requests.
    connect(
        m_selectScannerPopUpButton, &QComboBox::activated, this, &ScanPictureSheet::selectedScannerChanged);
    connect(m_functionalUnitsPopUpButton, &QComboBox::activated, this,
        &ScanPictureSheet::selectedFunctionalUnitChanged);
    connect(
        m_resolutionPopUpButton, &QComboBox::activated, this, &ScanPictureSheet::selectedResolutionChanged);

    // The bar creates the button and hands it back through the last argument; until then there is
    // nothing to connect.
    QPushButton *scanButton = nullptr;
    QWidget *bar = SheetControls::cancelAndConfirmBar(
        this, text("_ScanPictureSheet_ScanButton"), QStringLiteral("scanButton"), 460, &scanButton);
    m_scanButton = scanButton;
    connect(m_scanButton, &QPushButton::clicked, this, &ScanPictureSheet::scan);
    setBottomBarContentView(bar);
    view->resize(460, layout->sizeHint().height());
    return view;
}

void ScanPictureSheet::openSheetWithSheetWindow(QWidget *window, MediaContainer *container)
{
    // The container is a plain pointer that says nothing about its own end. The guard follows its
    // context and turns null when that is destroyed, so deviceDidScanToFile tests the guard before
    // it touches the container. Without a container the guard is null as well.
    m_mediaContainer = container;
    m_contextGuard = container ? container->managedObjectContext() : nullptr;
    openAsSheetModalForWindow(window);
    BrelinStats::sharedStats()->incrementCounterForStatsKey(QStringLiteral("ScanPictureSheet"));
    release();
}

void ScanPictureSheet::sheetWillClose()
{
    BaseSheet::sheetWillClose();
    // From here on lookForScanners and scheduleNextLook do nothing, and runNextJob drops the
    // answers of jobs still under way.
    m_closing = true;
    m_lookAgainTimer->stop();
    // Called directly and not through enqueue: a queued cancel would wait behind the very scan it
    // is meant to stop.
    if (m_scanningDevice)
        m_scanningDevice->cancel();
}

// Work for the scanner service, one job after the other.

void ScanPictureSheet::enqueue(Job job)
{
    // Called on the main thread, as is everything that touches m_jobs and m_jobRunning, so the
    // queue needs no lock.
    m_jobs.push_back(std::move(job));
    runNextJob();
}

void ScanPictureSheet::runNextJob()
{
    // m_jobRunning stays set until the answer has been applied, not just until the worker is done.
    // A job queued by that answer thus waits in m_jobs and starts after it.
    if (m_jobRunning || m_jobs.empty())
        return;
    m_jobRunning = true;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // The worker only carries this pointer along. It is tested on the main thread, where the sheet
    // is destroyed, so the sheet cannot vanish between the test and the use.
    QPointer<ScanPictureSheet> self(this);
    Parallel::submit([job = std::move(job), self]() mutable {
        std::function<void()> then = job();
        // Posted to the application object because the sheet may be gone by the time the job ends;
        // the application outlives it and runs the closure on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, then = std::move(then)] {
                if (!self)
                    return;
                // Cleared before the answer runs, so that the answer may queue work and have it
                // start right away.
                self->m_jobRunning = false;
                // Nothing is shown once the sheet closed or its window went.
                if (then && !self->m_closing && self->m_selectScannerPopUpButton)
                    then();
                // Reached even if the answer was empty or dropped. Otherwise one such job would
                // hold up all that follow; after closing, the jobs left in the queue still run,
                // without effect on the sheet.
                self->runNextJob();
            },
            Qt::QueuedConnection);
    });
}

// Scanners come and go.

void ScanPictureSheet::lookForScanners()
{
    if (!m_serviceStarted || m_closing)
        return;
    // A look under way may have asked before the change it is asked for: one more follows it.
    if (m_lookQueued) {
        // A flag and not a counter: three calls during one look lead to a single further look,
        // started by devicesFound.
        m_lookAgain = true;
        return;
    }
    // Set until the answer is applied, so it covers the time in the queue as well as the time on
    // the worker.
    m_lookQueued = true;
    std::shared_ptr<ScannerBackend> backend = m_backend;
    // The job holds the backend by a shared pointer of its own, as the sheet may be destroyed
    // while the worker is inside the service. Through this it may only reach the sheet in the
    // closure it returns.
    enqueue([this, backend]() -> std::function<void()> {
        const bool started = backend->start();
        QList<ScannerDeviceInfo> devices;
        if (started)
            devices = backend->devices();
        return [this, started, devices] {
            // With m_serviceStarted cleared, later calls of lookForScanners return at once, and
            // since devicesFound is skipped the timer is not started again.
            if (!started) {
                // No service, no scanners: the pop-up keeps saying so.
                m_serviceStarted = false;
                m_lookQueued = false;
                return;
            }
            devicesFound(devices);
        };
    });
}

void ScanPictureSheet::scheduleNextLook()
{
    if (!m_closing && !m_scanning)
        m_lookAgainTimer->start();
}

void ScanPictureSheet::devicesFound(const QList<ScannerDeviceInfo> &devices)
{
    m_lookQueued = false;
    bool changed = false;
    // Backwards, because removeAt moves the later entries down by one; going forwards would skip
    // the entry after each removed one.
    for (qsizetype i = m_availableScanners.size() - 1; i >= 0; --i) {
        if (devices.contains(m_availableScanners.at(i)))
            continue;
        m_sessions.remove(m_availableScanners.at(i).identifier);
        m_availableScanners.removeAt(i);
        changed = true;
    }
    // New scanners go to the end and known ones keep their place, so the order in the pop-up does
    // not depend on the order of the latest answer.
    for (const ScannerDeviceInfo &device : devices) {
        if (m_availableScanners.contains(device))
            continue;
        m_availableScanners.append(device);
        changed = true;
    }
    // The pop-up is rebuilt once the whole answer is in, as the user chose last where possible.
    if (changed)
        updateSelectScannerPopUpButton();
    // A look asked for meanwhile starts now instead of after the pause. It comes back here and
    // sets the timer then.
    if (m_lookAgain) {
        m_lookAgain = false;
        lookForScanners();
        return;
    }
    scheduleNextLook();
}

// Rebuilds the list around the identifier chosen before, not its position: if the scanner at index
// 0 goes while the one at index 1 is chosen, the chosen one is found again at index 0. If the
// chosen one itself is gone, the first entry takes its place.
void ScanPictureSheet::updateSelectScannerPopUpButton()
{
    const QString chosen = selectedScanner();
    m_selectScannerPopUpButton->clear();
    for (const ScannerDeviceInfo &scanner : std::as_const(m_availableScanners))
        if (!scanner.name.isEmpty())
            m_selectScannerPopUpButton->addItem(scanner.name, scanner.identifier);
    if (m_selectScannerPopUpButton->count() == 0) {
        // This entry carries no data, so selectedScanner() answers an empty string for it, which
        // the other methods read as no scanner.
        m_selectScannerPopUpButton->addItem(text("_ScanPictureSheet_NoScannerFoundMenuItem"));
        m_selectScannerPopUpButton->setEnabled(false);
    } else {
        const int index = m_selectScannerPopUpButton->findData(chosen);
        m_selectScannerPopUpButton->setCurrentIndex(index >= 0 ? index : 0);
        m_selectScannerPopUpButton->setEnabled(!m_scanning);
    }
    // The same scanner still chosen keeps its unit.
    if (chosen.isEmpty() || chosen != selectedScanner())
        selectedScannerChanged();
}

QString ScanPictureSheet::selectedScanner() const
{
    return m_selectScannerPopUpButton ? m_selectScannerPopUpButton->currentData().toString() : QString();
}

void ScanPictureSheet::selectedScannerChanged()
{
    // A scanner without a session gets one queued. Until it opens, the update below finds no
    // session and shows the units empty and disabled; deviceDidOpenSession fills them later.
    const QString scanner = selectedScanner();
    if (!scanner.isEmpty() && !m_sessions.contains(scanner))
        openSessionWithScanner(scanner);
    updateFunctionalUnitsPopUpButton();
}

void ScanPictureSheet::openSessionWithScanner(const QString &identifier)
{
    // While the session is being opened it is not in m_sessions yet. Without this mark, choosing
    // the scanner twice in that time would open it twice.
    if (m_sessionsOpening.value(identifier))
        return;
    m_sessionsOpening.insert(identifier, true);
    std::shared_ptr<ScannerBackend> backend = m_backend;
    enqueue([this, backend, identifier]() -> std::function<void()> {
        QString error;
        std::shared_ptr<ScannerDevice> device = backend->open(identifier, &error);
        QList<ScannerFunctionalUnit> units;
        // The units are read within the same job, so that the main thread gets them with the
        // device and need not ask the service again.
        if (device)
            units = device->functionalUnits();
        return [this, identifier, device, units, error] {
            deviceDidOpenSession(identifier, device, units, error);
        };
    });
}

void ScanPictureSheet::deviceDidOpenSession(const QString &identifier,
    const std::shared_ptr<ScannerDevice> &device, const QList<ScannerFunctionalUnit> &units,
    const QString &error)
{
    // Taken away on success and on failure alike; if it stayed after a failure, the scanner could
    // not be tried again.
    m_sessionsOpening.remove(identifier);
    if (!device) {
        // Another try when the user picks the scanner again.
        presentError(error);
        return;
    }
    // devicesFound may have dropped the scanner between the request and this answer. Its session
    // must not be stored then, as nothing in the list would lead to its removal.
    bool known = false;
    for (const ScannerDeviceInfo &scanner : std::as_const(m_availableScanners))
        known = known || scanner.identifier == identifier;
    if (!known) {
        // Gone meanwhile: its session closes on a worker.
        Parallel::submit([held = device]() mutable { held.reset(); });
        return;
    }
    m_sessions.insert(identifier, {device, units});
    // For a scanner no longer chosen the session is just kept, and selectedScannerChanged finds it
    // there when the user comes back to it.
    if (identifier == selectedScanner())
        updateFunctionalUnitsPopUpButton();
}

// Functional unit and resolution.

void ScanPictureSheet::updateFunctionalUnitsPopUpButton()
{
    m_hasSelectedUnit = false;
    m_functionalUnitsPopUpButton->clear();
    const QString scanner = selectedScanner();
    const auto session = m_sessions.constFind(scanner);
    if (scanner.isEmpty() || session == m_sessions.constEnd()) {
        m_functionalUnitsPopUpButton->setEnabled(false);
        selectedFunctionalUnitChanged();
        return;
    }
    // Items are added in the order of the units, so the index in the pop-up is also the index in
    // session->units. The first item added becomes the current one.
    for (qsizetype i = 0; i < session->units.size(); ++i)
        m_functionalUnitsPopUpButton->addItem(titleOfUnit(session->units.at(i)), int(i));
    m_functionalUnitsPopUpButton->setEnabled(m_functionalUnitsPopUpButton->count() > 0 && !m_scanning);
    // Filling the pop-up sends no activated signal, so the first unit is requested from the
    // scanner here.
    selectedFunctionalUnitChanged();
}

// Forgets the confirmed unit at once and asks the device for the new one. Scanning stays disabled
// until the device agrees, so a scan cannot start with a unit that is shown but not yet set.
void ScanPictureSheet::selectedFunctionalUnitChanged()
{
    m_hasSelectedUnit = false;
    m_selectedUnitResolutions.clear();
    m_scanButton->setEnabled(false);
    // Counts up even if no request follows, which makes answers still on their way outdated. If
    // the user picks one unit as request 4 and another as request 5, both jobs run in order, but
    // only answer 5 matches m_unitRequest.
    const int request = ++m_unitRequest;
    const QString scanner = selectedScanner();
    const auto session = m_sessions.constFind(scanner);
    const int index = m_functionalUnitsPopUpButton->currentIndex();
    if (!scanner.isEmpty() && session != m_sessions.constEnd() && index >= 0
        && index < session->units.size()) {
        const ScannerFunctionalUnit unit = session->units.at(index);
        std::shared_ptr<ScannerDevice> device = session->device;
        enqueue([this, device, scanner, request, unit, backend = m_backend]() -> std::function<void()> {
            QString error;
            QList<int> resolutions;
            // deviceDidSelectFunctionalUnit tells failure by the error text alone, so a refusal
            // without a text is given one.
            if (device->selectFunctionalUnit(unit, &error))
                resolutions = device->supportedResolutions();
            else if (error.isEmpty())
                error = QStringLiteral("The scanner did not take the choice.");
            return [this, scanner, request, unit, resolutions, error] {
                deviceDidSelectFunctionalUnit(scanner, request, unit, resolutions, error);
            };
        });
    }
    // Empties and disables the resolutions now, since m_hasSelectedUnit is false; the confirmed
    // unit fills them again.
    updateResolutionsPopUpButton();
}

void ScanPictureSheet::deviceDidSelectFunctionalUnit(const QString &identifier, int request,
    const ScannerFunctionalUnit &unit, const QList<int> &resolutions, const QString &error)
{
    // Only the answer to the latest choice on the scanner still chosen counts.
    if (identifier != selectedScanner() || request != m_unitRequest)
        return;
    if (!error.isEmpty()) {
        deviceDidEncounterError(identifier, error);
        return;
    }
    m_selectedUnit = unit;
    m_hasSelectedUnit = true;
    m_selectedUnitResolutions = resolutions;
    updateResolutionsPopUpButton();
    m_scanButton->setEnabled(!m_scanning);
}

// For a unit without resolutions the pop-up was already emptied by selectedFunctionalUnitChanged,
// so it stays empty and disabled and no resolution is sent.
void ScanPictureSheet::updateResolutionsPopUpButton()
{
    if (!m_hasSelectedUnit) {
        m_resolutionPopUpButton->clear();
        m_resolutionPopUpButton->setEnabled(false);
        return;
    }
    // A unit that names no resolutions scans as it is set: the pop-up stays as it was.
    if (m_selectedUnitResolutions.isEmpty())
        return;
    m_resolutionPopUpButton->clear();
    // The number goes along as data: the entry "300 DPI" gives 300 to selectedResolutionChanged
    // without its text being parsed.
    for (int resolution : std::as_const(m_selectedUnitResolutions))
        m_resolutionPopUpButton->addItem(QStringLiteral("%1 DPI").arg(resolution), resolution);
    m_resolutionPopUpButton->setEnabled(!m_scanning);
    m_resolutionPopUpButton->setCurrentIndex(0);
    // The first resolution is sent to the device although the user chose nothing, so that the
    // device is set to what the pop-up shows.
    selectedResolutionChanged();
}

void ScanPictureSheet::selectedResolutionChanged()
{
    const int resolution = m_resolutionPopUpButton->currentData().toInt();
    const QString scanner = selectedScanner();
    const auto session = m_sessions.constFind(scanner);
    // An empty pop-up has no current data, which toInt() turns into 0, so 0 stands for no
    // resolution.
    if (resolution == 0 || session == m_sessions.constEnd())
        return;
    std::shared_ptr<ScannerDevice> device = session->device;
    // Queued ahead of any later scan job, so a scan started right after this choice already uses
    // it. Success needs no answer, hence the empty closure.
    enqueue([this, device, scanner, resolution, backend = m_backend]() -> std::function<void()> {
        QString error;
        if (device->setResolution(resolution, &error))
            return {};
        return [this, scanner, error] {
            deviceDidEncounterError(scanner, error);
        };
    });
}

// Scanning.

void ScanPictureSheet::scan()
{
    const QString scanner = selectedScanner();
    const auto session = m_sessions.constFind(scanner);
    if (m_scanning || !m_hasSelectedUnit || session == m_sessions.constEnd())
        return;
    // A file of its own in the program's private folder: nobody else can put a picture there for the
    // scan to take, nor read what is scanned.
    const QString folder = DatabasesManager::pathToKinweaveTempFolder();
    QString path;
    if (!folder.isEmpty()) {
        // open() creates the file and puts unique characters in place of XXXXXX. Automatic removal
        // is off because the object ends with this block, while the file has to wait for the scan.
        QTemporaryFile file(folder + QStringLiteral("/Scan-XXXXXX.png"));
        file.setAutoRemove(false);
        if (file.open())
            path = file.fileName();
    }
    if (path.isEmpty()) {
        presentError(text("_ScanPictureSheet_NoTemporaryFile"));
        return;
    }
    // The update methods ask this flag before they enable a control, so an answer that arrives
    // during the scan does not unlock the pop-ups. scheduleNextLook heeds it too.
    m_scanning = true;
    m_lookAgainTimer->stop();
    m_progressIndicator->show();
    m_scanButton->setEnabled(false);
    m_selectScannerPopUpButton->setEnabled(false);
    m_functionalUnitsPopUpButton->setEnabled(false);
    m_resolutionPopUpButton->setEnabled(false);
    std::shared_ptr<ScannerDevice> device = session->device;
    // Kept so that sheetWillClose and the destructor can reach the device to cancel it.
    m_scanningDevice = device;
    // Whatever becomes of the scan (the sheet closed meanwhile, the job never ran), the file goes once
    // the last hand that holds it lets go.
    auto remover = std::shared_ptr<void>(nullptr, [path](void *) { QFile::remove(path); });
    // The remover is held by the job and by the closure it returns. If the closure is dropped
    // because the sheet has closed, the file is removed with it.
    enqueue([this, device, scanner, path, remover, backend = m_backend]() -> std::function<void()> {
        QString error;
        const bool scanned = device->scanToPNGFile(path, &error);
        if (!scanned)
            QFile::remove(path);
        return [this, scanner, path, scanned, error, remover] {
            // Released first, so that closing the sheet from deviceDidCompleteScan finds no scan
            // left to cancel.
            m_scanningDevice.reset();
            if (scanned)
                deviceDidScanToFile(scanner, path);
            deviceDidCompleteScan(scanner, scanned ? QString() : error);
        };
    });
}

void ScanPictureSheet::deviceDidScanToFile(const QString &, const QString &path)
{
    // The guard comes first in the condition, since the container may only be asked while its
    // context exists. createNewMediaPictureWithPath must be done with the file when it returns, as
    // the file is deleted below.
    if (m_contextGuard && m_mediaContainer && m_mediaContainer->isAlive()) {
        if (MediaPicture *picture = m_mediaContainer->createNewMediaPictureWithPath(path))
            picture->setTitle(text("_ScanPictureSheet_ScannedPictureTitle"));
    }
    // Made into a medium or not, the file has served.
    QFile::remove(path);
}

void ScanPictureSheet::deviceDidCompleteScan(const QString &identifier, const QString &error)
{
    if (error.isEmpty()) {
        m_scanning = false;
        close(nullptr);
        return;
    }
    deviceDidEncounterError(identifier, error);
}

// The common end of failed unit choices, resolutions and scans. The pop-ups become usable again,
// so the user can choose anew without closing the sheet.
void ScanPictureSheet::deviceDidEncounterError(const QString &identifier, const QString &error)
{
    // What another scanner reports is not the user's concern here.
    if (identifier != selectedScanner())
        return;
    presentError(error);
    setControlsEnabledAfterScan();
}

void ScanPictureSheet::setControlsEnabledAfterScan()
{
    m_scanning = false;
    m_progressIndicator->hide();
    // After a refused unit m_hasSelectedUnit is false, so the button stays disabled until another
    // choice is confirmed.
    m_scanButton->setEnabled(m_hasSelectedUnit);
    m_selectScannerPopUpButton->setEnabled(!m_availableScanners.isEmpty());
    m_functionalUnitsPopUpButton->setEnabled(m_functionalUnitsPopUpButton->count() > 0);
    m_resolutionPopUpButton->setEnabled(m_resolutionPopUpButton->count() > 0);
    // scan() stopped the timer; without this no scanner would appear or go after a failed scan.
    scheduleNextLook();
}

void ScanPictureSheet::presentError(const QString &error)
{
    // Only one alert at a time: a newer error replaces the one still shown. The pointer turns null
    // when the user closes the alert, and deleting null does nothing.
    delete m_errorAlert;
    auto *alert = new QMessageBox(QMessageBox::Warning, text("_ScanPictureSheet_ScannerErrorTitle"),
        text("_ScanPictureSheet_ScannerErrorTitle"), QMessageBox::Ok, sheet());
    alert->setInformativeText(error);
    alert->setObjectName(QStringLiteral("scannerErrorAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    m_errorAlert = alert;
    // open() returns at once, unlike exec(), so answers from the worker are still applied while
    // the alert is up.
    alert->open();
}

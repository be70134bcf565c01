#pragma once

#include "app/FunctionPanes/View/AddMediaControllerOperations.h"
#include "app/MainWindow/BaseSheet.h"

#include "platform/Media/ScannerBackend.h"

#include <QComboBox>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <deque>
#include <functional>
#include <memory>

class MediaContainer;
class QTimer;

// Scans a picture with a scanner of this computer or the network and adds it to a record. The user
// picks the scanner, the part of it that scans (the glass, a film adapter, the document feeder) and
// the resolution; the scanned page becomes a picture of the record.
//
// The scanner service blocks, on the network for seconds: every call into it runs away from the main
// thread, one after the other in the order asked, and what it answers is applied here on the main
// thread. While the sheet is open it looks for scanners again now and then, so that one switched on
// meanwhile appears and one switched off goes.
class ScanPictureSheet : public BaseSheet, public AddMediaSourceSheetOperations
{
    Q_OBJECT
public:
    // Whether the scanner service starts on this computer.
    static bool isScanPictureSheetAvailable();

    ScanPictureSheet();
    ~ScanPictureSheet() override;

    void openSheetWithSheetWindow(QWidget *window, MediaContainer *container) override;

    QComboBox *selectScannerPopUpButton() const { return m_selectScannerPopUpButton; }
    QComboBox *functionalUnitsPopUpButton() const { return m_functionalUnitsPopUpButton; }
    QComboBox *resolutionPopUpButton() const { return m_resolutionPopUpButton; }
    QPushButton *scanButton() const { return m_scanButton; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    // The alert of the last scanner error, while it is shown.
    QMessageBox *errorAlert() const { return m_errorAlert; }

    // The scanners reported so far, in the order they came.
    const QList<ScannerDeviceInfo> &availableScanners() const { return m_availableScanners; }
    // The identifier of the scanner chosen in the pop-up; empty when there is none.
    QString selectedScanner() const;
    // The unit the selected scanner confirmed, if any.
    bool hasSelectedFunctionalUnit() const { return m_hasSelectedUnit; }

    // Asks the service which scanners are there now (once more when a look is under way already).
    void lookForScanners();

    // The scan button.
    void scan();
    // The pop-ups' choices.
    void selectedScannerChanged();
    void selectedFunctionalUnitChanged();
    void selectedResolutionChanged();

    QString titleForHeader() const override;
    bool isResizable() const override { return false; }
    QSize minSheetSize() const override { return QSize(460, 200); }

protected:
    QWidget *manuallyCreateContentView() override;
    void sheetWillClose() override;

private:
    struct Session
    {
        std::shared_ptr<ScannerDevice> device;
        QList<ScannerFunctionalUnit> units;
    };
    // Runs on a worker and answers what to do afterwards on the main thread.
    using Job = std::function<std::function<void()>()>;
    void enqueue(Job job);
    void runNextJob();

    // What the service reports, on the main thread.
    void devicesFound(const QList<ScannerDeviceInfo> &devices);
    void deviceDidOpenSession(const QString &identifier, const std::shared_ptr<ScannerDevice> &device,
        const QList<ScannerFunctionalUnit> &units, const QString &error);
    void deviceDidSelectFunctionalUnit(const QString &identifier, int request,
        const ScannerFunctionalUnit &unit, const QList<int> &resolutions, const QString &error);
    void deviceDidScanToFile(const QString &identifier, const QString &path);
    void deviceDidCompleteScan(const QString &identifier, const QString &error);
    void deviceDidEncounterError(const QString &identifier, const QString &error);

    void updateSelectScannerPopUpButton();
    void updateFunctionalUnitsPopUpButton();
    void updateResolutionsPopUpButton();
    void openSessionWithScanner(const QString &identifier);
    void setControlsEnabledAfterScan();
    void presentError(const QString &error);
    void scheduleNextLook();

    std::shared_ptr<ScannerBackend> m_backend;
    bool m_serviceStarted = false;
    MediaContainer *m_mediaContainer = nullptr;
    QPointer<QObject> m_contextGuard;
    QList<ScannerDeviceInfo> m_availableScanners;
    QHash<QString, Session> m_sessions;
    QHash<QString, bool> m_sessionsOpening;
    // The unit the selected scanner confirmed, and the request whose answer is awaited.
    ScannerFunctionalUnit m_selectedUnit;
    bool m_hasSelectedUnit = false;
    int m_unitRequest = 0;
    QList<int> m_selectedUnitResolutions;
    bool m_scanning = false;
    std::shared_ptr<ScannerDevice> m_scanningDevice;
    bool m_lookQueued = false;
    bool m_lookAgain = false;
    bool m_closing = false;

    std::deque<Job> m_jobs;
    bool m_jobRunning = false;

    QPointer<QComboBox> m_selectScannerPopUpButton;
    QPointer<QComboBox> m_functionalUnitsPopUpButton;
    QPointer<QComboBox> m_resolutionPopUpButton;
    QPointer<QPushButton> m_scanButton;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QMessageBox> m_errorAlert;
    QTimer *m_lookAgainTimer = nullptr;
};

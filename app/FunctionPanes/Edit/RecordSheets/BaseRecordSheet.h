#pragma once

#include "app/FunctionPanes/Edit/RecordSheets/RecordStatusView.h"
#include "app/FunctionPanes/View/AddMediaControllerOperations.h"
#include "app/MainWindow/BaseSheet.h"

#include "platform/ClassRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

class CaptureBackend;
class QMessageBox;

// What the camera and microphone sheets share: the capture back end, the record it adds to, the
// countdown and time of the status view, and the alert shown instead of the sheet when the device
// is missing. A sheet opens with openSheetWithSheetWindow, holds itself while it is shown and goes
// when it closes.
class BaseRecordSheet : public BaseSheet,
                        public AddMediaSourceSheetOperations,
                        public RecordStatusViewDelegate
{
    Q_OBJECT
public:
    explicit BaseRecordSheet(QObject *parent = nullptr);
    ~BaseRecordSheet() override;

    void openSheetWithSheetWindow(QWidget *window, MediaContainer *container) final;

    CaptureBackend *captureBackend() const { return m_backend.get(); }
    MediaContainer *mediaContainer() const { return m_container; }
    RecordStatusView *statusView() const { return m_statusView; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // The sheets' texts.
    static QString text(const char *key);
    // Whether the computer has a camera or a microphone now, as the capture back end sees it.
    static bool hasDefaultCamera();
    static bool hasDefaultMicrophone();

    // Registers a sheet under its class name with the check its add-media row asks.
    struct Registration
    {
        Registration(const char *className, AddMediaSourceSheets::AvailabilityCheck check);
    };

protected:
    // Prepares the back end for the sheet's capture and starts it; false shows the alert instead.
    virtual bool prepareCapture(CaptureBackend *backend) = 0;
    // The alert's message and informative text.
    virtual const char *noDeviceMessageKey() const = 0;
    virtual const char *noDeviceInformativeKey() const = 0;
    void sheetWillClose() override;

    bool containerIsAlive() const;
    void releaseCaptureBackend();
    // Tells the user on the window the sheet was opened on (the sheet itself may be gone).
    QMessageBox *tellOnWindow(const QString &message, const QString &informative, const char *objectName);

    // A status view with a time text field beside it, for the content view; the sheet is its delegate.
    RecordStatusView *makeStatusView(QWidget *parent, QLabel *timeField);
    QPushButton *makeButton(QWidget *parent, const QString &title, const char *objectName);
    // An empty file of the sheet's own in the private temporary folder, for the back end to write,
    // named after prefix; empty when none can be made.
    static QString reserveRecordingFile(const QString &prefix, const QString &suffix);

    QPointer<RecordStatusView> m_statusView;
    QPointer<QPushButton> m_cancelButton;

private:
    std::unique_ptr<CaptureBackend> m_backend;
    MediaContainer *m_container = nullptr;
    QPointer<QObject> m_contextGuard;
    QPointer<QWidget> m_openedOnWindow;
};

#define KW_REGISTER_RECORD_SHEET(Sheet, check)                                                               \
    KW_REGISTER_CLASS(Sheet, AddMediaSourceSheetOperations)                                                  \
    namespace {                                                                                              \
    const BaseRecordSheet::Registration kwRecordSheetRegistration(#Sheet, check);                            \
    }

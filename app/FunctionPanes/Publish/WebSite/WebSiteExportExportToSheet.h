/*
 * Declares the sheet that brings a designed web site from the preview pane to one of three
 * outputs, each with its own page widget and start action. The menu view reports a new choice
 * through menuViewSelectionDidChange. An upload runs through the FTPUploadController the sheet
 * owns, which reports back through the delegate overrides: byte counts on the way, then finished,
 * canceled or failed. Two of those overrides are questions and carry a callback for the answer.
 * The accessors hand out widgets held in QPointers, so a caller can get null.
 */
#pragma once

#include "app/FunctionPanes/Publish/WebSite/WebSiteExportExportToMenuView.h"
#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/WebSite/FTPUploadControllerDelegateProtocol.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

class FTPUploadController;
class WebSiteExportPreviewPane;

namespace WebSiteExportExportToSheetKeys {
// Settings keys: renaming one loses what users have stored under it. There is no key for the
// password among them; WebSiteExportFTPKeyChain keeps that in the secret store.
inline constexpr char SavedDestination[] = "WebSiteExport_SavedURLForSaveExportDestination";
inline constexpr char FTPUser[] = "WebSiteExport_FTPUpload_User";
inline constexpr char FTPServer[] = "WebSiteExport_FTPUpload_Server";
inline constexpr char FTPPort[] = "WebSiteExport_FTPUpload_Port";
inline constexpr char FTPPath[] = "WebSiteExport_FTPUpload_Path";
inline constexpr char FTPUseTLS[] = "WebSiteExport_FTPUpload_UseTLS";
} // namespace WebSiteExportExportToSheetKeys

// Takes the designed web site out of the program: burned to a disc (or a disc image), saved into a
// folder, or uploaded to an FTP server. A menu of the three on the left, the chosen one's page on
// the right; the sheet takes the size of the page.
class WebSiteExportExportToSheet : public BaseSheet,
                                   public WebSiteExportExportToMenuViewDelegateProtocol,
                                   public FTPUploadControllerDelegateProtocol
{
    Q_OBJECT
public:
    // The sheet does not own the pane and watches it through a QPointer, so
    // webSiteExportPreviewPane() gives null once the pane is deleted.
    explicit WebSiteExportExportToSheet(WebSiteExportPreviewPane *pane);
    // Has to be defined where FTPUploadController is a complete type, because the unique_ptr
    // deletes one and this header only forward-declares the class.
    ~WebSiteExportExportToSheet() override;

    // "12.3" for the megabytes (of 1024 × 1024 bytes) in bytes.
    static QString megabytes(quint64 bytes);
    // Hours (beyond 24 when it takes that long), minutes and seconds: "01:02:03".
    static QString duration(double seconds);
    // The remembered export folder; none when nothing is kept or it is gone (then it is forgotten).
    static QString savedURLForSaveExportDestination();
    static void saveURLForSaveExportDestination(const QString &folder);

    QString titleForHeader() const override;
    bool isResizable() const override { return false; }
    QSize minSheetSize() const override { return QSize(200, 150); }
    void nibDidLoad() override;
    void sheetWillAppear() override;
    void menuViewSelectionDidChange() override;
    void layoutSheet();

    // Actions.
    void startBurnExport();
    void selectSaveExportDestination();
    void startSaveExport();
    void closeSheet();
    void startUpload();
    void cancelUpload();
    void discNameDidChange();
    void useTLSDidChange();

    void loadFTPUploadConfigFromDefaults();
    void storeFTPUploadConfigToDefaults();

    // FTPUploadControllerDelegateProtocol.
    void uploadedBytes(quint64 uploaded, quint64 total) override;
    // The reply goes through answer instead of a return value, so it can be given after this
    // method has returned, for instance when a question to the user closes. The same holds for
    // resumeUploadAfterError.
    void continueUploadForServerWithNotTrustedCertificate(
        const QString &server, std::function<void(bool)> answer) override;
    void resumeUploadAfterError(const Message &error, std::function<void(bool)> answer) override;
    void uploadFinishedIn(double seconds) override;
    void uploadCanceled() override;
    void uploadFailedWithError(const Message &error) override;

    WebSiteExportPreviewPane *webSiteExportPreviewPane() const { return m_pane; }
    WebSiteExportExportToMenuView *menuView() const { return m_menuView; }
    WebSiteExportExportToContainerView *containerView() const { return m_containerView; }
    QWidget *burnView() const { return m_burnView; }
    QWidget *saveView() const { return m_saveView; }
    QWidget *ftpUploadView() const { return m_ftpUploadView; }
    QLineEdit *currentCDDVDNameTextField() const { return m_discName; }
    QPushButton *burnButton() const { return m_burnButton; }
    QLineEdit *currentDestinationPathControl() const { return m_destination; }
    QPushButton *exportButton() const { return m_exportButton; }
    QLineEdit *userTextField() const { return m_user; }
    QLineEdit *passwordSecureTextField() const { return m_password; }
    QLineEdit *serverTextField() const { return m_server; }
    QLineEdit *portTextField() const { return m_port; }
    QLineEdit *pathTextField() const { return m_path; }
    QCheckBox *useTLSCheckBox() const { return m_useTLS; }
    QPushButton *uploadButton() const { return m_uploadButton; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    QLabel *progressTextField() const { return m_progressText; }
    QLabel *plainTextWarning() const { return m_plainWarning; }
    FTPUploadController *ftpUploadController() const { return m_ftpUploadController.get(); }

protected:
    // The content is built in code from the menu and the three pages, which come from the build
    // methods below.
    QWidget *manuallyCreateContentView() override;

private:
    QWidget *buildBurnView();
    QWidget *buildSaveView();
    QWidget *buildFTPUploadView();
    void showIdle();
    void setDestination(const QString &folder);
    QWidget *alertWindow() const;

    QPointer<WebSiteExportPreviewPane> m_pane;
    // Qt deletes child widgets with their parents, so these pointers own nothing and turn null by
    // themselves when a widget goes. Check them before use, also before the content view has been
    // built.
    QPointer<WebSiteExportExportToMenuView> m_menuView;
    QPointer<WebSiteExportExportToContainerView> m_containerView;
    QPointer<QWidget> m_burnView;
    QPointer<QWidget> m_saveView;
    QPointer<QWidget> m_ftpUploadView;
    QPointer<QLineEdit> m_discName;
    QPointer<QPushButton> m_burnButton;
    QPointer<QLineEdit> m_destination;
    QPointer<QPushButton> m_exportButton;
    QPointer<QLineEdit> m_user;
    QPointer<QLineEdit> m_password;
    QPointer<QLineEdit> m_server;
    QPointer<QLineEdit> m_port;
    QPointer<QLineEdit> m_path;
    QPointer<QCheckBox> m_useTLS;
    QPointer<QPushButton> m_uploadButton;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_progressText;
    QPointer<QLabel> m_plainWarning;
    QPointer<QLabel> m_keychainWarning;
    // The only member here that owns its object: the controller goes with the sheet at the latest,
    // so it must not call its delegate after that.
    std::unique_ptr<FTPUploadController> m_ftpUploadController;
    bool m_menuFilled = false;
    QString m_uploadServerText;
};

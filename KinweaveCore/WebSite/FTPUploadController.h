#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class FTPUploadControllerDelegateProtocol;

// Uploads the files of a local folder to an FTP server, keeping their folders, over one reused
// connection. "ftp://" addresses with useTLS switch to TLS on the control and data connections
// before the login (explicit TLS) and refuse a server that cannot; "ftps://" speaks TLS from the
// first byte (implicit TLS). Certificates are verified against the system's authorities; one the
// system does not trust goes to the delegate, and a Yes trusts exactly that server key.
//
// The transfer runs on a thread of its own; every report reaches the delegate on the controller's
// thread. A controller is reused for later uploads.
class FTPUploadController : public QObject
{
    Q_OBJECT
public:
    explicit FTPUploadController(QObject *parent = nullptr);
    ~FTPUploadController() override;

    // The address an upload goes to, made from the server and port fields as typed: "ftp://" is put
    // in front of a server without a scheme, a scheme is compared without case, "ftps://" stays
    // (implicit TLS) and any other scheme is refused. A port above 0 goes after the host, never
    // after a path. An address with a user name or password in it is refused: those have fields.
    static QUrl serverAddress(const QString &server, const QString &port, Message *error = nullptr);

    void setFtpUploadControllerDelegate(FTPUploadControllerDelegateProtocol *delegate)
    {
        m_delegate = delegate;
    }
    FTPUploadControllerDelegateProtocol *ftpUploadControllerDelegate() const { return m_delegate; }
    void setUser(const QString &user) { m_user = user; }
    void setPassword(const QString &password) { m_password = password; }
    void setUseTLS(bool on) { m_useTLS = on; }
    void setFtpServer(const QUrl &server) { m_server = server; }
    void setRelativePath(const QString &path) { m_relativePath = path; }
    QString user() const { return m_user; }
    bool useTLS() const { return m_useTLS; }
    QUrl ftpServer() const { return m_server; }
    QString relativePath() const { return m_relativePath; }

    // Starts sending every file under folder; false (and nothing starts) while an upload runs.
    bool uploadFilesAtURL(const QString &folder);
    bool isUploading() const { return m_uploading; }
    // Stops the transfer soon; the delegate then hears uploadCanceled.
    void cancelUpload();

private:
    struct Job;
    void run(std::shared_ptr<Job> job);
    std::optional<bool> ask(const std::function<void(std::function<void(bool)>)> &question);
    void post(std::function<void()> call);
    void joinWorker();

    FTPUploadControllerDelegateProtocol *m_delegate = nullptr;
    QString m_user;
    QString m_password;
    bool m_useTLS = true;
    QUrl m_server;
    QString m_relativePath;
    bool m_uploading = false;
    std::atomic<bool> m_cancel {false};
    std::thread m_worker;
    // The question the worker waits on, answered from the controller's thread.
    std::mutex m_answerMutex;
    std::condition_variable m_answered;
    std::optional<bool> m_answer;
    quint64 m_question = 0;
};

/*
 * Sends the files of a local folder to a server over FTP or FTPS with libcurl. uploadFilesAtURL
 * copies the settings into a Job and starts a worker thread, on which run lists the files and
 * sends them one after another through one curl handle. The worker reaches the delegate only
 * through post, which queues calls on the controller's thread; for a decision, ask queues a
 * question and blocks until an answer or cancelUpload arrives. m_cancel is the shared stop flag,
 * and m_answerMutex guards m_answer and m_question. The call queued at the end joins the worker
 * before the delegate hears the result.
 */
#include "KinweaveCore/WebSite/FTPUploadController.h"

#include "KinweaveCore/Support/ServiceAddress.h"
#include "KinweaveCore/WebSite/FTPUploadControllerDelegateProtocol.h"
#include "KinweaveCore/WebSite/WebSiteExportController.h"

#include "platform/Logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

#include <curl/curl.h>

namespace {

KW_LOGGING_CATEGORY(lcFTP, "website.ftp")

const char *textTable = WebSiteExportKeys::TextTable;

struct LocalFile
{
    QString path;
    QString relative;
    // The size when the folder was listed; the total, the length announced to curl and the count
    // of bytes done all use it.
    quint64 size = 0;
};

// What one easy handle reads, reports and hears from the server.
struct Transfer
{
    QFile *file = nullptr;
    std::atomic<bool> *cancel = nullptr;
    quint64 before = 0; // bytes of the files already sent
    quint64 total = 0;
    std::function<void(quint64)> progress;
    QString lastReply; // the server's last answer line, for the message of a failure
};

// Called by curl on the worker, inside curl_easy_perform. A result of 0 at the end of the file
// says that the data is complete; the abort value makes the transfer fail.
size_t readFile(char *buffer, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    if (transfer->cancel->load())
        return CURL_READFUNC_ABORT;
    const qint64 read = transfer->file->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// curl calls this also while no data moves, so a cancel takes hold during a wait; a result other
// than 0 aborts. uploaded counts the current file alone: with 300 bytes sent before and 50 of this
// file, 350 is reported.
int transferInfo(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto *transfer = static_cast<Transfer *>(user);
    if (transfer->cancel->load())
        return 1;
    if (transfer->progress)
        transfer->progress(transfer->before + quint64(uploaded));
    return 0;
}

int debugLine(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    // Only the server's answers are kept: what we send holds the password.
    if (type == CURLINFO_HEADER_IN) {
        // The data has no terminating zero, so the length must be passed. Each answer replaces the
        // one before it.
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (!line.isEmpty())
            static_cast<Transfer *>(user)->lastReply = line;
    }
    return 0;
}

// Each segment of the remote path on its own, so that a blank, '#' or '?' in a file name stays a
// file name.
QString encodedPath(const QString &path)
{
    // Empty segments are dropped, and with them leading and doubled slashes: "/www//a b" becomes
    // "www/a%20b".
    QStringList parts;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(part)));
    return parts.join(QLatin1Char('/'));
}

// On these codes run ends the upload without a question; for the others, timeouts among them, the
// delegate is asked whether to try again.
bool isFatal(CURLcode code)
{
    switch (code) {
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_USE_REST:
        return true;
    default:
        return false;
    }
}

// "220-Welcome" followed by "220 Ready" gives the code 220. Returns false when a wait for data
// fails or exceeds ten seconds. code must not be null.
bool readReply(QSslSocket &socket, QByteArray *code)
{
    // A reply ends with the line "ddd text"; "ddd-" lines go before it.
    while (true) {
        while (!socket.canReadLine()) {
            if (!socket.waitForReadyRead(10000))
                return false;
        }
        const QByteArray line = socket.readLine();
        if (line.size() >= 4 && line.at(3) == ' ') {
            *code = line.left(3);
            return true;
        }
    }
}

// The SHA-256 pin of the key the server shows, fetched without trusting it, in curl's form.
QByteArray serverKeyPin(const QString &host, int port, bool implicitTLS, QString *error)
{
    QSslSocket socket;
    // This connection only reads the key; no user name or password goes over it.
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    if (implicitTLS) {
        socket.connectToHostEncrypted(host, quint16(port));
    } else {
        // Explicit TLS begins in plain text: the greeting (220) and the consent to AUTH TLS (234)
        // must be read before the handshake. Implicit TLS starts with the handshake itself.
        socket.connectToHost(host, quint16(port));
        QByteArray code;
        if (!socket.waitForConnected(10000) || !readReply(socket, &code) || code != "220") {
            *error = socket.errorString();
            return {};
        }
        socket.write("AUTH TLS\r\n");
        if (!readReply(socket, &code) || code != "234") {
            *error = QString::fromLatin1(code);
            return {};
        }
        socket.startClientEncryption();
    }
    if (!socket.waitForEncrypted(10000)) {
        *error = socket.errorString();
        return {};
    }
    const QByteArray key = socket.peerCertificate().publicKey().toDer();
    socket.disconnectFromHost();
    if (key.isEmpty()) {
        *error = QStringLiteral("no server key");
        return {};
    }
    // The hash covers the public key and not the certificate, so a renewed certificate with the
    // same key still matches.
    return "sha256//" + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toBase64();
}

} // namespace

// The settings of one upload, copied on starting, so that the worker does not read members that
// may change meanwhile.
struct FTPUploadController::Job
{
    QString user;
    QString password;
    bool useTLS = true;
    QUrl server;
    QString relativePath;
    QString folder;
};

FTPUploadController::FTPUploadController(QObject *parent)
    : QObject(parent)
{
    // A static local is initialised once per process, even with several threads, so further
    // controllers do not repeat the call.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(initialised);
}

FTPUploadController::~FTPUploadController()
{
    // The order matters: without a delegate nothing more is reported, the cancel releases a worker
    // waiting in ask, and the join keeps the thread from using members that are gone. Destroying a
    // std::thread that is still joinable would end the program.
    m_delegate = nullptr;
    cancelUpload();
    joinWorker();
}

QUrl FTPUploadController::serverAddress(const QString &server, const QString &port, Message *error)
{
    QString text = server.trimmed();
    const qsizetype schemeEnd = text.indexOf(QStringLiteral("://"));
    // A host without a scheme is taken as ftp; a given scheme must be ftp or ftps, in any letter
    // case.
    if (schemeEnd < 0) {
        text.prepend(QStringLiteral("ftp://"));
    } else {
        const QString scheme = text.left(schemeEnd).toLower();
        if (scheme != QLatin1String("ftp") && scheme != QLatin1String("ftps")) {
            failWith(
                error, Message::make(textTable, "_FTPUpload_Error_UnsupportedScheme", text.left(schemeEnd)));
            return {};
        }
        text = scheme + text.mid(schemeEnd);
    }
    QUrl url(text, QUrl::StrictMode);
    const ServiceAddress::Schemes schemes {{QStringLiteral("ftps")}, {QStringLiteral("ftp")}};
    // Plain FTP to another computer is allowed: explicit TLS makes it private, and without TLS the
    // page tells the user that the password travels readable.
    const ServiceAddress::Verdict verdict = ServiceAddress::check(url, schemes);
    if (verdict == ServiceAddress::Verdict::CarriesCredentials) {
        failWith(error, Message::make(textTable, "_FTPUpload_Error_CredentialsInAddress"));
        return {};
    }
    if (verdict != ServiceAddress::Verdict::Permitted
        && verdict != ServiceAddress::Verdict::PlainToRemoteHost) {
        failWith(error, Message::make(textTable, "_FTPUpload_Error_InvalidAddress", server));
        return {};
    }
    bool numeric = false;
    const int number = port.trimmed().toInt(&numeric);
    // The separate port wins over one in the address. Anything but a number from 1 to 65535, an
    // empty field included, leaves the address as it is.
    if (numeric && number > 0 && number <= 65535)
        url.setPort(number);
    return url;
}

bool FTPUploadController::uploadFilesAtURL(const QString &folder)
{
    // Stays true until the closing call queued by run has been handled, not merely until the last
    // byte is sent.
    if (m_uploading)
        return false;
    joinWorker();
    auto job = std::make_shared<Job>();
    job->user = m_user;
    job->password = m_password;
    job->useTLS = m_useTLS;
    job->server = m_server;
    job->relativePath = m_relativePath;
    job->folder = folder;
    // Reset before the thread starts; a cancel left from earlier would stop the new upload at its
    // first file.
    m_cancel = false;
    m_uploading = true;
    m_worker = std::thread([this, job] { run(job); });
    return true;
}

void FTPUploadController::cancelUpload()
{
    // Set before taking the lock: either ask sees the flag after its reset, or its reset is
    // already done and the No below reaches it. In both cases the worker does not stay blocked.
    m_cancel = true;
    // A question still open is answered No.
    std::lock_guard lock(m_answerMutex);
    if (!m_answer)
        m_answer = false;
    m_answered.notify_all();
}

void FTPUploadController::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

// Queued even when called on the controller's own thread. Qt discards calls still waiting when the
// controller is destroyed.
void FTPUploadController::post(std::function<void()> call)
{
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

// Puts a question to the delegate on the controller's thread and waits for its answer; none when
// the upload was cancelled meanwhile.
std::optional<bool> FTPUploadController::ask(const std::function<void(std::function<void(bool)>)> &question)
{
    quint64 asked = 0;
    {
        std::lock_guard lock(m_answerMutex);
        m_answer.reset();
        // A cancel that came first is not lost by the reset.
        if (m_cancel)
            return std::nullopt;
        // The number ties an answer to its question, so a late answer to an earlier one is
        // ignored.
        asked = ++m_question;
    }
    post([this, question, asked] {
        // With nobody to answer, the worker would wait for ever; the cancel releases it.
        if (!m_delegate) {
            cancelUpload();
            return;
        }
        // The question may outlive the controller (its window closes later): then it answers nobody.
        QPointer<FTPUploadController> self = this;
        question([self, asked](bool yes) {
            if (!self)
                return;
            std::lock_guard lock(self->m_answerMutex);
            // !m_answer tests whether an answer is present, not whether it is No, so the first one
            // counts and a second is ignored.
            if (asked == self->m_question && !self->m_answer) {
                self->m_answer = yes;
                self->m_answered.notify_all();
            }
        });
    });
    std::unique_lock lock(m_answerMutex);
    // The condition also covers an answer that came before the wait began. m_cancel is read
    // afterwards to tell a cancel from the user's No.
    m_answered.wait(lock, [this] { return m_answer.has_value(); });
    if (m_cancel)
        return std::nullopt;
    return m_answer;
}

void FTPUploadController::run(std::shared_ptr<Job> job)
{
    QElapsedTimer clock;
    clock.start();
    // Must be the last step of run, since the queued call blocks the controller's thread until the
    // worker has returned. m_uploading is cleared before the report, so the delegate may start a
    // new upload from inside it.
    const auto finish = [this](std::function<void(FTPUploadControllerDelegateProtocol *)> report) {
        post([this, report] {
            joinWorker();
            m_uploading = false;
            if (m_delegate)
                report(m_delegate);
        });
    };
    const auto canceled = [&] {
        finish([](FTPUploadControllerDelegateProtocol *d) { d->uploadCanceled(); });
    };
    const auto failed = [&](const Message &error) {
        qCWarning(lcFTP).noquote() << error.logLine();
        finish([error](FTPUploadControllerDelegateProtocol *d) { d->uploadFailedWithError(error); });
    };

    QList<LocalFile> files;
    quint64 total = 0;
    const QDir root(job->folder);
    // Hidden files are sent, symbolic links are not. Only files are listed, so an empty folder is
    // not created on the server.
    QDirIterator it(job->folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.append({info.filePath(), root.relativeFilePath(info.filePath()), quint64(info.size())});
        total += quint64(info.size());
    }
    // The iterator promises no order; sorting gives the same sequence on each run.
    std::sort(files.begin(), files.end(),
        [](const LocalFile &a, const LocalFile &b) { return a.relative < b.relative; });
    if (!job->server.isValid() || job->server.host().isEmpty())
        return failed(Message::make(textTable, "_FTPUpload_Error_InvalidAddress", job->server.toString()));

    const bool implicitTLS = job->server.scheme() == QLatin1String("ftps");
    const int port = job->server.port(implicitTLS ? 990 : 21);
    QString base = job->server.scheme() + QStringLiteral("://") + job->server.host(QUrl::FullyEncoded);
    if (job->server.port() > 0)
        base += QLatin1Char(':') + QString::number(job->server.port());
    // A server path "/www" and a relative path "family" give "www/family". When both are empty,
    // base keeps its single slash.
    const QString remoteFolder = encodedPath(job->server.path() + QLatin1Char('/') + job->relativePath);
    base += QLatin1Char('/');
    if (!remoteFolder.isEmpty())
        base += remoteFolder + QLatin1Char('/');

    // The handle is a plain pointer: each return from here on must call curl_easy_cleanup first.
    CURL *curl = curl_easy_init();
    if (!curl)
        return failed(Message::make(textTable, "_FTPUpload_Error_Transfer", QStringLiteral("curl")));
    Transfer transfer;
    transfer.cancel = &m_cancel;
    transfer.total = total;
    QElapsedTimer sinceReport;
    sinceReport.start();
    quint64 lastReported = 0;
    transfer.progress = [&](quint64 uploaded) {
        // At most one report in 100 ms, except for the final count, which must get through for the
        // display to reach its end.
        if (uploaded != total && sinceReport.elapsed() < 100)
            return;
        if (uploaded == lastReported && uploaded != 0)
            return;
        sinceReport.restart();
        lastReported = uploaded;
        post([this, uploaded, total] {
            if (m_delegate && m_uploading)
                m_delegate->uploadedBytes(uploaded, total);
        });
    };
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray user = job->user.toUtf8();
    const QByteArray password = job->password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // Keeps curl from using signals for its timeouts, which do not go with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
    // 0 switches progress reports on; without it transferInfo is not called. CURLOPT_VERBOSE does
    // the same for debugLine.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, transferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, debugLine);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT, 60L);
    // A stalled transfer ends after a minute without progress.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    // With CURLUSESSL_ALL a server that refuses TLS ends in CURLE_USE_SSL_FAILED instead of a
    // plain login. An ftps address uses TLS whatever useTLS says.
    if (job->useTLS && !implicitTLS)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    QByteArray pin;

    // Grows only when a file is complete. If a 200-byte file fails after 300 earlier bytes, the
    // next attempt counts from 300 again and success makes it 500.
    quint64 done = 0;
    for (const LocalFile &local : std::as_const(files)) {
        while (true) {
            if (m_cancel) {
                curl_easy_cleanup(curl);
                return canceled();
            }
            // Opened anew for each attempt, so that a retry reads from the first byte.
            QFile file(local.path);
            if (!file.open(QIODevice::ReadOnly)) {
                curl_easy_cleanup(curl);
                return failed(Message::make(textTable, "_FTPUpload_Error_CannotRead", local.relative)
                                  .withDetail(file.errorString()));
            }
            transfer.file = &file;
            transfer.before = done;
            transfer.lastReply.clear();
            errorBuffer[0] = 0;
            const QByteArray url = (base + encodedPath(local.relative)).toUtf8();
            // curl copies the address, so url need not outlive this pass; errorBuffer and transfer
            // are used in place and must outlive the handle.
            curl_easy_setopt(curl, CURLOPT_URL, url.constData());
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(local.size));
            const CURLcode code = curl_easy_perform(curl);
            transfer.file = nullptr;
            // Comes before the look at code, as a cancel makes curl return an error that would
            // otherwise be shown as a failure.
            if (m_cancel) {
                curl_easy_cleanup(curl);
                return canceled();
            }
            if (code == CURLE_OK) {
                done += local.size;
                transfer.progress(done);
                break;
            }
            const QString said = transfer.lastReply.isEmpty()
                ? QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code))
                : transfer.lastReply;
            // Asked once per upload: with a pin already set, the same code goes on to the fatal
            // branch below.
            if (code == CURLE_PEER_FAILED_VERIFICATION && pin.isEmpty()) {
                QString why;
                pin = serverKeyPin(job->server.host(), port, implicitTLS, &why);
                if (pin.isEmpty()) {
                    curl_easy_cleanup(curl);
                    return failed(
                        Message::make(textTable, "_FTPUpload_Error_Transfer", said).withDetail(why));
                }
                const QString server = job->server.host();
                // The question runs on the controller's thread, where ask has just checked that
                // m_delegate is set.
                const std::optional<bool> trust = ask([this, server](std::function<void(bool)> answer) {
                    m_delegate->continueUploadForServerWithNotTrustedCertificate(server, std::move(answer));
                });
                if (!trust || !*trust) {
                    curl_easy_cleanup(curl);
                    return canceled();
                }
                // From now on exactly that key is accepted, whoever signed it.
                curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, pin.constData());
                // The pin takes the place of both checks, which would go on rejecting this
                // certificate. Another key gives CURLE_SSL_PINNEDPUBKEYNOTMATCH, which is fatal.
                // The options stay on the handle for the files that follow.
                curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
                curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
                continue;
            }
            const Message error = Message::make(textTable, "_FTPUpload_Error_ServerSaid", said)
                                      .withDetail(QString::fromLatin1(curl_easy_strerror(code)));
            if (isFatal(code) || code == CURLE_PEER_FAILED_VERIFICATION) {
                curl_easy_cleanup(curl);
                return failed(error);
            }
            qCInfo(lcFTP).noquote() << error.logLine();
            const std::optional<bool> retry = ask([this, error](std::function<void(bool)> answer) {
                m_delegate->resumeUploadAfterError(error, std::move(answer));
            });
            // No and a cancel both end as cancelled; Yes runs the inner loop again for the same
            // file.
            if (!retry || !*retry) {
                curl_easy_cleanup(curl);
                return canceled();
            }
        }
    }
    curl_easy_cleanup(curl);
    // Includes the listing and the time that questions stayed open.
    const double seconds = double(clock.elapsed()) / 1000.0;
    finish([seconds](FTPUploadControllerDelegateProtocol *d) { d->uploadFinishedIn(seconds); });
}

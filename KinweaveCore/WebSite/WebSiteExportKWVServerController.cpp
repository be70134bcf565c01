/*
 * Keeps exported family sites on a WebDAV server: it logs in, lists, creates, edits and deletes
 * trees, and uploads a site. Requests go through send(), which returns at once and runs a callback
 * when the answer comes, so longer jobs are chains of callbacks that end in a call to the
 * delegate. m_generation ties callbacks to the current round of work, and
 * stopAllKWVServerHandlers() raises it to silence older ones. An upload keeps its state in
 * m_upload, fills a staging folder and is then moved into place. Passwords are kept in the secret
 * store, under keys made from user and server.
 */
#include "KinweaveCore/WebSite/WebSiteExportKWVServerController.h"

#include "KinweaveCore/Support/ServiceAddress.h"
#include "KinweaveCore/WebSite/WebSiteExportHTMLIndexPage.h"
#include "KinweaveCore/WebSite/WebSiteExportKWVTreeObject.h"
#include "KinweaveCore/WebSite/WebSiteProtector.h"

#include "platform/Localization.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>

Q_LOGGING_CATEGORY(lcWebSpace, "kinweave.website.webspace")

namespace K = WebSiteExportKWVKeys;

namespace {

// The most requests in flight at once during an upload (the connections a browser opens to a host).
constexpr int uploadConnections = 6;

QString text(const char *key)
{
    return L("CoreWebSiteExport", key);
}

WebSiteExportKWVError makeError(const char *key, int code = 0, const QString &argument = QString())
{
    // The test is for null and not for empty, so that an empty argument still fills the place
    // marker in the text.
    QString description = text(key);
    if (!argument.isNull())
        description = description.arg(argument);
    return {QLatin1String(K::ErrorDomain), code, description, {}};
}

QString randomLetters(int count)
{
    // Drawn from the system's random source, not a seeded sequence. Sixteen letters, as used for
    // hidden folders and tree identifiers, give 26^16 or about 4.4 * 10^22 possibilities; eight,
    // as used for staging folders, about 2.1 * 10^11.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    QString out;
    for (int i = 0; i < count; ++i)
        out += QLatin1Char(letters[QRandomGenerator::system()->bounded(26)]);
    return out;
}

// The server's own words for a refusal: its status and reason.
QString refusal(const WebSiteExportKWVServerController::Answer &answer)
{
    // Status 0 means that no HTTP answer came at all, so there is only the network's error text to
    // show. Otherwise the result reads like 507 Insufficient Storage, or just 507 when the server
    // sent no reason.
    if (answer.status == 0)
        return answer.networkErrorText;
    return answer.reason.isEmpty() ? QString::number(answer.status)
                                   : QStringLiteral("%1 %2").arg(answer.status).arg(answer.reason);
}

WebSiteExportKWVError refusedError(const char *key, const WebSiteExportKWVServerController::Answer &answer)
{
    // The code of the error is the HTTP status, or the QNetworkReply error number when there was
    // no HTTP answer.
    return makeError(key, answer.status ? answer.status : answer.networkError, refusal(answer));
}

bool succeeded(const WebSiteExportKWVServerController::Answer &answer)
{
    // The range includes 207, the multistatus answer of WebDAV. Callers that need a folder listing
    // test for 207 themselves, since a 200 from an ordinary web server also counts as success
    // here.
    return answer.status >= 200 && answer.status < 300;
}

// The members of a WebDAV folder listing: each answer's path and whether it is a folder. False
// when the body is no multistatus.
bool readMultistatus(const QByteArray &body, QList<std::pair<QString, bool>> *members)
{
    QXmlStreamReader xml(body);
    const QString dav = QStringLiteral("DAV:");
    bool sawMultistatus = false;
    QString href;
    bool collection = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Elements are matched by the DAV: namespace and not by prefix, because servers are free
        // to choose the prefix.
        if (xml.isStartElement() && xml.namespaceUri() == dav) {
            if (xml.name() == QLatin1String("multistatus"))
                sawMultistatus = true;
            else if (xml.name() == QLatin1String("response")) {
                // Reset for each response, so that a file listed after a folder does not inherit
                // its path or its folder mark.
                href.clear();
                collection = false;
            } else if (xml.name() == QLatin1String("href"))
                href = xml.readElementText().trimmed();
            else if (xml.name() == QLatin1String("collection"))
                collection = true;
        } else if (xml.isEndElement() && xml.namespaceUri() == dav
            && xml.name() == QLatin1String("response")) {
            // A server may send the href as a full address or as a bare path; taking the path
            // through QUrl handles both. It is taken in encoded form and decoded once, so a name
            // that really contains %20 (sent as %2520) comes out as %20.
            if (!href.isEmpty())
                members->append(
                    {QUrl::fromPercentEncoding(QUrl(href).path(QUrl::FullyEncoded).toUtf8()), collection});
        }
    }
    // A body cut off in the middle leaves an XML error and counts as unreadable, even though some
    // members were already appended.
    return sawMultistatus && !xml.hasError();
}

bool isTreeName(const QString &name)
{
    // The limit counts UTF-16 units. Letters and digits of other scripts pass too, since a name
    // may be written in the user's own language.
    if (name.isEmpty() || name.size() > 100)
        return false;
    const QString allowed = WebSiteExportKWVServerController::allowedSpecialCharactersForTreeName();
    return std::all_of(
        name.begin(), name.end(), [&](QChar c) { return c.isLetterOrNumber() || allowed.contains(c); });
}

QString pathPart(const QString &path)
{
    QString trimmed = path;
    // Folder paths end in a slash, and without this loop the last section would be empty:
    // /space/Smith/ gives Smith.
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    return trimmed.section(QLatin1Char('/'), -1);
}

} // namespace

// The state of the upload under way: what is left to send and where it goes.
struct WebSiteExportKWVServerController::Upload
{
    QString treeName;
    QString folder; // the tree's folder on the server
    // Empty until the upload has chosen a name; failUpload() takes that as a sign that there is
    // nothing to delete on the server.
    QString staging; // the folder the files go to first
    QString localFolder;
    // The first entry is an empty string that stands for the staging folder itself.
    QStringList folders; // relative, parents first
    QStringList files; // relative
    // Index of the next entry to send, moved on when a request starts and not when its answer
    // arrives.
    qsizetype nextFolder = 0;
    qsizetype nextFile = 0;
    // Requests sent and not yet answered. Both the wait between folders and the end of the upload
    // depend on this count.
    int inFlight = 0;
    // Files the server has confirmed; folders are not counted. It feeds the progress level.
    qsizetype done = 0;
    bool failed = false;
    std::shared_ptr<WebSiteExportKWVTreeObject> tree;
};

WebSiteExportKWVServerController::WebSiteExportKWVServerController(
    const QVariantMap &settings, QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // Redirects would carry the account's password to wherever they point.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // An address in the settings wins; without one, the address kept by the last successful login
    // is used.
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    m_server =
        QUrl(settings.value(QStringLiteral("server"), defaults->stringForKey(QLatin1String(K::ServerURL)))
                 .toString());
    m_public =
        QUrl(settings.value(QStringLiteral("public"), defaults->stringForKey(QLatin1String(K::PublicURL)))
                 .toString());
    // Has to be set, like m_server, before secretAccount() is called below, because the key is
    // built from both. Settings saved under a different key then do not match, and the controller
    // starts logged out.
    m_user = settings.value(QStringLiteral("user")).toString();
    // Logged in again only while the secret store still holds the password.
    m_loggedIn = !m_user.isEmpty() && ServiceAddress::isPermitted(m_server)
        && settings.value(QStringLiteral("keychainAccount")).toString() == secretAccount()
        && SecretStore::read(QLatin1String(K::SecretService), secretAccount()).ok();
}

WebSiteExportKWVServerController::~WebSiteExportKWVServerController()
{
    // Cleared first, so that requests ended by the following call cannot report to a delegate
    // while this object is being destroyed.
    m_delegate = nullptr;
    stopAllKWVServerHandlers();
}

QVariantMap WebSiteExportKWVServerController::getSettingsDictionary() const
{
    // The password is not part of the settings. They carry only the key under which the secret
    // store holds it, which the constructor compares and looks up again.
    if (!m_loggedIn)
        return {};
    return {{QStringLiteral("server"), m_server.toString()}, {QStringLiteral("public"), m_public.toString()},
        {QStringLiteral("user"), m_user}, {QStringLiteral("keychainAccount"), secretAccount()}};
}

void WebSiteExportKWVServerController::setServerAddress(const QString &server, const QString &publicAddress)
{
    // The closing slash marks the address as a folder. Many servers answer a folder address
    // without it with a redirect, and redirects are not followed here. An empty address stays
    // empty and is not turned into a lone slash.
    QString folder = server.trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_server = QUrl(folder);
    QString shown = publicAddress.trimmed();
    if (!shown.isEmpty() && !shown.endsWith(QLatin1Char('/')))
        shown += QLatin1Char('/');
    m_public = QUrl(shown);
}

QUrl WebSiteExportKWVServerController::publicURL() const
{
    // Without a separate public address, visitors are sent to the same address the files are
    // uploaded to.
    return m_public.isValid() && !m_public.isEmpty() ? m_public : m_server;
}

bool WebSiteExportKWVServerController::loggedIn() const
{
    return m_loggedIn;
}

QString WebSiteExportKWVServerController::secretAccount() const
{
    // The key depends on m_user and m_server, so a password has to be read or removed before
    // either of them changes; afterwards the old entry cannot be found through this method.
    return m_user + QLatin1Char('@') + ServiceAddress::loggable(m_server);
}

QString WebSiteExportKWVServerController::treeSecretAccount(const QString &treeIdentifier) const
{
    // Built on the tree's identifier and not its name, so the password of a tree is still found
    // after the tree was renamed.
    return secretAccount() + QStringLiteral("#tree-") + treeIdentifier;
}

void WebSiteExportKWVServerController::setUser(const QString &user)
{
    if (user.isEmpty() || user == m_user)
        return;
    // Moves the stored password to the new name. The order matters: secretAccount() follows
    // m_user, so reading and removing come before the assignment and writing comes after it.
    const SecretStore::Result secret = SecretStore::read(QLatin1String(K::SecretService), secretAccount());
    SecretStore::remove(QLatin1String(K::SecretService), secretAccount());
    m_user = user;
    if (secret.ok())
        SecretStore::write(QLatin1String(K::SecretService), secretAccount(), secret.secret);
}

QString WebSiteExportKWVServerController::password() const
{
    if (m_user.isEmpty())
        return {};
    return SecretStore::read(QLatin1String(K::SecretService), secretAccount()).secret;
}

void WebSiteExportKWVServerController::setPassword(const QString &password)
{
    if (!m_user.isEmpty() && !password.isEmpty())
        SecretStore::write(QLatin1String(K::SecretService), secretAccount(), password);
}

QUrl WebSiteExportKWVServerController::urlFor(const QString &relative, bool folder) const
{
    // The relative path is expected unencoded. setPath() encodes it, so a space or a # in a file
    // name stays part of the path. With the server path /dav, the name Smith and folder set, the
    // result is /dav/Smith/.
    QString path = relative;
    if (folder && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    QUrl url = m_server;
    QString base = m_server.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    url.setPath(base + path);
    return url;
}

void WebSiteExportKWVServerController::later(std::function<void()> report)
{
    // Failures found before any request are reported from the event loop, so the caller has
    // returned by the time the delegate hears of them, just as with a real answer. The generation
    // drops the report if everything was stopped meanwhile. The delegate is tested here, so the
    // reports passed in can use it directly.
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation, report = std::move(report)] {
        if (generation == m_generation && m_delegate)
            report();
    });
}

void WebSiteExportKWVServerController::send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
    const QMap<QByteArray, QByteArray> &headers, Done done, const QString &user, const QString &password)
{
    QNetworkRequest request(url);
    // Null means not given. A login passes both values to try an account that is not stored yet; a
    // value left out is taken from the current account. The prepared header serves only requests
    // that name neither.
    if (!user.isNull() || !password.isNull() || m_authorization.isEmpty()) {
        const QString name = user.isNull() ? m_user : user;
        const QString secret = password.isNull() ? this->password() : password;
        request.setRawHeader(
            "Authorization", "Basic " + (name + QLatin1Char(':') + secret).toUtf8().toBase64());
    } else {
        // During an upload: read from the secret store once, not for each of thousands of files.
        request.setRawHeader("Authorization", m_authorization);
    }
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key(), it.value());
    // In milliseconds: a transfer on which nothing moves for 60 seconds is aborted and comes back
    // through finished with status 0, unless an HTTP status had already arrived.
    request.setTransferTimeout(60000);
    QNetworkReply *reply = m_network->sendCustomRequest(request, verb, body);
    // Kept so that stopAllKWVServerHandlers() can abort what is still running.
    m_inFlight.insert(reply);
    const quint64 generation = m_generation;
    connect(
        reply, &QNetworkReply::finished, this, [this, reply, generation, done = std::move(done), verb, url] {
            reply->deleteLater();
            m_inFlight.remove(reply);
            // An answer of an earlier round, or one without a delegate, ends here and done is not
            // called. That is why the callbacks use m_delegate without testing it at their start.
            if (generation != m_generation || !m_delegate)
                return;
            Answer answer;
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            answer.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            answer.body = reply->readAll();
            // For an HTTP refusal such as 404 Qt sets a network error as well. Only the status is
            // kept then, so networkError is filled just when no HTTP answer came.
            if (answer.status == 0) {
                answer.networkError = int(reply->error());
                answer.networkErrorText = reply->errorString();
            }
            if (!succeeded(answer))
                qCInfo(lcWebSpace).noquote()
                    << verb << ServiceAddress::loggable(url) << "answered" << refusal(answer);
            done(answer);
        });
}

bool WebSiteExportKWVServerController::reportedCommonFailure(const Answer &answer)
{
    // True tells the caller that the answer is dealt with and that it must stop. Without a
    // delegate there is nobody to report to, so the caller stops as well. Statuses such as 404,
    // 405 and 412 give false, because their meaning depends on the request and the caller has to
    // explain them.
    if (!m_delegate)
        return true;
    if (answer.status == 0) {
        m_delegate->receivedConnectionError(
            {QLatin1String(K::ErrorDomain), answer.networkError, answer.networkErrorText, {}});
        return true;
    }
    if (answer.status >= 500) {
        m_delegate->receivedServerError(refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
        return true;
    }
    if (answer.status == 400 || answer.status == 401 || answer.status == 403) {
        m_delegate->receivedClientError(refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
        return true;
    }
    return false;
}

void WebSiteExportKWVServerController::stopAllKWVServerHandlers()
{
    // Raised before anything is aborted: abort() emits finished at once, and those handlers must
    // already see a new generation.
    ++m_generation;
    m_authorization.clear();
    // The loop runs over a copy, because the finished handlers remove their reply from m_inFlight
    // while abort() is running.
    const QSet<QNetworkReply *> replies = m_inFlight;
    m_inFlight.clear();
    for (QNetworkReply *reply : replies)
        reply->abort();
    m_upload.reset();
}

// MARK: account

void WebSiteExportKWVServerController::loginUser(const QString &user, const QString &password)
{
    const QString name = user.trimmed();
    // The local checks run in order and the first one that fails is reported, without any request
    // being sent.
    const auto fail = [this](const WebSiteExportKWVError &error) {
        later([this, error] { m_delegate->loginFailedWithError(error); });
    };
    if (!ServiceAddress::isPermitted(m_server))
        return fail(makeError("_WebSiteExport_KWVExport_Error_ServerAddress"));
    if (name.isEmpty() || password.isEmpty())
        return fail(makeError("_WebSiteExport_KWVExport_Error_WrongLogin", 401));
    if (!SecretStore::isAvailable())
        return fail(makeError("_WebSiteExport_KWVExport_Error_NoSecretStore"));
    // Depth 0 asks about the account's folder alone, which is enough to test the address, the name
    // and the password in one request. The typed values are passed along because m_user still
    // holds the previous account.
    send(
        "PROPFIND", m_server, QByteArray(), {{"Depth", "0"}},
        [this, name, password](const Answer &answer) {
            QList<std::pair<QString, bool>> members;
            if (answer.status == 401)
                return m_delegate->loginFailedWithError(
                    makeError("_WebSiteExport_KWVExport_Error_WrongLogin", 401));
            // A 200 means that something answered which does not speak WebDAV, and a 207 without a
            // readable listing is treated the same way: both are reported as no web space. Other
            // answers are shown in the server's own words.
            if (answer.status != 207 || !readMultistatus(answer.body, &members))
                return m_delegate->loginFailedWithError(answer.status == 207 || succeeded(answer)
                        ? makeError("_WebSiteExport_KWVExport_Error_NoWebSpace", answer.status)
                        : refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
            // Done while m_user still holds the old name, so it removes the password of the
            // account used before. Only then does the key change to the new name.
            SecretStore::remove(QLatin1String(K::SecretService), secretAccount());
            m_user = name;
            const SecretStore::Result stored =
                SecretStore::write(QLatin1String(K::SecretService), secretAccount(), password);
            if (!stored.ok())
                return m_delegate->loginFailedWithError(
                    makeError("_WebSiteExport_KWVExport_Error_NoSecretStore"));
            m_loggedIn = true;
            // The addresses are remembered only after a login that worked, so a mistyped one does
            // not become the default for later controllers.
            UserDefaults::standardUserDefaults()->setObjectForKey(
                m_server.toString(), QLatin1String(K::ServerURL));
            if (!m_public.isEmpty())
                UserDefaults::standardUserDefaults()->setObjectForKey(
                    m_public.toString(), QLatin1String(K::PublicURL));
            m_delegate->loggedInUser(name, password);
        },
        name, password);
}

void WebSiteExportKWVServerController::registerNewUser(
    const QString &user, const QString &password, const QString &confirmPassword, const QString &email)
{
    const QString name = user.trimmed();
    const QString address = email.trimmed();
    const auto fail = [this](const WebSiteExportKWVError &error) {
        later([this, error] { m_delegate->registerNewUserFailedWithError(error); });
    };
    if (!ServiceAddress::isPermitted(m_server))
        return fail(makeError("_WebSiteExport_KWVExport_Error_ServerAddress"));
    if (name.isEmpty())
        return fail(makeError("_WebSiteExport_KWVExport_Error_UserEmpty"));
    if (password.isEmpty())
        return fail(makeError("_WebSiteExport_KWVExport_Error_Password_Empty"));
    if (password != confirmPassword)
        return fail(makeError("_WebSiteExport_KWVExport_Error_Password_Mismatch"));
    if (!address.isEmpty() && !address.contains(QLatin1Char('@')))
        return fail(makeError("_WebSiteExport_KWVExport_Error_Email"));
    // No account is created on the server. The request checks that the web space already accepts
    // this name and password; a 401 is therefore reported as a missing account.
    send(
        "PROPFIND", m_server, QByteArray(), {{"Depth", "0"}},
        [this, name, password, address](const Answer &answer) {
            QList<std::pair<QString, bool>> members;
            if (answer.status == 401)
                return m_delegate->registerNewUserFailedWithError(
                    makeError("_WebSiteExport_KWVExport_Error_NoAccount", 401));
            // A 207 whose body cannot be read counts as success by its status and so ends as no
            // web space, as does a plain 200.
            if (answer.status != 207 || !readMultistatus(answer.body, &members))
                return m_delegate->registerNewUserFailedWithError(succeeded(answer)
                        ? makeError("_WebSiteExport_KWVExport_Error_NoWebSpace", answer.status)
                        : refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
            const QByteArray profile = QJsonDocument(
                QJsonObject {{QStringLiteral("name"), name},
                    {QStringLiteral("emailaddress"),
                        address}}).toJson();
            // Name and password are passed again, because the new account has not become the
            // current one. This method does not store them or mark the controller as logged in;
            // the delegate receives them.
            send(
                "PUT", urlFor(QLatin1String(K::ProfileFileName)), profile,
                {{"Content-Type", "application/json"}},
                [this, name, password, address](const Answer &written) {
                    if (!succeeded(written))
                        return m_delegate->registerNewUserFailedWithError(
                            refusedError("_WebSiteExport_KWVExport_Error_Refused", written));
                    m_delegate->registeredNewUser(name, password, address);
                },
                name, password);
        },
        name, password);
}

void WebSiteExportKWVServerController::getUserProfile()
{
    send("GET", urlFor(QLatin1String(K::ProfileFileName)), QByteArray(), {}, [this](const Answer &answer) {
        QVariantMap profile {{QStringLiteral("name"), m_user}, {QStringLiteral("emailaddress"), QString()}};
        // A web space without a profile file is not an error: the delegate gets the login name and
        // an empty e-mail address.
        if (answer.status == 404)
            return m_delegate->downloadedUserProfile(profile);
        if (reportedCommonFailure(answer))
            return;
        if (!succeeded(answer))
            return m_delegate->getUserProfileFailedWithError(
                refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
        // A body that is not JSON gives an empty object, and the e-mail address then stays empty.
        const QJsonObject stored = QJsonDocument::fromJson(answer.body).object();
        if (stored.contains(QStringLiteral("emailaddress")))
            profile[QStringLiteral("emailaddress")] = stored.value(QStringLiteral("emailaddress")).toString();
        // The name is the one this computer logs in with.
        m_delegate->downloadedUserProfile(profile);
    });
}

void WebSiteExportKWVServerController::editUser(const QString &user, const QString &newUser,
    const QString &newUserPassword, const QString &confirmNewUserPassword, const QString &email)
{
    // A blank new name means that the name stays.
    const QString name = newUser.trimmed().isEmpty() ? user : newUser.trimmed();
    const auto fail = [this](const WebSiteExportKWVError &error) {
        later([this, error] { m_delegate->editUserFailedWithError(error); });
    };
    if (newUserPassword != confirmNewUserPassword)
        return fail(makeError("_WebSiteExport_KWVExport_Error_Password_Mismatch"));
    const QString address = email.trimmed();
    // A null address leaves the profile on the server alone, while an empty one is allowed and
    // clears the stored address.
    if (!email.isNull() && !address.isEmpty() && !address.contains(QLatin1Char('@')))
        return fail(makeError("_WebSiteExport_KWVExport_Error_Email"));
    const QString secret = newUserPassword.isEmpty() ? password() : newUserPassword;
    // What did not change stays null, and the delegate receives it that way, so it can tell an
    // unchanged name or password from a new one.
    const QString changedName = name != m_user ? name : QString();
    const QString changedPassword = newUserPassword.isEmpty() ? QString() : newUserPassword;
    // The e-mail address lives in the profile on the web space; name and password on this computer,
    // checked by a log-in before they are kept.
    const auto writeProfile = [this, name, secret, email, address, changedName, changedPassword] {
        if (email.isNull())
            return m_delegate->editedUser(changedName, changedPassword, QString());
        const QByteArray profile = QJsonDocument(
            QJsonObject {{QStringLiteral("name"), name},
                {QStringLiteral("emailaddress"),
                    address}}).toJson();
        // Sent with the new name and password, since this object still holds the old ones at this
        // point.
        send(
            "PUT", urlFor(QLatin1String(K::ProfileFileName)), profile, {{"Content-Type", "application/json"}},
            [this, address, changedName, changedPassword](const Answer &answer) {
                if (reportedCommonFailure(answer))
                    return;
                if (!succeeded(answer))
                    return m_delegate->editUserFailedWithError(
                        refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
                m_delegate->editedUser(changedName, changedPassword, address);
            },
            name, secret);
    };
    // With the same name and password there is nothing to prove by a login, and only the profile
    // may need writing.
    if (changedName.isNull() && changedPassword.isNull()) {
        writeProfile();
        return;
    }
    // The new name and password must be accepted by the server before the profile is written with
    // them. The status is enough here; the listing itself is not read.
    send(
        "PROPFIND", m_server, QByteArray(), {{"Depth", "0"}},
        [this, writeProfile](const Answer &answer) {
            if (answer.status == 401)
                return m_delegate->editUserFailedWithError(
                    makeError("_WebSiteExport_KWVExport_Error_WrongLogin", 401));
            if (answer.status != 207)
                return m_delegate->editUserFailedWithError(
                    refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
            writeProfile();
        },
        name, secret);
}

// MARK: trees

QList<WebSiteExportKWVTreeObject *> WebSiteExportKWVServerController::trees() const
{
    // The pointers are borrowed. m_trees owns the objects, and a later getTrees() replaces that
    // list, so they must not be kept beyond it.
    QList<WebSiteExportKWVTreeObject *> out;
    for (const auto &tree : m_trees)
        out.append(tree.get());
    return out;
}

WebSiteExportKWVTreeObject *WebSiteExportKWVServerController::knownTree(const QString &name) const
{
    for (const auto &tree : m_trees)
        if (tree->treeName().compare(name, Qt::CaseInsensitive) == 0)
            return tree.get();
    return nullptr;
}

QByteArray WebSiteExportKWVServerController::treeDescription(
    const WebSiteExportKWVTreeObject &tree, const QString &identifier, int status) const
{
    // This is the content of the tree file that listTrees() reads back, so the keys must match in
    // both places. The identifier is a parameter because an upload may store another database than
    // the one the tree names. Status 1 goes with an uploaded site, 0 with a tree that has just
    // been made or was emptied.
    return QJsonDocument(
        QJsonObject {{QStringLiteral("name"), tree.treeName()}, {QStringLiteral("hidden"), !tree.isPublic()},
            {QStringLiteral("protected"), tree.isProtected()},
            {QStringLiteral("databaseIdentifier"), identifier},
            {QStringLiteral("identifier"), tree.identifier()}, {QStringLiteral("status"), status}})
        .toJson();
}

void WebSiteExportKWVServerController::listTrees(
    std::function<void(bool, const QList<std::shared_ptr<WebSiteExportKWVTreeObject>> &)> done,
    std::function<void(const Answer &)> failed)
{
    // Depth 1 lists the account's folder and what lies directly in it. Then the tree file of every
    // candidate folder is fetched. An answer other than 207 goes to failed, and a 207 that cannot
    // be read goes to done with false.
    send("PROPFIND", m_server, QByteArray(), {{"Depth", "1"}}, [this, done, failed](const Answer &answer) {
        QList<std::pair<QString, bool>> members;
        if (answer.status != 207)
            return failed(answer);
        if (!readMultistatus(answer.body, &members))
            return done(false, {});
        QStringList folders;
        const auto bare = [](QString path) {
            while (path.endsWith(QLatin1Char('/')))
                path.chop(1);
            return path;
        };
        // The server lists the folder that was asked for among its own members. Both paths are
        // compared decoded and without closing slashes, so /dav/anna and /dav/anna/ count as the
        // same.
        const QString base = bare(QUrl::fromPercentEncoding(m_server.path(QUrl::FullyEncoded).toUtf8()));
        for (const auto &[path, collection] : members) {
            const QString name = pathPart(path);
            // The account's folder itself, and staging or set-aside folders (their names hold a dot).
            if (!collection || bare(path) == base || name.contains(QLatin1Char('.')))
                continue;
            folders.append(name);
        }
        // The list and the counter are shared by the callbacks of the GET requests and live until
        // the last of them is gone.
        auto found = std::make_shared<QList<std::shared_ptr<WebSiteExportKWVTreeObject>>>();
        auto left = std::make_shared<qsizetype>(folders.size());
        // Without folders no GET would be sent, the counter would not be brought to zero and done
        // would not be called.
        if (folders.isEmpty())
            return done(true, {});
        const QString database = m_delegate ? m_delegate->packageDatabaseIdentifier() : QString();
        for (const QString &folder : folders) {
            send("GET", urlFor(folder + QLatin1Char('/') + QLatin1String(K::TreeFileName)), QByteArray(), {},
                [done, found, left, folder, database](const Answer &file) {
                    const QJsonObject json = QJsonDocument::fromJson(file.body).object();
                    // A folder without a readable tree file is no tree of this program and is left
                    // out. It still counts down below, otherwise the list would not be completed.
                    if (succeeded(file) && json.contains(QStringLiteral("name"))) {
                        auto tree = std::make_shared<WebSiteExportKWVTreeObject>();
                        tree->setTreeName(json.value(QStringLiteral("name")).toString());
                        tree->setFolderName(folder);
                        tree->setStatus(json.value(QStringLiteral("status")).toInt());
                        tree->setPublic(!json.value(QStringLiteral("hidden")).toBool());
                        tree->setProtected(json.value(QStringLiteral("protected")).toBool());
                        tree->setIdentifier(json.value(QStringLiteral("identifier")).toString());
                        tree->setDatabaseIdentifier(
                            json.value(QStringLiteral("databaseIdentifier")).toString());
                        // An empty identifier of the open database matches no tree, not even one
                        // whose own identifier is empty.
                        tree->setFromSameDatabase(
                            !database.isEmpty() && tree->databaseIdentifier() == database);
                        found->append(tree);
                    }
                    // The answers can arrive in a different order from the requests, so sorting
                    // waits for the last one. With three folders the counter goes 3, 2, 1, 0, and
                    // done runs once.
                    if (--*left == 0) {
                        std::sort(found->begin(), found->end(), [](const auto &a, const auto &b) {
                            return a->treeName().compare(b->treeName(), Qt::CaseInsensitive) < 0;
                        });
                        done(true, *found);
                    }
                });
        }
    });
}

void WebSiteExportKWVServerController::getTrees()
{
    listTrees(
        [this](bool ok, const QList<std::shared_ptr<WebSiteExportKWVTreeObject>> &trees) {
            if (!ok)
                return m_delegate->receivedUnknownError(makeError("_WebSiteExport_KWVExport_Error_Garbage"));
            // The old objects may be released here, so the delegate gets the new pointers right
            // after.
            m_trees = trees;
            m_delegate->downloadedTrees(this->trees());
        },
        [this](const Answer &answer) {
            if (!reportedCommonFailure(answer))
                m_delegate->getTreesFailedWithError(
                    refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
        });
}

QUrl WebSiteExportKWVServerController::URLForTree(const QString &treeName) const
{
    const WebSiteExportKWVTreeObject *tree = knownTree(treeName);
    QUrl url = publicURL();
    QString base = url.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The folder name is used when the tree is known, because for a hidden tree it differs from
    // the name. With the public path /anna and a visible tree Smith the result is
    // /anna/Smith/index.html.
    url.setPath(base + (tree ? tree->folderName() : treeName) + QLatin1Char('/')
        + WebSiteExportHTMLIndexPage::defaultFileName());
    return url;
}

void WebSiteExportKWVServerController::deleteTree(const QString &treeName)
{
    const WebSiteExportKWVTreeObject *tree = knownTree(treeName);
    if (!tree) {
        later([this] {
            m_delegate->deleteTreeFailedWithError(makeError("_WebSiteExport_KWVExport_Error_NoTree"));
        });
        return;
    }
    // Copied now, because the tree object may be replaced by a new list before the server answers.
    const QString identifier = tree->identifier();
    send("DELETE", urlFor(tree->folderName(), true), QByteArray(), {},
        [this, treeName, identifier](const Answer &answer) {
            if (reportedCommonFailure(answer))
                return;
            if (!succeeded(answer))
                return m_delegate->deleteTreeFailedWithError(
                    refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
            // The password goes only after the server has confirmed the deletion; a refused DELETE
            // leaves the tree usable.
            SecretStore::remove(QLatin1String(K::SecretService), treeSecretAccount(identifier));
            m_delegate->deletedTree(treeName);
        });
}

void WebSiteExportKWVServerController::registerNewTree(const QString &treeName, const QString &treePassword,
    const QString &confirmTreePassword, bool hideTree, const QString &uniqueDatabaseIdentifier)
{
    const QString name = treeName.trimmed();
    const auto fail = [this](const WebSiteExportKWVError &error) {
        later([this, error] { m_delegate->registerNewTreeFailedWithError(error); });
    };
    if (!isTreeName(name))
        return fail(makeError("_WebSiteExport_KWVExport_Error_TreeName"));
    if (knownTree(name))
        return fail(makeError("_WebSiteExport_KWVExport_Error_TreeExists", 0, name));
    // Null means a tree without protection. An empty but not null password means that protection
    // was wanted and nothing was typed, which is an error.
    if (!treePassword.isNull() && treePassword.isEmpty())
        return fail(makeError("_WebSiteExport_KWVExport_Error_Password_Empty"));
    if (treePassword != confirmTreePassword)
        return fail(makeError("_WebSiteExport_KWVExport_Error_Password_Mismatch"));
    auto tree = std::make_shared<WebSiteExportKWVTreeObject>();
    tree->setTreeName(name);
    tree->setPublic(!hideTree);
    tree->setProtected(!treePassword.isNull());
    // Stays with the tree through later renaming and is the key to its password in the secret
    // store.
    tree->setIdentifier(randomLetters(16));
    // A hidden tree's address cannot be guessed from its name.
    tree->setFolderName(hideTree ? randomLetters(16) : name);
    tree->setDatabaseIdentifier(uniqueDatabaseIdentifier);
    tree->setFromSameDatabase(true);
    // Stored before the first request, so that no protected tree is created on the server whose
    // password could not be kept here.
    if (tree->isProtected()
        && !SecretStore::write(
            QLatin1String(K::SecretService), treeSecretAccount(tree->identifier()), treePassword)
                .ok())
        return fail(makeError("_WebSiteExport_KWVExport_Error_NoSecretStore"));
    send("MKCOL", urlFor(tree->folderName(), true), QByteArray(), {},
        [this, tree, treePassword](const Answer &made) {
            // A WebDAV server answers 405 to MKCOL when the address is already taken. This finds
            // trees that m_trees does not know of.
            if (made.status == 405)
                return m_delegate->registerNewTreeFailedWithError(
                    makeError("_WebSiteExport_KWVExport_Error_TreeExists", 405, tree->treeName()));
            if (reportedCommonFailure(made))
                return;
            if (!succeeded(made))
                return m_delegate->registerNewTreeFailedWithError(
                    refusedError("_WebSiteExport_KWVExport_Error_Refused", made));
            send("PUT", urlFor(tree->folderName() + QLatin1Char('/') + QLatin1String(K::TreeFileName)),
                treeDescription(*tree, tree->databaseIdentifier(), 0), {{"Content-Type", "application/json"}},
                [this, tree, treePassword](const Answer &written) {
                    if (reportedCommonFailure(written))
                        return;
                    if (!succeeded(written))
                        return m_delegate->registerNewTreeFailedWithError(
                            refusedError("_WebSiteExport_KWVExport_Error_Refused", written));
                    // Only a tree whose folder and tree file both exist joins the list. The fields
                    // set here describe it as the current tree, and finishUploadMove() later takes
                    // the database identifier from them.
                    m_trees.append(tree);
                    m_treeName = tree->treeName();
                    m_status = 0;
                    m_databaseIdentifier = tree->databaseIdentifier();
                    m_delegate->registeredNewTree(tree->treeName(), treePassword, tree->isPublic());
                });
        });
}

void WebSiteExportKWVServerController::editTree(const QString &treeName, const QString &newTree,
    const QString &newTreePassword, const QString &confirmNewTreePassword, bool hideTree, const QString &)
{
    const auto fail = [this](const WebSiteExportKWVError &error) {
        later([this, error] { m_delegate->editTreeFailedWithError(error); });
    };
    WebSiteExportKWVTreeObject *known = knownTree(treeName);
    if (!known)
        return fail(makeError("_WebSiteExport_KWVExport_Error_NoTree"));
    // Null keeps the present name; an empty one is checked like any other and refused.
    const QString name = newTree.isNull() ? known->treeName() : newTree.trimmed();
    if (!isTreeName(name))
        return fail(makeError("_WebSiteExport_KWVExport_Error_TreeName"));
    // Finding the tree itself is allowed, so a change from smith to Smith goes through.
    if (const WebSiteExportKWVTreeObject *other = knownTree(name); other && other != known)
        return fail(makeError("_WebSiteExport_KWVExport_Error_TreeExists", 0, name));
    if (newTreePassword != confirmNewTreePassword)
        return fail(makeError("_WebSiteExport_KWVExport_Error_Password_Mismatch"));
    const bool keepsPassword = known->isProtected() && newTreePassword == known->treePassword();
    // Unlike in registerNewTree(), null and empty mean the same here: the tree is to have no
    // password.
    const bool protect = !newTreePassword.isEmpty();
    // The hosted files were written for the old protection: they come down and the site goes up again.
    const bool protectionChanged = protect != known->isProtected() || (protect && !keepsPassword);
    // The changes are made on a copy. The object in m_trees, which may be on display, is changed
    // only after the server has accepted the new tree file.
    auto edited = std::make_shared<WebSiteExportKWVTreeObject>();
    edited->setFromMap(known->toMap());
    edited->setTreeName(name);
    edited->setPublic(!hideTree);
    edited->setProtected(protect);
    // Hiding a visible tree moves it to a random folder, and showing a hidden one moves it to its
    // name. A visible tree that stays visible follows its new name, while a hidden one keeps its
    // random folder, so renaming it changes only the tree file and not the address.
    if (hideTree != !known->isPublic())
        edited->setFolderName(hideTree ? randomLetters(16) : name);
    else if (!hideTree)
        edited->setFolderName(name);
    if (protect && !keepsPassword
        && !SecretStore::write(
            QLatin1String(K::SecretService), treeSecretAccount(edited->identifier()), newTreePassword)
                .ok())
        return fail(makeError("_WebSiteExport_KWVExport_Error_NoSecretStore"));
    if (!protect)
        SecretStore::remove(QLatin1String(K::SecretService), treeSecretAccount(edited->identifier()));
    // The protection change takes the site off the server, so the tree goes back to the status of
    // one without an upload.
    const int status = protectionChanged ? 0 : known->status();
    const QString oldFolder = known->folderName();

    // The order on the server is: move the folder if its name changed, empty it if the protection
    // changed, then write the tree file. The pieces are lambdas, so that the steps not needed can
    // be skipped.
    const auto writeDescription = [this, edited, status, protectionChanged, treeName] {
        const auto put = [this, edited, status, protectionChanged, treeName] {
            send("PUT", urlFor(edited->folderName() + QLatin1Char('/') + QLatin1String(K::TreeFileName)),
                treeDescription(*edited, edited->databaseIdentifier(), status),
                {{"Content-Type", "application/json"}},
                [this, edited, status, protectionChanged, treeName](const Answer &written) {
                    if (reportedCommonFailure(written))
                        return;
                    if (!succeeded(written))
                        return m_delegate->editTreeFailedWithError(
                            refusedError("_WebSiteExport_KWVExport_Error_Refused", written));
                    edited->setStatus(status);
                    // Changed in place: the pane shows these very objects.
                    for (const auto &tree : m_trees)
                        if (tree->treeName() == treeName)
                            tree->setFromMap(edited->toMap());
                    m_lastEditNeedsUpload = protectionChanged;
                    m_delegate->editedTree(edited->treeName());
                });
        };
        if (!protectionChanged)
            return put();
        // The site comes down whole (its files were written for the old protection), the folder stays.
        send("DELETE", urlFor(edited->folderName(), true), QByteArray(), {},
            [this, edited, put](const Answer &gone) {
                if (reportedCommonFailure(gone))
                    return;
                // Sent also after answers to DELETE that are not common failures, such as a 404
                // for a folder already gone. If the folder is in fact still there, MKCOL is
                // refused and that refusal is reported.
                send("MKCOL", urlFor(edited->folderName(), true), QByteArray(), {},
                    [this, put](const Answer &made) {
                        if (reportedCommonFailure(made))
                            return;
                        if (!succeeded(made))
                            return m_delegate->editTreeFailedWithError(
                                refusedError("_WebSiteExport_KWVExport_Error_Refused", made));
                        put();
                    });
            });
    };
    if (edited->folderName() == oldFolder)
        return writeDescription();
    // WebDAV takes the target of a move from this header, which needs the encoded address and not
    // the readable one. Overwrite F makes the server answer 412 instead of replacing a folder that
    // already has this name.
    const QByteArray destination = urlFor(edited->folderName(), true).toString(QUrl::FullyEncoded).toUtf8();
    send("MOVE", urlFor(oldFolder, true), QByteArray(), {{"Destination", destination}, {"Overwrite", "F"}},
        [this, writeDescription, name](const Answer &moved) {
            if (moved.status == 412)
                return m_delegate->editTreeFailedWithError(
                    makeError("_WebSiteExport_KWVExport_Error_TreeExists", 412, name));
            if (reportedCommonFailure(moved))
                return;
            if (!succeeded(moved))
                return m_delegate->editTreeFailedWithError(
                    refusedError("_WebSiteExport_KWVExport_Error_Refused", moved));
            writeDescription();
        });
}

// MARK: upload

QString WebSiteExportKWVServerController::localizedErrorDescriptionForKWVError(
    const WebSiteExportKWVError &error) const
{
    // An empty result tells the caller that this controller has no text for the error, as with
    // errors of another domain.
    if (error.domain != QLatin1String(K::ErrorDomain) || error.localizedDescription.isEmpty())
        return QString();
    return error.localizedDescription;
}

void WebSiteExportKWVServerController::failUpload(const WebSiteExportKWVError &error)
{
    // Several requests can fail together. The first failure empties m_upload, and while it is
    // empty a further one returns here, so the delegate hears of one failure only.
    if (!m_upload)
        return;
    // The prepared header belongs to the upload. With it gone, the DELETE below reads the password
    // from the secret store again.
    m_authorization.clear();
    // Copied before reset() destroys the state. The delegate is called last, when nothing of the
    // failed upload is left.
    const QString staging = m_upload->staging;
    m_upload.reset();
    // The staging folder goes; the hosted tree was never touched.
    if (!staging.isEmpty())
        send("DELETE", urlFor(staging, true), QByteArray(), {}, [](const Answer &) {});
    if (m_delegate)
        m_delegate->uploadFailedWithError(error);
}

void WebSiteExportKWVServerController::uploadTree(
    const QString &treeName, const QString &folder, const QList<Person *> &)
{
    m_upload = std::make_unique<Upload>();
    m_upload->treeName = treeName;
    m_upload->localFolder = folder;
    m_treeName = treeName;
    if (m_delegate) {
        m_delegate->uploadDidReachProgressInformativeText(
            text("_WebSiteExport_KWVExport_Progress_Preparing"));
        m_delegate->uploadDidReachLevel(0);
    }
    // The tree is read from the server again: the upload may start before the pane's list arrived.
    listTrees(
        [this, treeName](bool ok, const QList<std::shared_ptr<WebSiteExportKWVTreeObject>> &trees) {
            // Each callback of an upload starts with this test, because the upload may have failed
            // or been stopped since the request was sent.
            if (!m_upload)
                return;
            if (!ok)
                return failUpload(makeError("_WebSiteExport_KWVExport_Error_Garbage"));
            // The pane's list stays as it is (it shows the objects of m_trees) until it asks again.
            std::shared_ptr<WebSiteExportKWVTreeObject> tree;
            for (const auto &candidate : trees)
                if (candidate->treeName() == treeName)
                    tree = candidate;
            if (!tree)
                return failUpload(makeError("_WebSiteExport_KWVExport_Error_NoTree"));
            // The reference points into m_upload, which failUpload() destroys; that is why every
            // failure below returns at once.
            Upload &upload = *m_upload;
            upload.tree = tree;
            upload.folder = tree->folderName();
            if (tree->isProtected()) {
                const SecretStore::Result secret =
                    SecretStore::read(QLatin1String(K::SecretService), treeSecretAccount(tree->identifier()));
                if (!secret.ok() || secret.secret.isEmpty())
                    return failUpload(makeError("_WebSiteExport_KWVExport_Error_TreePasswordUnknown"));
                Message error;
                m_delegate->uploadDidBeginLongTask();
                // Works on the local export folder itself and runs before the folder is walked, so
                // that the lists below show the files as they are after protection.
                const bool sealed =
                    WebSiteProtector::protectFolder(upload.localFolder, secret.secret, &error);
                m_delegate->uploadDidEndLongTask();
                if (!sealed)
                    return failUpload({QLatin1String(K::ErrorDomain), 0, error.text(), {}});
            }
            const QDir root(upload.localFolder);
            // Hidden entries are not asked for, so on systems where a leading dot hides a file the
            // exporter's own file list is not uploaded. Symbolic links are left out as well.
            QDirIterator it(upload.localFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString relative = root.relativeFilePath(path);
                if (it.fileInfo().isDir())
                    upload.folders.append(relative);
                else if (relative != QLatin1String(K::TreeFileName))
                    upload.files.append(relative);
            }
            if (upload.files.isEmpty())
                return failUpload(makeError("_WebSiteExport_KWVExport_Error_EmptySite"));
            // Fewer slashes come first, so media (0) is created before media/thumbs (1). MKCOL
            // fails when the parent folder is missing.
            std::sort(upload.folders.begin(), upload.folders.end(), [](const QString &a, const QString &b) {
                return a.count(QLatin1Char('/')) < b.count(QLatin1Char('/'));
            });
            // The dot in the name keeps the folder out of the tree list, where listTrees() skips
            // such names. The random end keeps it apart from the staging folder of another upload.
            upload.staging = upload.folder + QStringLiteral(".upload-") + randomLetters(8);
            m_authorization = "Basic " + (m_user + QLatin1Char(':') + password()).toUtf8().toBase64();
            // Added after sorting. uploadNext() turns the empty name into the staging folder,
            // which must exist before its subfolders.
            upload.folders.prepend(QString());
            uploadNext();
        },
        [this](const Answer &answer) {
            if (m_upload)
                failUpload(refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
        });
}

void WebSiteExportKWVServerController::uploadNext()
{
    if (!m_upload || m_upload->failed)
        return;
    Upload &upload = *m_upload;
    // The folders one after the other (a folder must be there before what goes into it).
    if (upload.nextFolder < upload.folders.size()) {
        // An answer is still due, and its callback calls this method again.
        if (upload.inFlight > 0)
            return;
        // The index moves on before the request is sent, so the next call takes the following
        // folder.
        const QString relative = upload.folders.at(upload.nextFolder++);
        ++upload.inFlight;
        send("MKCOL",
            urlFor(relative.isEmpty() ? upload.staging : upload.staging + QLatin1Char('/') + relative, true),
            QByteArray(), {}, [this](const Answer &answer) {
                if (!m_upload)
                    return;
                --m_upload->inFlight;
                if (!succeeded(answer))
                    return failUpload(refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
                uploadNext();
            });
        return;
    }
    // Fills the free places up to the limit. With ten files the first call sends six, and each
    // answer then starts one more until none is left.
    while (upload.inFlight < uploadConnections && upload.nextFile < upload.files.size()) {
        const QString relative = upload.files.at(upload.nextFile++);
        QFile file(QDir(upload.localFolder).filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            return failUpload(makeError("_WebSiteExport_KWVExport_Error_ReadFile", 0, relative));
        ++upload.inFlight;
        // The content is read into memory as a whole, so the file can close at the end of this
        // turn while the request is still running.
        send("PUT", urlFor(upload.staging + QLatin1Char('/') + relative), file.readAll(), {},
            [this, relative](const Answer &answer) {
                if (!m_upload)
                    return;
                --m_upload->inFlight;
                if (!succeeded(answer))
                    return failUpload(refusedError("_WebSiteExport_KWVExport_Error_Refused", answer));
                ++m_upload->done;
                // The extra 1 stands for publishing: with nine files all sent the level is 100 * 9
                // / 10 = 90, and 100 is reported only when the site is in place.
                m_delegate->uploadDidReachLevel(
                    float(100.0 * double(m_upload->done) / double(m_upload->files.size() + 1)));
                // Tests m_upload again, since the delegate may have stopped the upload in the call
                // just before.
                uploadNext();
            });
    }
    // No file left to start is not enough: up to six may still be on their way. Publishing waits
    // until the last of them is confirmed.
    if (upload.inFlight == 0 && upload.nextFile >= upload.files.size())
        finishUploadMove();
}

void WebSiteExportKWVServerController::finishUploadMove()
{
    Upload &upload = *m_upload;
    // Keeps the count above zero during publishing, so that uploadNext() would not start it a
    // second time.
    ++upload.inFlight;
    // The database of the current tree is recorded if there is one; otherwise the identifier
    // already on the server is kept.
    const QString identifier =
        m_databaseIdentifier.isEmpty() ? upload.tree->databaseIdentifier() : m_databaseIdentifier;
    // The tree file goes in last and into the staging folder, so the site and its new status 1
    // appear together with the move. The walk over the local folder left out a file of this name
    // for that reason.
    send("PUT", urlFor(upload.staging + QLatin1Char('/') + QLatin1String(K::TreeFileName)),
        treeDescription(*upload.tree, identifier, 1), {{"Content-Type", "application/json"}},
        [this](const Answer &written) {
            if (!m_upload)
                return;
            if (!succeeded(written))
                return failUpload(refusedError("_WebSiteExport_KWVExport_Error_Refused", written));
            m_delegate->uploadDidBeginLongTask();
            m_delegate->uploadDidReachProgressInformativeText(
                text("_WebSiteExport_KWVExport_Progress_Publishing"));
            const QByteArray destination =
                urlFor(m_upload->folder, true).toString(QUrl::FullyEncoded).toUtf8();
            // Overwrite T asks the server to replace the hosted folder in this one request. Until
            // then the old site stays as it was.
            send("MOVE", urlFor(m_upload->staging, true), QByteArray(),
                {{"Destination", destination}, {"Overwrite", "T"}}, [this, destination](const Answer &moved) {
                    if (!m_upload)
                        return;
                    const QString name = m_upload->treeName;
                    // Shared by both ways of publishing. The name is held as a copy, because
                    // m_upload is emptied before the delegate is told.
                    const auto finished = [this, name] {
                        m_upload.reset();
                        m_authorization.clear();
                        m_delegate->uploadDidEndLongTask();
                        m_delegate->uploadDidReachLevel(100);
                        m_delegate->uploadedTree(name);
                    };
                    if (succeeded(moved))
                        return finished();
                    // With no answer it is unknown whether the move took place, and after a
                    // refused login the other requests would be refused too, so the second way is
                    // not tried.
                    if (moved.status == 0 || moved.status == 401)
                        return failUpload(refusedError("_WebSiteExport_KWVExport_Error_Refused", moved));
                    // A server that refuses to move onto a folder: the old site aside, the new one
                    // in, the old one deleted.
                    const QString aside = m_upload->folder + QStringLiteral(".old-") + randomLetters(8);
                    send("MOVE", urlFor(m_upload->folder, true), QByteArray(),
                        {{"Destination", urlFor(aside, true).toString(QUrl::FullyEncoded).toUtf8()},
                            {"Overwrite", "F"}},
                        [this, destination, aside, finished](const Answer &setAside) {
                            if (!m_upload)
                                return;
                            // Nothing was moved in this case, so there is nothing to put back, and
                            // failUpload() removes the staging folder.
                            if (!succeeded(setAside))
                                return failUpload(
                                    refusedError("_WebSiteExport_KWVExport_Error_Refused", setAside));
                            send("MOVE", urlFor(m_upload->staging, true), QByteArray(),
                                {{"Destination", destination}, {"Overwrite", "F"}},
                                [this, aside, finished](const Answer &in) {
                                    if (!m_upload)
                                        return;
                                    if (!succeeded(in)) {
                                        // The old site goes back where it was.
                                        const QByteArray back = urlFor(m_upload->folder, true)
                                                                    .toString(QUrl::FullyEncoded)
                                                                    .toUtf8();
                                        // Sent before failUpload(), which empties m_upload and
                                        // with it the folder name used for the destination.
                                        send("MOVE", urlFor(aside, true), QByteArray(),
                                            {{"Destination", back}, {"Overwrite", "F"}},
                                            [](const Answer &) {});
                                        return failUpload(
                                            refusedError("_WebSiteExport_KWVExport_Error_Refused", in));
                                    }
                                    // The new site is already in place, so the answer is not
                                    // waited for and a refusal does not turn the upload into a
                                    // failure.
                                    send("DELETE", urlFor(aside, true), QByteArray(), {},
                                        [](const Answer &) {});
                                    finished();
                                });
                        });
                });
        });
}

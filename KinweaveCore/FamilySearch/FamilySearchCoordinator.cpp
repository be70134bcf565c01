/*
 * Runs one document's session with the service: login, a serial job queue and the background tasks
 * a login starts. A login is a chain of requests, token, current user, their person, ordinance
 * access, where each answer starts the next step and finishLogin or failLogin ends it. Login steps
 * and jobs go out through send, which hands the answer to the done function of its Exchange.
 * m_session ties these callbacks together: logging out, failing or replacing a login raises it,
 * and an answer or timer holding an older number is ignored. Jobs queued during a login wait for
 * its end, then run one at a time, so a new request starts only from the answer to the last.
 */
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"

#include "KinweaveCore/FamilySearch/FamilySearchBackgroundTasks.h"

#include "KinweaveCore/FamilySearch/FamilySearchGedcomX.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"
#include "KinweaveCore/FamilySearch/FamilySearchLogging.h"
#include "KinweaveCore/FamilySearch/FamilySearchMessages.h"
#include "KinweaveCore/Support/ServiceAddress.h"

#include "platform/NotificationCenter.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace K = FamilySearchKeys;

namespace {

// Counts the first try too: five answers of 429 lead to a wait and another try, the sixth ends the
// exchange as failed.
constexpr int maximumAttempts = 6;
// A service that names a longer wait is waited for this long at most before the next try.
constexpr int longestWaitSeconds = 120;

UserDefaults *defaults()
{
    return UserDefaults::standardUserDefaults();
}

// A setting that is missing or holds only blanks counts as not set, so clearing the field brings
// the fallback address back.
QUrl addressSetting(const char *key, const char *fallback)
{
    const QString text = defaults()->stringForKey(QLatin1String(key)).trimmed();
    return QUrl(text.isEmpty() ? QLatin1String(fallback) : text);
}

// Joins a service path to a base address that may have a path of its own. Trailing slashes of the
// base go first, since the paths passed in begin with one: a base path "/proxy/" and
// "/platform/users/current" give "/proxy/platform/users/current", not a double slash.
QUrl below(const QUrl &base, const QString &path)
{
    QUrl url = base;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

// Form fields as the token endpoint reads them: every reserved character escaped (a password may
// hold "&", "+" or "=").
QByteArray formField(const char *name, const QString &value)
{
    // The name goes in unescaped, so it must be a plain literal. A value "a&b=c" becomes
    // "a%26b%3Dc" and stays one field.
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

// Seconds to wait from a Retry-After header: a number of seconds or an HTTP date; 1 without one.
int secondsToWait(const QByteArray &header)
{
    bool ok = false;
    const int seconds = header.trimmed().toInt(&ok);
    // The number form is tried first and clamped: "300" gives 120, "-5" gives 0, which means a new
    // try from the next pass of the event loop.
    if (ok)
        return std::clamp(seconds, 0, longestWaitSeconds);
    // A date becomes the distance from now, so a moment already past gives 0. The clamp works on
    // 64 bits before the cast, so a far date cannot overflow the int.
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(header.trimmed()), Qt::RFC2822Date);
    if (when.isValid())
        return int(std::clamp<qint64>(QDateTime::currentDateTimeUtc().secsTo(when), 0, longestWaitSeconds));
    return 1;
}

// Both the writers and the readers of the per-tree settings must build their key here; otherwise "
// Smith " and "Smith" would be remembered as two trees.
QString treeKeyOf(const QString &treeName)
{
    return treeName.trimmed();
}

// One presenter serves the coordinators of all documents. As a static inside the function it is
// built at first use, so it can be set however early; until then it is empty, which callers must
// test.
FamilySearchCoordinator::ErrorPresenter &errorPresenter()
{
    static FamilySearchCoordinator::ErrorPresenter presenter;
    return presenter;
}

} // namespace

// The automatic login of a tree: the remembered account and its stored password.
class FamilySearchCoordinator::AutoLoginDelegate : public FamilySearchLoginDelegate
{
public:
    AutoLoginDelegate(FamilySearchCoordinator *coordinator, QString account, QString password)
        : m_coordinator(coordinator)
        , m_account(std::move(account))
        , m_password(std::move(password))
    {
    }
    QString loginUserName() const override { return m_account; }
    QString loginPassword() const override { return m_password; }
    // Nobody is waiting at a login window here, so the failure goes to the document's error sheet.
    // Completion and cancellation keep the empty defaults of the base class.
    void loginFailed(const Message &error) override
    {
        m_coordinator->presentErrorSheetForError(error, nullptr, nullptr, true, {});
    }

private:
    // Not owned: the coordinator owns this delegate and so outlives it.
    FamilySearchCoordinator *m_coordinator;
    QString m_account;
    QString m_password;
};

FamilySearchCoordinator::FamilySearchCoordinator(ManagedObjectContext *context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
}

FamilySearchCoordinator::~FamilySearchCoordinator()
{
    // The order matters: abort makes the reply emit finished at once, and the handler must already
    // find a changed session so that it does not call into a half-destroyed coordinator. With the
    // delegate cleared first, it hears nothing of the end.
    m_loginDelegate = nullptr;
    ++m_session;
    if (m_reply)
        m_reply->abort();
}

ManagedObjectContext *FamilySearchCoordinator::managedObjectContext() const
{
    return m_context;
}

// m_user is filled in the middle of a login, so it is withheld until finishLogin sets m_loggedIn.
// The pointer leads into the coordinator's own storage and must not be kept past a logout.
const UserFamilySearchEntry *FamilySearchCoordinator::currentUserEntry() const
{
    return m_loggedIn && m_user ? &*m_user : nullptr;
}

const PersonFamilySearchEntry *FamilySearchCoordinator::currentPerson() const
{
    return m_loggedIn && m_currentPerson ? &*m_currentPerson : nullptr;
}

// MARK: Settings and accounts

QUrl FamilySearchCoordinator::apiAddress()
{
    return addressSetting(K::APIAddressKey, K::DefaultAPIAddress);
}

QUrl FamilySearchCoordinator::identityAddress()
{
    return addressSetting(K::IdentityAddressKey, K::DefaultIdentityAddress);
}

QUrl FamilySearchCoordinator::webSiteAddress()
{
    return addressSetting(K::WebSiteAddressKey, K::DefaultWebSiteAddress);
}

QString FamilySearchCoordinator::applicationKey()
{
    return defaults()->stringForKey(QLatin1String(K::ApplicationKeyKey)).trimmed();
}

bool FamilySearchCoordinator::isFamilySearchEnabled()
{
    const QString key = QLatin1String(K::UseFamilySearchKey);
    // A setting that was never written counts as on; only a stored false switches the service off.
    return !defaults()->hasKey(key) || defaults()->boolForKey(key);
}

bool FamilySearchCoordinator::isFamilySearchPersonID(const QString &text)
{
    // Four capitals or digits, a hyphen, then three or four more: "KWCB-HZV" fits, "kwcb-hzv" and
    // "KWCB-HZ" do not. The expression is static so that it is compiled once.
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9]{4}-[A-Z0-9]{3,4}$"));
    return form.match(text).hasMatch();
}

QUrl FamilySearchCoordinator::urlLinkForFamilySearchPersonOnFamilySearchUserWebSite(
    const QString &familySearchID) const
{
    // The identifier is appended to the path as it stands, so its form is checked before the
    // address is built.
    if (!isFamilySearchPersonID(familySearchID))
        return QUrl();
    return webSiteAddressForPath(QStringLiteral("/tree/person/details/") + familySearchID);
}

QUrl FamilySearchCoordinator::webSiteAddressForPath(const QString &path)
{
    return below(webSiteAddress(), path);
}

QString FamilySearchCoordinator::lastUsedAccountName()
{
    return defaults()->stringForKey(QLatin1String(K::LastUsedAccountNameKey));
}

void FamilySearchCoordinator::setLastUsedAccountName(const QString &account)
{
    defaults()->setObjectForKey(account, QLatin1String(K::LastUsedAccountNameKey));
}

QString FamilySearchCoordinator::lastUsedAccountNameForTreeName(const QString &treeName)
{
    return defaults()
        ->dictionaryForKey(QLatin1String(K::LastUsedAccountNamesOfTreesKey))
        .value(treeKeyOf(treeName))
        .toString();
}

void FamilySearchCoordinator::setLastUsedAccountName(const QString &account, const QString &treeName)
{
    // A tree without a name is not remembered, since all unnamed trees would share the one empty
    // key.
    if (treeKeyOf(treeName).isEmpty())
        return;
    const QString key = QLatin1String(K::LastUsedAccountNamesOfTreesKey);
    // The whole map is read, changed and written back, which keeps the entries of the other trees.
    QVariantMap accounts = defaults()->dictionaryForKey(key);
    accounts.insert(treeKeyOf(treeName), account);
    defaults()->setObjectForKey(accounts, key);
}

QString FamilySearchCoordinator::passwordForUserAccountNameFromKeychain(const QString &account)
{
    if (account.isEmpty())
        return QString();
    const SecretStore::Result result = SecretStore::read(QLatin1String(K::SecretServiceName), account);
    // No entry and no secret store are ordinary states and stay out of the log. Other failures are
    // logged, but the caller gets the same empty text for them.
    if (!result.ok() && result.status != SecretStore::Status::NotFound
        && result.status != SecretStore::Status::Unavailable)
        qCWarning(lcFamilySearch) << "The stored password could not be read:" << result.detail;
    return result.ok() ? result.secret : QString();
}

bool FamilySearchCoordinator::setPassword(const QString &password, const QString &account)
{
    if (account.isEmpty())
        return false;
    const SecretStore::Result result =
        SecretStore::write(QLatin1String(K::SecretServiceName), account, password);
    if (!result.ok())
        qCWarning(lcFamilySearch) << "The password could not be stored:" << result.detail;
    return result.ok();
}

bool FamilySearchCoordinator::canStorePasswords()
{
    return SecretStore::isAvailable();
}

bool FamilySearchCoordinator::isAutoLoginEnabledForTreeName(const QString &treeName)
{
    return defaults()
        ->dictionaryForKey(QLatin1String(K::AutoLoginTreesKey))
        .value(treeKeyOf(treeName))
        .toBool();
}

void FamilySearchCoordinator::setIsAutoLoginEnabled(bool enabled, const QString &treeName)
{
    if (treeKeyOf(treeName).isEmpty())
        return;
    const QString key = QLatin1String(K::AutoLoginTreesKey);
    QVariantMap trees = defaults()->dictionaryForKey(key);
    // Switching off removes the entry instead of storing false; a missing entry reads as false, so
    // the map holds only the trees that log in on their own.
    if (enabled)
        trees.insert(treeKeyOf(treeName), true);
    else
        trees.remove(treeKeyOf(treeName));
    defaults()->setObjectForKey(trees, key);
}

// MARK: Errors

void FamilySearchCoordinator::setErrorPresenter(ErrorPresenter presenter)
{
    errorPresenter() = std::move(presenter);
}

void FamilySearchCoordinator::presentErrorSheetForError(
    const Message &error, FamilySearchJob *job, QObject *window)
{
    presentErrorSheetForError(error, job, window, true, {});
}

void FamilySearchCoordinator::presentErrorSheetForError(const Message &error, FamilySearchJob *,
    QObject *window, bool presentErrorEvenIfNotLoggedIn, std::function<void()> completionHandler)
{
    // Logged before the checks below, so an error that is not shown still leaves a trace.
    qCWarning(lcFamilySearch).noquote() << error.logLine();
    // When nothing is shown the completion handler runs right here, before this method returns.
    // Callers can therefore count on it for going on, but must be ready for it to come at once.
    if ((!presentErrorEvenIfNotLoggedIn && !isLoggedIn()) || !errorPresenter()) {
        if (completionHandler)
            completionHandler();
        return;
    }
    errorPresenter()(
        this, error, window ? window : m_windowForErrorSheets.data(), std::move(completionHandler));
}

// MARK: Requests

QString FamilySearchCoordinator::reasonOf(const Answer &answer)
{
    // From the most telling to the least: the text in the body, then the status ("HTTP 503"), and
    // the network's own error text only when no HTTP answer came, which is status 0.
    const QString reason = FamilySearchGedcomX::reasonFromErrorBody(answer.body);
    if (!reason.isEmpty())
        return reason;
    if (answer.status != 0)
        return QStringLiteral("HTTP %1").arg(answer.status);
    return answer.errorString;
}

bool FamilySearchCoordinator::addressesArePermitted(Message *error) const
{
    // Stops at the first refused address, so the identity address is named when both are refused.
    // The web site address is left out because no request of this class goes there.
    for (const QUrl &address : {identityAddress(), apiAddress()}) {
        if (!ServiceAddress::isPermitted(address))
            return failWith(error, FamilySearchMessages::addressRefused(ServiceAddress::loggable(address)),
                lcFamilySearch());
    }
    return true;
}

// Sends one exchange and calls its done function with the answer, unless the session has changed
// meanwhile. It takes the exchange by value because the same object travels through the finished
// handler and, after a 429, back into this method with its count of attempts.
void FamilySearchCoordinator::send(Exchange exchange)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(exchange.url);
    // The token goes only where it was asked for: no redirect is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // In milliseconds. A transfer stalled for a minute is aborted and ends as a failed answer;
    // without this a dead connection would hold up the login or the job queue.
    request.setTransferTimeout(60000);
    if (!exchange.accept.isEmpty())
        request.setRawHeader("Accept", exchange.accept);
    if (!exchange.contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, exchange.contentType);
    // The token is read at each try and not stored in the exchange. The token request itself turns
    // this off, as it has none yet.
    if (exchange.authorized)
        request.setRawHeader("Authorization", "Bearer " + m_token);
    if (!exchange.reason.isEmpty())
        request.setRawHeader("X-Reason", exchange.reason);
    ++exchange.attempts;
    qCInfo(lcFamilySearch).noquote() << QString::fromLatin1(exchange.method) << exchange.url.path();
    QNetworkReply *reply = nullptr;
    if (exchange.method == "GET")
        reply = m_network->get(request);
    else if (exchange.method == "HEAD")
        reply = m_network->head(request);
    else
        reply = m_network->sendCustomRequest(request, exchange.method, exchange.body);
    m_reply = reply;
    // The number at the time of sending; the handler compares it with the number at the time of
    // the answer.
    const int session = m_session;
    connect(reply, &QNetworkReply::finished, this,
        [this, reply, session, exchange = std::move(exchange)]() mutable {
            reply->deleteLater();
            // A newer request may already have taken m_reply, and then it must stay, or a logout
            // could no longer abort that one.
            if (m_reply == reply)
                m_reply = nullptr;
            if (session != m_session)
                return;
            Answer answer;
            // Without an HTTP answer the attribute is missing and reads as 0, which is how every
            // done function recognizes a failed connection.
            answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            answer.body = reply->readAll();
            answer.error = reply->error();
            answer.errorString = reply->errorString();
            // Header names have no fixed case, so they are lowered once here and jobs can look
            // them up by one spelling.
            for (const QNetworkReply::RawHeaderPair &header : reply->rawHeaderPairs())
                answer.headers.insert(header.first.toLower(), header.second);
            if (answer.status == 429) {
                if (exchange.attempts >= maximumAttempts) {
                    // Giving up is dressed as a failed connection: status 0 sends the callers to
                    // their "unreachable" branch, which shows errorString, here the text about too
                    // many requests. The body is emptied so that no reason is read from it
                    // instead.
                    answer.errorString = FamilySearchMessages::tooManyRequests().text();
                    answer.status = 0;
                    answer.body.clear();
                    exchange.done(answer);
                    return;
                }
                const int seconds = secondsToWait(reply->rawHeader("Retry-After"));
                qCInfo(lcFamilySearch).noquote()
                    << "Asked to wait" << seconds << "s before" << QString::fromLatin1(exchange.method)
                    << exchange.url.path();
                QTimer::singleShot(
                    seconds * 1000, this, [this, session, exchange = std::move(exchange)]() mutable {
                        // A logout during the wait has no reply to abort, so the session is
                        // checked again before the exchange is sent.
                        if (session == m_session)
                            send(std::move(exchange));
                    });
                return;
            }
            if (answer.status == 0 || answer.status >= 400)
                qCWarning(lcFamilySearch).noquote()
                    << QString::fromLatin1(exchange.method) << exchange.url.path()
                    << "failed:" << (answer.status ? QString::number(answer.status) : answer.errorString);
            exchange.done(answer);
        });
}

// MARK: Login

void FamilySearchCoordinator::loginWithDelegate(FamilySearchLoginDelegate *delegate)
{
    if (!delegate)
        return;
    // Logging in again always starts from an empty state: token, user, cache and tasks of the old
    // account go before the new login begins.
    if (m_loggedIn)
        logout();
    if (FamilySearchLoginDelegate *earlier = m_loginDelegate) {
        // The earlier delegate is detached before it is told, so it no longer counts as current
        // when its callback runs. Its request is not aborted; the raised session makes its answer
        // drop. Jobs that waited for the earlier login stay queued for this one.
        m_loginDelegate = nullptr;
        ++m_session;
        earlier->loginCanceled();
    }
    m_loginDelegate = delegate;
    Message error;
    // Only the first problem is reported: a switched-off service before a missing key, a missing
    // key before a refused address. The result of the address check is not needed, since the
    // message it fills decides below.
    if (!isFamilySearchEnabled())
        error = FamilySearchMessages::disabled();
    else if (applicationKey().isEmpty())
        error = FamilySearchMessages::noApplicationKey();
    else
        addressesArePermitted(&error);
    if (!error.isEmpty()) {
        // Told from the event loop, as every other outcome is.
        const int session = m_session;
        QTimer::singleShot(0, this, [this, session, error] {
            if (session == m_session)
                failLogin(error);
        });
        return;
    }
    // Name and password are asked for once and copied into the request body, so the delegate is
    // not needed again until the outcome.
    requestToken(delegate->loginUserName(), delegate->loginPassword());
}

void FamilySearchCoordinator::forgetLoginDelegate(FamilySearchLoginDelegate *delegate)
{
    // A delegate that is not the current one changes nothing, so a late call from an earlier
    // delegate cannot silence the login that replaced it.
    if (delegate && m_loginDelegate == delegate)
        m_loginDelegate = nullptr;
}

void FamilySearchCoordinator::autoLoginIfEnabledForTreeName(const QString &treeName)
{
    // The check for a running login also protects the delegate: m_autoLoginDelegate is replaced
    // below, and it must not be destroyed while m_loginDelegate still points to it.
    if (m_loggedIn || isLoggingIn() || !isFamilySearchEnabled() || !isAutoLoginEnabledForTreeName(treeName))
        return;
    const QString account = lastUsedAccountNameForTreeName(treeName);
    const QString password = passwordForUserAccountNameFromKeychain(account);
    if (account.isEmpty() || password.isEmpty())
        return;
    m_autoLoginDelegate = std::make_unique<AutoLoginDelegate>(this, account, password);
    loginWithDelegate(m_autoLoginDelegate.get());
}

// The common end of a login that did not succeed, at whichever step. The state is cleared before
// anyone is told, so a delegate that starts a new login from loginFailed begins afresh and nothing
// here overwrites it afterwards.
void FamilySearchCoordinator::failLogin(const Message &error)
{
    FamilySearchLoginDelegate *delegate = m_loginDelegate;
    m_loginDelegate = nullptr;
    ++m_session;
    m_token.clear();
    m_user.reset();
    m_currentPerson.reset();
    qCWarning(lcFamilySearch).noquote() << error.logLine();
    // Jobs that waited for this login would otherwise stay queued with nobody to start them.
    failQueuedJobs();
    if (delegate)
        delegate->loginFailed(error);
}

// First step of the login. Anything but 200 with a non-empty access_token ends it; a body that is
// not JSON gives an empty token and takes the same way out.
void FamilySearchCoordinator::requestToken(const QString &userName, const QString &password)
{
    Exchange exchange;
    exchange.method = "POST";
    exchange.url = below(identityAddress(), QStringLiteral("/cis-web/oauth2/v3/token"));
    exchange.accept = "application/json";
    exchange.contentType = "application/x-www-form-urlencoded";
    exchange.body = formField("grant_type", QStringLiteral("password")) + '&'
        + formField("username", userName) + '&' + formField("password", password) + '&'
        + formField("client_id", applicationKey());
    exchange.authorized = false;
    exchange.done = [this](const Answer &answer) {
        if (answer.status == 0) {
            failLogin(FamilySearchMessages::unreachable(answer.errorString));
            return;
        }
        if (answer.status != 200) {
            failLogin(FamilySearchMessages::loginRefused(reasonOf(answer)));
            return;
        }
        const QByteArray token = QJsonDocument::fromJson(answer.body)
                                     .object()
                                     .value(QLatin1String("access_token"))
                                     .toString()
                                     .toUtf8();
        if (token.isEmpty()) {
            failLogin(FamilySearchMessages::unreadableAnswer(QStringLiteral("no access token")));
            return;
        }
        // Must be set before the next step, because that request is already sent with it.
        m_token = token;
        readCurrentUser();
    };
    send(std::move(exchange));
}

// Second step, and the first use of the token: a token the service does not accept shows here as a
// refused login. The entry read here also names the person that the third step asks for.
void FamilySearchCoordinator::readCurrentUser()
{
    Exchange exchange;
    exchange.method = "GET";
    exchange.url = below(apiAddress(), QStringLiteral("/platform/users/current"));
    exchange.accept = FamilySearchGedcomX::FamilySearchMediaType;
    exchange.done = [this](const Answer &answer) {
        if (answer.status == 0) {
            failLogin(FamilySearchMessages::unreachable(answer.errorString));
            return;
        }
        if (answer.status != 200) {
            failLogin(FamilySearchMessages::loginRefused(reasonOf(answer)));
            return;
        }
        UserFamilySearchEntry user;
        QString problem;
        if (!FamilySearchGedcomX::readUser(answer.body, &user, &problem)) {
            failLogin(FamilySearchMessages::unreadableAnswer(problem));
            return;
        }
        m_user = user;
        readCurrentPerson();
    };
    send(std::move(exchange));
}

void FamilySearchCoordinator::readCurrentPerson()
{
    // Cleared first, so that the ways through this step that find no person do not leave an older
    // one behind.
    m_currentPerson.reset();
    if (!m_user || m_user->personID.isEmpty()) {
        readOrdinanceAccess();
        return;
    }
    Exchange exchange;
    exchange.method = "GET";
    exchange.url = below(apiAddress(),
        QStringLiteral("/platform/tree/persons/")
            + QString::fromLatin1(QUrl::toPercentEncoding(m_user->personID)));
    exchange.accept = FamilySearchGedcomX::GedcomXMediaType;
    exchange.done = [this](const Answer &answer) {
        // The user is logged in without a person of their own when it cannot be read.
        FamilySearchGedcomXDocument document;
        if (answer.status == 200 && FamilySearchGedcomX::read(answer.body, &document)) {
            // The answer may hold several persons, so the user's own is picked by its identifier;
            // when it is not among them the login goes on without one.
            if (const PersonFamilySearchEntry *person = document.personWithID(m_user->personID))
                m_currentPerson = *person;
        } else if (answer.status == 401) {
            failLogin(FamilySearchMessages::loginRefused(reasonOf(answer)));
            return;
        }
        readOrdinanceAccess();
    };
    send(std::move(exchange));
}

// Last step. HEAD is enough because only the status counts: 204 grants access, 403 or a failed
// connection (status 0) does not, and the login still completes. Only 401 fails it, since then the
// token itself is refused.
void FamilySearchCoordinator::readOrdinanceAccess()
{
    Exchange exchange;
    exchange.method = "HEAD";
    exchange.url = below(apiAddress(), QStringLiteral("/platform/ordinances/persons/ordinances"));
    exchange.accept = FamilySearchGedcomX::GedcomXMediaType;
    exchange.done = [this](const Answer &answer) {
        if (answer.status == 401) {
            failLogin(FamilySearchMessages::loginRefused(reasonOf(answer)));
            return;
        }
        // Forbidden (or anything but success) means no access.
        m_ordinancesEnabled = answer.status >= 200 && answer.status < 300;
        finishLogin();
    };
    send(std::move(exchange));
}

// The delegate is taken out and m_loggedIn set before the first notification, so observers already
// see a finished login and can read the user and the person.
void FamilySearchCoordinator::finishLogin()
{
    FamilySearchLoginDelegate *delegate = m_loginDelegate;
    m_loginDelegate = nullptr;
    m_loggedIn = true;
    m_supportsUploading = true;
    NotificationCenter *center = NotificationCenter::defaultCenter();
    center->post(QLatin1String(K::FamilySearchDidLogInNotificationName), this);
    if (m_currentPerson)
        center->post(QLatin1String(K::CurrentPersonDidChangeNotificationName), this);
    if (m_ordinancesEnabled)
        center->post(QLatin1String(K::OrdinanceAccessDidChangeNotificationName), this);
    if (delegate)
        delegate->loginDidComplete();
    // An observer or the delegate may have logged out again in its callback, and then no tasks may
    // start. runNextJob makes the same check itself.
    if (m_loggedIn)
        startBackgroundTasks();
    runNextJob();
}

void FamilySearchCoordinator::logout()
{
    // Noted before the state is cleared, because the notifications at the end depend on what there
    // was.
    const bool wasLoggedIn = m_loggedIn;
    const bool hadPerson = m_currentPerson.has_value();
    const bool hadOrdinances = m_ordinancesEnabled;
    FamilySearchLoginDelegate *delegate = m_loginDelegate;
    m_loginDelegate = nullptr;
    // Raised before the abort, whose finished signal comes at once; with the old number the
    // aborted request would be treated as a failed login step or job.
    ++m_session;
    if (m_reply)
        m_reply->abort();
    m_token.clear();
    m_user.reset();
    m_currentPerson.reset();
    m_loggedIn = false;
    m_supportsUploading = false;
    m_ordinancesEnabled = false;
    // The keys hold only method and address, not the account, so the next user would otherwise be
    // shown the answers given to this one.
    m_cache.clear();
    // The tasks go first, so that none of their requests is sent after the logout.
    stopBackgroundTasks();
    m_runningJob = nullptr;
    // The done function of the dropped request never runs, so the flag is reset here; left set, it
    // would block the queue in the next session.
    m_jobRunning = false;
    if (delegate)
        delegate->loginCanceled();
    // Comes before the early return, so jobs waiting for a login that is cancelled are told too.
    failQueuedJobs();
    if (!wasLoggedIn)
        return;
    qCInfo(lcFamilySearch) << "Logged out";
    NotificationCenter *center = NotificationCenter::defaultCenter();
    if (hadPerson)
        center->post(QLatin1String(K::CurrentPersonDidChangeNotificationName), this);
    if (hadOrdinances)
        center->post(QLatin1String(K::OrdinanceAccessDidChangeNotificationName), this);
    center->post(QLatin1String(K::FamilySearchDidLogOutNotificationName), this);
}

void FamilySearchCoordinator::sessionRefused(const QString &reason)
{
    // The message is shown once the sheets of the session are gone.
    logout();
    presentErrorSheetForError(FamilySearchMessages::sessionEnded(reason), nullptr, nullptr, true, {});
}

// MARK: Jobs

int FamilySearchCoordinator::numberOfQueuedJobs() const
{
    int count = 0;
    // Deleted and cancelled jobs stay in the list until runNextJob reaches them, so they are
    // skipped in the count. The running job has already been taken out and is not counted.
    for (const QPointer<FamilySearchJob> &job : m_queue)
        count += job && !job->isCancelled() ? 1 : 0;
    return count;
}

void FamilySearchCoordinator::addJobToQueAndStartWhenReady(FamilySearchJob *job)
{
    if (!job)
        return;
    m_queue.append(job);
    if (m_loggedIn) {
        runNextJob();
        return;
    }
    if (!isLoggingIn()) {
        // Told from the event loop, as a job that ran would be.
        QTimer::singleShot(0, this, [this] {
            // Checked again because a login may have begun since the job was added; the job then
            // waits for its outcome.
            if (!m_loggedIn && !isLoggingIn())
                failQueuedJobs();
        });
    }
}

void FamilySearchCoordinator::failQueuedJobs()
{
    // The queue is emptied before the first report, so a job that is queued again from its
    // callback lands in the new list and does not disturb this loop. The guarded pointers cover
    // jobs deleted by an earlier callback.
    const QList<QPointer<FamilySearchJob>> queue = std::exchange(m_queue, {});
    for (const QPointer<FamilySearchJob> &job : queue) {
        if (job)
            job->reportFailed(FamilySearchMessages::notLoggedIn());
    }
}

// Starts the first job that still wants to run, if none is running. It is called after a login,
// after each new job and after each answer, and does nothing when the moment is wrong, so callers
// need not check.
void FamilySearchCoordinator::runNextJob()
{
    if (m_jobRunning || !m_loggedIn)
        return;
    while (!m_queue.isEmpty()) {
        QPointer<FamilySearchJob> job = m_queue.takeFirst();
        if (!job || job->isCancelled())
            continue;
        const FamilySearchJob::Request request = job->request();
        QUrl url = below(apiAddress(), request.path);
        if (!request.query.isEmpty())
            url.setQuery(request.query);
        // An empty key marks a request that is not cacheable, both here and in jobAnswered.
        const QByteArray cacheKey = request.cacheable ? request.method + ' ' + url.toEncoded() : QByteArray();
        if (!cacheKey.isEmpty()) {
            const auto cached = m_cache.constFind(cacheKey);
            // A cached answer is shown at once but does not replace the request, which is still
            // sent below and brings the job up to date. No error is asked for: a cached body that
            // cannot be read just leaves the job waiting for the fresh one.
            if (cached != m_cache.constEnd() && job->readResponse(*cached, nullptr))
                job->reportCachedResponse();
            // The report runs the job's callbacks, which may cancel or delete it; the loop then
            // moves on without sending.
            if (!job || job->isCancelled())
                continue;
        }
        // Kept apart from m_runningJob, which turns null when the job is deleted; the request is
        // still under way then, and the next job must wait for it.
        m_jobRunning = true;
        m_runningJob = job;
        Exchange exchange;
        exchange.method = request.method;
        exchange.url = url;
        exchange.accept = request.accept;
        exchange.contentType = request.contentType;
        exchange.body = request.body;
        if (!request.reason.isEmpty()) {
            QString line = request.reason;
            // A header is a single line, so line breaks and other control characters become
            // spaces, and simplified joins the runs: "born 1850", a line break and "see census"
            // give "born 1850 see census".
            for (QChar &c : line) {
                if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
                    || c == QChar::ParagraphSeparator)
                    c = QLatin1Char(' ');
            }
            exchange.reason = line.simplified().toUtf8();
        }
        const bool isWrite = request.isWrite;
        exchange.done = [this, job, cacheKey, isWrite](const Answer &answer) {
            m_jobRunning = false;
            m_runningJob = nullptr;
            // A refused write ends only the right to upload; the session stays and the following
            // jobs still run. A 403 to a read is left to jobAnswered like other refusals.
            if (answer.status == 403 && isWrite) {
                m_supportsUploading = false;
                if (job)
                    job->reportFailed(FamilySearchMessages::writeRefused(reasonOf(answer)));
            } else if (answer.status == 401) {
                // The job is told first, with the reason, because the logout reports only to jobs
                // still in the queue and this one has left it. The return skips runNextJob, as the
                // session is over.
                if (job)
                    job->reportFailed(FamilySearchMessages::sessionEnded(reasonOf(answer)));
                sessionRefused(reasonOf(answer));
                return;
            } else if (job) {
                jobAnswered(job, answer, cacheKey);
            }
            runNextJob();
        };
        send(std::move(exchange));
        return;
    }
}

// Decides how a job goes on after its answer. Each way out reports once or puts the job back in
// the queue; the caller then runs the next job.
void FamilySearchCoordinator::jobAnswered(
    FamilySearchJob *job, const Answer &answer, const QByteArray &cacheKey)
{
    if (answer.status == 0) {
        job->reportFailed(FamilySearchMessages::unreachable(answer.errorString));
        return;
    }
    if (!job->acceptsStatus(answer.status)) {
        job->reportFailed(FamilySearchMessages::requestRefused(reasonOf(answer)));
        return;
    }
    // Headers come before the body, so what a job learns from them is at hand when it reads the
    // body.
    job->readHeaders(answer.status, answer.headers);
    Message error;
    if (!job->readResponse(answer.body, &error)) {
        job->reportFailed(error);
        return;
    }
    // Stored only after the job could read it, so a broken answer is not served again. A later
    // answer to the same address replaces the earlier one.
    if (!cacheKey.isEmpty())
        m_cache.insert(cacheKey, answer.body);
    if (job->wantsAnotherRequest() && !job->isCancelled()) {
        // Put at the front, so that a job needing several requests finishes them before others get
        // their turn. It is asked for its request anew in runNextJob, so it must have moved on to
        // the next one by now.
        m_queue.prepend(job);
        return;
    }
    job->reportCompleted();
}

// MARK: Background tasks

namespace {
FamilySearchCoordinator::BackgroundTaskChooser &backgroundTaskChooser()
{
    static FamilySearchCoordinator::BackgroundTaskChooser chooser;
    return chooser;
}
} // namespace

void FamilySearchCoordinator::setBackgroundTaskChooser(BackgroundTaskChooser chooser)
{
    backgroundTaskChooser() = std::move(chooser);
}

void FamilySearchCoordinator::startBackgroundTasks()
{
    // Starting twice would otherwise leave two sets of tasks working side by side.
    stopBackgroundTasks();
    const BackgroundTaskChooser &chooser = backgroundTaskChooser();
    const BackgroundTaskChoice choice = chooser ? chooser() : BackgroundTaskChoice();
    if (choice.updates)
        m_backgroundTasks.append(new FamilySearchUpdatedPersonsBackgroundTask(this));
    if (choice.matches)
        m_backgroundTasks.append(new FamilySearchPersonMatchesBackgroundTask(this));
    if (choice.furtherInformation)
        m_backgroundTasks.append(
            new FamilySearchFurtherInformationBackgroundTask(this, choice.furtherInformation));
    // Wanting the task is not enough: the account must also have passed the check in
    // readOrdinanceAccess.
    if (choice.ordinances && m_ordinancesEnabled)
        m_backgroundTasks.append(new FamilySearchFindPersonsForOrdinancesBackgroundTask(this));
    // Starts only after all tasks exist, and over a copy of the list, since a task's start may
    // lead to a logout that empties the original.
    for (const QPointer<FamilySearchBackgroundTask> &task : QList(m_backgroundTasks)) {
        if (task)
            task->start();
    }
}

void FamilySearchCoordinator::stopBackgroundTasks()
{
    // Counted before the list is emptied; afterwards the total is 0 and it would be unknown
    // whether anything changed.
    const bool hadResults = totalNumberOfResultsFromBackgroundTasks() > 0;
    // The list is emptied before the first stop, so code called from a stop already sees no tasks.
    // Deletion is put off to the event loop because this may run inside a call from one of them.
    for (const QPointer<FamilySearchBackgroundTask> &task : std::exchange(m_backgroundTasks, {})) {
        if (task) {
            task->stop();
            task->deleteLater();
        }
    }
    // Sent with the coordinator as object, since the tasks are on their way out; observers who ask
    // for the total now get 0.
    if (hadResults)
        NotificationCenter::defaultCenter()->post(
            QLatin1String(K::BackgroundTaskDidUpdateResultsNotificationName),
            static_cast<const QObject *>(this));
}

QList<FamilySearchBackgroundTask *> FamilySearchCoordinator::backgroundTasks() const
{
    QList<FamilySearchBackgroundTask *> tasks;
    for (const QPointer<FamilySearchBackgroundTask> &task : m_backgroundTasks) {
        if (task)
            tasks.append(task);
    }
    return tasks;
}

QList<FamilySearchBackgroundTask *> FamilySearchCoordinator::backgroundTasksForClass(
    const QMetaObject &metaObject) const
{
    QList<FamilySearchBackgroundTask *> tasks;
    for (FamilySearchBackgroundTask *task : backgroundTasks()) {
        // True for the class itself and its subclasses, which is what makes the static_cast in
        // firstBackgroundTask valid.
        if (task->metaObject()->inherits(&metaObject))
            tasks.append(task);
    }
    return tasks;
}

int FamilySearchCoordinator::totalNumberOfResultsFromBackgroundTasks() const
{
    int total = 0;
    for (FamilySearchBackgroundTask *task : backgroundTasks()) {
        // Ordinances are counted on their own button, not among the results to look at.
        if (!qobject_cast<FamilySearchFindPersonsForOrdinancesBackgroundTask *>(task))
            total += task->numberOfResults();
    }
    return total;
}

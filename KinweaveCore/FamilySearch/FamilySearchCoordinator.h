#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Support/Message.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class FamilySearchBackgroundTask;
class FamilySearchJob;
class QNetworkAccessManager;

namespace FamilySearchKeys {
// Posted by a document's coordinator (object: the coordinator).
inline constexpr char FamilySearchDidLogInNotificationName[] = "FamilySearchDidLogIn";
inline constexpr char FamilySearchDidLogOutNotificationName[] = "FamilySearchDidLogOut";
inline constexpr char CurrentPersonDidChangeNotificationName[] = "FSCurrentPersonDidChange";
inline constexpr char OrdinanceAccessDidChangeNotificationName[] = "FSOrdinanceAccessDidChange";
// Posted by background tasks (object: the task).
inline constexpr char BackgroundTaskDidStartNotificationName[] = "FamilySearchBackgroundTaskDidStart";
inline constexpr char BackgroundTaskDidStopNotificationName[] = "FamilySearchBackgroundTaskDidStop";
inline constexpr char BackgroundTaskDidUpdateResultsNotificationName[] =
    "FamilySearchBackgroundTaskDidUpdateResults";
inline constexpr char BackgroundTaskDidUpdateCompletedTasksNotificationName[] =
    "FamilySearchBackgroundTaskDidUpdateCompletedTasks";
// Posted when the user switches FamilySearch off; every document logs out.
inline constexpr char PreferencePaneFamilySearchDidDisableFamilySearchNotificationName[] =
    "PreferencePaneFamilySearchDidDisableFamilySearch";

// Settings: the service's addresses, the application key the service gave this program (none is
// shipped), and whether FamilySearch is used at all.
inline constexpr char APIAddressKey[] = "FamilySearchAPIAddress";
inline constexpr char IdentityAddressKey[] = "FamilySearchIdentityAddress";
inline constexpr char WebSiteAddressKey[] = "FamilySearchWebSiteAddress";
inline constexpr char ApplicationKeyKey[] = "FamilySearchApplicationKey";
inline constexpr char UseFamilySearchKey[] = "UseFamilySearch";
inline constexpr char DefaultAPIAddress[] = "https://api.familysearch.org";
inline constexpr char DefaultIdentityAddress[] = "https://ident.familysearch.org";
inline constexpr char DefaultWebSiteAddress[] = "https://www.familysearch.org";

// What is remembered of accounts (never a password: that lives in the secret store).
inline constexpr char NeverStorePasswordInKeyChainKey[] = "NeverStoreFamilySearchPasswordInKeyChain";
inline constexpr char LastUsedAccountNameKey[] = "FamilySearchLastUsedAccountName";
inline constexpr char LastUsedAccountNamesOfTreesKey[] = "FamilySearchLastUsedAccountNamesOfTrees";
inline constexpr char AutoLoginTreesKey[] = "FamilySearchAutoLoginTrees";
// The secret store's service name of FamilySearch passwords (account: the account name).
inline constexpr char SecretServiceName[] = "Kinweave FamilySearch";
} // namespace FamilySearchKeys

// The one who asks for a login: it gives name and password when asked, and hears how it ended.
class FamilySearchLoginDelegate
{
public:
    virtual ~FamilySearchLoginDelegate() = default;
    virtual QString loginUserName() const = 0;
    virtual QString loginPassword() const = 0;
    virtual void loginDidComplete() { }
    virtual void loginFailed(const Message &) { }
    virtual void loginCanceled() { }
};

// The FamilySearch connection of one document: a client of the service's documented API (OAuth 2,
// GEDCOM X JSON, a Bearer token). It logs in with the password grant of approved application keys,
// reads the current user and their person, and runs the jobs of the document's views one after the
// other. The token lives in memory only; the password only in the secret store.
//
// A refused request becomes a Message naming its reason: 401 ends the session (logged out, with a
// message), 429 waits for the time the service names and sends again. Reports and notifications
// arrive on the main thread. Nothing here writes to the database.
//
// isLoggedIn, supportsUploadingOfInformation and currentUserEntry stay overridable, so that tests of
// the views can stand in a signed-in account.
class FamilySearchCoordinator : public QObject
{
    Q_OBJECT
public:
    explicit FamilySearchCoordinator(ManagedObjectContext *context, QObject *parent = nullptr);
    ~FamilySearchCoordinator() override;

    ManagedObjectContext *managedObjectContext() const;
    ManagedObjectContext *context() const { return managedObjectContext(); }

    virtual bool isLoggedIn() const { return m_loggedIn; }
    // Whether changes may be sent: after a login, until the service refused a write.
    virtual bool supportsUploadingOfInformation() const { return m_loggedIn && m_supportsUploading; }
    // The signed-in user; none without one.
    virtual const UserFamilySearchEntry *currentUserEntry() const;
    // The user's own person in the tree; none when the user has none or nobody is logged in.
    const PersonFamilySearchEntry *currentPerson() const;
    bool ordinancesEnabled() const { return m_loggedIn && m_ordinancesEnabled; }
    // What the background tasks found (matches, updates, further information) over all tasks.
    int totalNumberOfResultsFromBackgroundTasks() const;
    // The tasks started at the login (they go at the logout), and those of one class.
    QList<FamilySearchBackgroundTask *> backgroundTasks() const;
    QList<FamilySearchBackgroundTask *> backgroundTasksForClass(const QMetaObject &metaObject) const;
    template<class Task>
    Task *firstBackgroundTask() const
    {
        const QList<FamilySearchBackgroundTask *> tasks = backgroundTasksForClass(Task::staticMetaObject);
        return tasks.isEmpty() ? nullptr : static_cast<Task *>(tasks.first());
    }
    // Which tasks a login starts; the application says so from its settings (none by default).
    struct BackgroundTaskChoice
    {
        bool matches = false;
        bool updates = false;
        // FamilySearchFurtherInformationBackgroundTask::Kind flags; 0 starts none.
        int furtherInformation = 0;
        bool ordinances = false;
    };
    using BackgroundTaskChooser = std::function<BackgroundTaskChoice()>;
    static void setBackgroundTaskChooser(BackgroundTaskChooser chooser);
    bool isLoggingIn() const { return m_loginDelegate != nullptr || m_autoLoggingIn; }

    // Asks the delegate for name and password and logs in; the delegate hears the outcome (a failure
    // before anything was sent, such as a missing application key, too, from a later pass of the
    // event loop). A login while another runs cancels the earlier one.
    void loginWithDelegate(FamilySearchLoginDelegate *delegate);
    // The delegate goes away: it hears nothing more (the login goes on).
    void forgetLoginDelegate(FamilySearchLoginDelegate *delegate);
    // Logs in with the account and stored password of the tree when the tree logs in on its own.
    void autoLoginIfEnabledForTreeName(const QString &treeName);
    // Forgets the token and the user; a running login is cancelled; queued jobs fail.
    void logout();

    // Queues the job and starts it in turn, once logged in (jobs wait for a login under way). The
    // caller keeps the job; deleting it takes it out of the queue.
    void addJobToQueAndStartWhenReady(FamilySearchJob *job);
    int numberOfQueuedJobs() const;

    // Shows an error to the user on window (the document's window when none is given; job may be
    // none). The application installs how (the framework has no windows of its own).
    using ErrorPresenter = std::function<void(FamilySearchCoordinator *coordinator, const Message &error,
        QObject *window, std::function<void()> done)>;
    static void setErrorPresenter(ErrorPresenter presenter);
    void presentErrorSheetForError(const Message &error, FamilySearchJob *job, QObject *window);
    void presentErrorSheetForError(const Message &error, FamilySearchJob *job, QObject *window,
        bool presentErrorEvenIfNotLoggedIn, std::function<void()> completionHandler);
    void setWindowForErrorSheets(QObject *window) { m_windowForErrorSheets = window; }
    QObject *windowForErrorSheets() const { return m_windowForErrorSheets; }

    // The page of a person of the service's tree on its web site; empty for a text that is no
    // identifier of the service's form ("KWCB-HZV").
    QUrl urlLinkForFamilySearchPersonOnFamilySearchUserWebSite(const QString &familySearchID) const;
    static bool isFamilySearchPersonID(const QString &text);

    // The service's addresses (the settings, else the production ones), the application key, and
    // whether FamilySearch is used.
    static QUrl apiAddress();
    static QUrl identityAddress();
    static QUrl webSiteAddress();
    static QString applicationKey();
    static bool isFamilySearchEnabled();
    // A page of the service's web site ("/register/").
    static QUrl webSiteAddressForPath(const QString &path);

    // Accounts remembered over all databases and per tree, stored passwords and automatic logins.
    static QString lastUsedAccountName();
    static void setLastUsedAccountName(const QString &account);
    static QString lastUsedAccountNameForTreeName(const QString &treeName);
    static void setLastUsedAccountName(const QString &account, const QString &treeName);
    // The stored password of the account; empty when there is none (or no secret store).
    static QString passwordForUserAccountNameFromKeychain(const QString &account);
    // Answers whether it was kept.
    static bool setPassword(const QString &password, const QString &account);
    // Whether passwords can be kept at all on this desktop.
    static bool canStorePasswords();
    static bool isAutoLoginEnabledForTreeName(const QString &treeName);
    static void setIsAutoLoginEnabled(bool enabled, const QString &treeName);

private:
    struct Answer
    {
        int status = 0;
        QByteArray body;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorString;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };
    struct Exchange
    {
        QByteArray method;
        QUrl url;
        QByteArray accept;
        QByteArray contentType;
        QByteArray body;
        QByteArray reason;
        bool authorized = true;
        int attempts = 0;
        std::function<void(const Answer &)> done;
    };
    class AutoLoginDelegate;

    void send(Exchange exchange);
    void failLogin(const Message &error);
    void finishLogin();
    void requestToken(const QString &userName, const QString &password);
    void readCurrentUser();
    void readCurrentPerson();
    void readOrdinanceAccess();
    void runNextJob();
    void jobAnswered(FamilySearchJob *job, const Answer &answer, const QByteArray &cacheKey);
    void sessionRefused(const QString &reason);
    void failQueuedJobs();
    void startBackgroundTasks();
    void stopBackgroundTasks();
    // The reason a refusal gives: the service's words, else the status.
    static QString reasonOf(const Answer &answer);
    bool addressesArePermitted(Message *error) const;

    QPointer<ManagedObjectContext> m_context;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QPointer<QObject> m_windowForErrorSheets;
    FamilySearchLoginDelegate *m_loginDelegate = nullptr;
    std::unique_ptr<AutoLoginDelegate> m_autoLoginDelegate;
    bool m_autoLoggingIn = false;
    QByteArray m_token;
    std::optional<UserFamilySearchEntry> m_user;
    std::optional<PersonFamilySearchEntry> m_currentPerson;
    bool m_loggedIn = false;
    bool m_supportsUploading = false;
    bool m_ordinancesEnabled = false;
    // Counts sessions, so that an answer to an earlier session is dropped.
    int m_session = 0;
    QList<QPointer<FamilySearchJob>> m_queue;
    QPointer<FamilySearchJob> m_runningJob;
    bool m_jobRunning = false;
    QHash<QByteArray, QByteArray> m_cache;
    QList<QPointer<FamilySearchBackgroundTask>> m_backgroundTasks;
};

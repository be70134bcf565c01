/*
 * Reads, writes and removes secrets, either in a table in memory or through Qt Keychain jobs. Each
 * operation first asks which store applies, then whether a secret service exists, and only then
 * runs a job and translates its error into a Result. The jobs are asynchronous, so a local event
 * loop makes each one look like a plain call. The store setting is atomic, and the memory table is
 * touched only under its mutex.
 */
#include "platform/SecretStore.h"

#include "platform/Logging.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>

#include <qt6keychain/keychain.h>

#include <atomic>

namespace {

KW_LOGGING_CATEGORY(lcSecrets, "secrets")

std::atomic<int> memoryStoreSetting {-1}; // -1: follow the environment

QMutex memoryMutex;
QHash<QPair<QString, QString>, QString> &memorySecrets()
{
    // Callers hold memoryMutex for as long as they use the reference or an iterator into the
    // table.
    static QHash<QPair<QString, QString>, QString> secrets;
    return secrets;
}

bool secretServiceRuns()
{
    // Asked once per process: the bus and its services do not come and go during a session.
    static const bool runs = [] {
        // One of the wanted names is enough, whether it is registered now or can be activated. The
        // result is fixed at the first call, so a missing bus then means false until the process
        // ends.
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface())
            return false;
        QDBusConnectionInterface *bus_interface = bus.interface();
        const QStringList wanted {QStringLiteral("org.freedesktop.secrets"),
            QStringLiteral("org.kde.kwalletd6"), QStringLiteral("org.kde.kwalletd5"),
            QStringLiteral("org.kde.kwalletd")};
        for (const QString &name : wanted) {
            if (bus_interface->isServiceRegistered(name).value())
                return true;
        }
        // A secret service that the bus starts on demand counts as running.
        const QStringList activatable = bus_interface->activatableServiceNames().value();
        for (const QString &name : wanted) {
            if (activatable.contains(name))
                return true;
        }
        return false;
    }();
    return runs;
}

// Runs one keychain job to its end. User input waits meanwhile, so nothing can start a second
// request for the same secret while the first is answered.
template<class Job>
void runJob(Job &job)
{
    // The jobs live on the caller's stack, so they must not delete themselves when they finish.
    job.setAutoDelete(false);
    // With the fallback off, Qt Keychain reports an error instead of storing the secret
    // unencrypted.
    job.setInsecureFallback(false);
    QEventLoop loop;
    // Covers a job that finishes inside start(): quit() has no effect on a loop not yet running,
    // and exec() would then wait forever.
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    // Timers, D-Bus replies and other events are still delivered here, so code they trigger can
    // run before the caller gets its answer.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

SecretStore::Result resultOf(const QKeychain::Job &job)
{
    SecretStore::Result result;
    switch (job.error()) {
    case QKeychain::NoError:
        result.status = SecretStore::Status::Ok;
        break;
    case QKeychain::EntryNotFound:
        result.status = SecretStore::Status::NotFound;
        break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        result.status = SecretStore::Status::Unavailable;
        break;
    // Every other error, such as denied access, counts as a failure, with the reason left in
    // detail.
    default:
        result.status = SecretStore::Status::Failed;
        break;
    }
    result.detail = job.errorString();
    return result;
}

} // namespace

bool SecretStore::usesMemoryStore()
{
    // Only -1 falls through to the environment. With KW_SECRET_STORE=memory and
    // setUsesMemoryStore(false), the setting is 0 and the answer is false, so an explicit choice
    // wins.
    const int setting = memoryStoreSetting.load();
    if (setting >= 0)
        return setting == 1;
    return qEnvironmentVariable("KW_SECRET_STORE") == QLatin1String("memory");
}

void SecretStore::setUsesMemoryStore(bool on)
{
    memoryStoreSetting.store(on ? 1 : 0);
    QMutexLocker lock(&memoryMutex);
    // Cleared in both directions, so switching the store on again also starts from an empty table.
    memorySecrets().clear();
}

bool SecretStore::isAvailable()
{
    return usesMemoryStore() || secretServiceRuns();
}

SecretStore::Result SecretStore::read(const QString &service, const QString &account)
{
    if (usesMemoryStore()) {
        QMutexLocker lock(&memoryMutex);
        const auto found = memorySecrets().constFind({service, account});
        if (found == memorySecrets().cend())
            return {Status::NotFound, {}, {}};
        return {Status::Ok, found.value(), {}};
    }
    if (!secretServiceRuns())
        return {Status::Unavailable, {}, QStringLiteral("no secret service on the session bus")};
    QKeychain::ReadPasswordJob job(service);
    job.setKey(account);
    runJob(job);
    Result result = resultOf(job);
    // NotFound is an ordinary answer for a secret not saved yet, so only other errors are logged.
    if (result.ok())
        result.secret = job.textData();
    else if (result.status != Status::NotFound)
        qCWarning(lcSecrets()) << "reading a secret of" << service << "failed:" << result.detail;
    return result;
}

SecretStore::Result SecretStore::write(const QString &service, const QString &account, const QString &secret)
{
    if (usesMemoryStore()) {
        QMutexLocker lock(&memoryMutex);
        memorySecrets().insert({service, account}, secret);
        return {Status::Ok, {}, {}};
    }
    if (!secretServiceRuns())
        return {Status::Unavailable, {}, QStringLiteral("no secret service on the session bus")};
    QKeychain::WritePasswordJob job(service);
    job.setKey(account);
    job.setTextData(secret);
    runJob(job);
    Result result = resultOf(job);
    if (!result.ok())
        qCWarning(lcSecrets()) << "keeping a secret of" << service << "failed:" << result.detail;
    return result;
}

SecretStore::Result SecretStore::remove(const QString &service, const QString &account)
{
    if (usesMemoryStore()) {
        QMutexLocker lock(&memoryMutex);
        memorySecrets().remove({service, account});
        return {Status::Ok, {}, {}};
    }
    if (!secretServiceRuns())
        return {Status::Unavailable, {}, QStringLiteral("no secret service on the session bus")};
    QKeychain::DeletePasswordJob job(service);
    job.setKey(account);
    runJob(job);
    Result result = resultOf(job);
    // Rewritten before the ok() test, so removing an absent secret logs no warning. The detail
    // text from the job stays in the result.
    if (result.status == Status::NotFound)
        result.status = Status::Ok;
    if (!result.ok())
        qCWarning(lcSecrets()) << "removing a secret of" << service << "failed:" << result.detail;
    return result;
}

#pragma once

#include <QString>

// Passwords and tokens of the online services. They live in the desktop's secret service (through
// Qt Keychain) and nowhere else: never in the settings, a log line or an address. Where no secret
// service runs, nothing is kept and callers tell the user so; there is no plain-file fallback.
//
// The calls are synchronous because the callers ask at the moment they need the secret (a login
// form filled in, a sync started); they wait in a local event loop that takes no user input.
//
// Tests (and programs the tests start, through KW_SECRET_STORE=memory) keep secrets in memory only.
class SecretStore
{
public:
    enum class Status {
        Ok,
        NotFound, // nothing stored under that service and account
        Unavailable, // no secret service on this desktop
        Failed, // the secret service refused or failed; detail says why
    };

    struct Result
    {
        Status status = Status::Failed;
        QString secret; // filled by read() when status is Ok
        QString detail; // the secret service's own words, for the log (never holds the secret)
        bool ok() const { return status == Status::Ok; }
    };

    // Whether secrets can be kept at all (a secret service answers, or the in-memory store is on).
    static bool isAvailable();

    // service names the kind of secret ("Kinweave FamilySearch"), account the user it belongs to.
    static Result read(const QString &service, const QString &account);
    static Result write(const QString &service, const QString &account, const QString &secret);
    // Removing what is not there answers Ok.
    static Result remove(const QString &service, const QString &account);

    // Keeps secrets in this process's memory only (tests); off restores the secret service and
    // forgets what was kept in memory.
    static void setUsesMemoryStore(bool on);
    static bool usesMemoryStore();
};

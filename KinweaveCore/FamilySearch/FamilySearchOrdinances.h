#pragma once

#include "KinweaveCore/FamilySearch/FamilySearchEntries.h"
#include "KinweaveCore/FamilySearch/FamilySearchJob.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class FamilySearchCoordinator;
class FamilySearchFindPersonsForOrdinancesBackgroundTask;
class ManagedObjectContext;

// One temple ordinance of a person as the service's ordinance resource gives it.
struct FamilySearchPersonOrdinancesReadJobResultOrdinance
{
    enum Type {
        Baptism = 0,
        Confirmation = 1,
        Initiatory = 2,
        Endowment = 3,
        SealingToParents = 4,
        SealingToSpouse = 5,
        UnknownType = -1
    };
    enum Status { OtherStatus = 0, Ready = 1, Reserved = 2, Completed = 3, NotAvailable = 4 };
    enum Assignee { Nobody = 0, User = 1, Temple = 2 };

    QString personID;
    int type = UnknownType;
    int status = OtherStatus;
    int assignee = Nobody;
    QString date;
    QString templeCode;
    // {"spouseID"} for a sealing to a spouse, {"fatherID", "motherID"} for a sealing to parents.
    QVariantMap additionalInformation;
    bool operator==(const FamilySearchPersonOrdinancesReadJobResultOrdinance &other) const = default;

    // The service's names of types, statuses and assignees.
    static int typeForServiceName(const QString &name);
    static QString serviceNameForType(int type);
    static int statusForServiceName(const QString &name);
};
using FamilySearchOrdinance = FamilySearchPersonOrdinancesReadJobResultOrdinance;

namespace FamilySearchOrdinanceTexts {
// The coordinator's ordinance texts (table "CoreFamilySearch").
QString localizedOrdinanceTypeStringForType(int type, bool omittingLDSPrefix);
QString localizedHumanReadableLDSOrdinanceStatusForStatus(int status, int assignee);
QString tooltipForOrdinanceType(int type, int status, int assignee);
// The temple of a temple code ("SLAKE"), empty for an unknown code.
QString locationStringForTempleCode(const QString &code);
} // namespace FamilySearchOrdinanceTexts

// The ordinances of persons ({"persons": [{"id", "ordinances": [ … ]}]}), read, reserved,
// unreserved and printed as a card through the service's ordinance resources.
class FamilySearchOrdinancesJob : public FamilySearchJob
{
    Q_OBJECT
public:
    enum Kind {
        Read,
        Reserve,
        ReserveForTemple,
        DeleteReservations,
        PrintCard,
        ReadPolicy,
        ReadReservations
    };
    FamilySearchOrdinancesJob(
        FamilySearchJobDelegate *delegate, Kind kind, const QString &personID = QString());

    Kind kind() const { return m_kind; }
    void setOrdinances(const QList<FamilySearchOrdinance> &ordinances) { m_ordinances = ordinances; }
    // After a read: the ordinances (of every person read) and the persons the answer names.
    const QList<FamilySearchOrdinance> &ordinances() const { return m_ordinances; }
    const QList<PersonFamilySearchEntry> &persons() const { return m_persons; }
    // After a card or the policy: the service's document (PDF, HTML).
    const QByteArray &document() const { return m_document; }
    // After reading the reservations: when each person's earliest reservation was made (ms since 1970).
    const QHash<QString, qint64> &reservationDates() const { return m_reservationDates; }

    Request request() const override;
    bool readResponse(const QByteArray &body, Message *error) override;

    static QList<FamilySearchOrdinance> ordinancesFromJson(
        const QByteArray &body, QHash<QString, qint64> *reservationDates = nullptr);

private:
    Kind m_kind;
    QString m_personID;
    QList<FamilySearchOrdinance> m_ordinances;
    QList<PersonFamilySearchEntry> m_persons;
    QHash<QString, qint64> m_reservationDates;
    QByteArray m_document;
};

// What the three ordinance controllers share: one request of theirs at a time, the state it left
// them in and what it reported.
class FamilySearchOrdinancesRequestsController : public QObject, public FamilySearchJobDelegate
{
    Q_OBJECT
public:
    ~FamilySearchOrdinancesRequestsController() override;

    int state() const { return m_state; }
    FamilySearchCoordinator *familySearchCoordinator() const { return m_coordinator; }
    const Message &encounteredError() const { return m_error; }
    // Cancels the request under way.
    virtual void stop();

signals:
    void stateChanged(int state);

protected:
    FamilySearchOrdinancesRequestsController(
        FamilySearchCoordinator *coordinator, int state, QObject *parent);
    void setState(int state);
    // Cancels the request under way, then sends this one and takes the given state.
    void run(FamilySearchOrdinancesJob *job, int workingState);
    // The job that reported, if it is the request under way: let go of, to be deleted later.
    FamilySearchOrdinancesJob *takeFinishedJob(FamilySearchJob *job);
    // The request under way failed: its error kept, and the given state taken.
    void failWith(FamilySearchJob *job, const Message &error, int failedState);

    QPointer<FamilySearchCoordinator> m_coordinator;
    int m_state;
    Message m_error;
    QPointer<FamilySearchOrdinancesJob> m_job;
};

// The ordinances of one person: the user ticks some, reserves them for themself or shares them with
// the temple, unreserves all of the person's reservations or prints the family ordinance card.
class FamilySearchManageEntryOrdinancesController : public FamilySearchOrdinancesRequestsController
{
    Q_OBJECT
public:
    enum State { Failed = 1, Working = 2, Loaded = 3, CardReady = 4 };

    FamilySearchManageEntryOrdinancesController(
        FamilySearchCoordinator *coordinator, const QString &personID, QObject *parent = nullptr);
    ~FamilySearchManageEntryOrdinancesController() override;

    void start();
    void stop() override;
    void teardown() { stop(); }
    ManagedObjectContext *managedObjectContext() const;
    QString personID() const { return m_personID; }
    // A refused reservation or card leaves the list as it was: back to state 3, true. A list that
    // could not be read is not recoverable.
    bool clearErrorIfRecoverable();
    const PersonFamilySearchEntry *personFamilySearchEntryForFamilySearchID(const QString &id) const;
    const QList<FamilySearchOrdinance> &ordinances() const { return m_ordinances; }

    const QList<FamilySearchOrdinance> &selectedOrdinances() const { return m_selected; }
    bool isOrdinanceSelected(const FamilySearchOrdinance &ordinance) const;
    bool isOrdinanceSelectable(const FamilySearchOrdinance &ordinance) const;
    void selectOrdinance(const FamilySearchOrdinance &ordinance);
    void unselectOrdinance(const FamilySearchOrdinance &ordinance);
    void selectAll();
    bool canReserveOrdinances(const QList<FamilySearchOrdinance> &ordinances) const;
    bool canReserveOrdinancesToChurch(const QList<FamilySearchOrdinance> &ordinances) const;
    bool canDeleteReservations() const;
    bool canPrintOrdinances(const QList<FamilySearchOrdinance> &ordinances) const;
    void reserveOrdinances(const QList<FamilySearchOrdinance> &ordinances, bool toChurch);
    void deleteReservations();
    void printOrdinances(const QList<FamilySearchOrdinance> &ordinances);
    const QByteArray &pdfDataToDisplay() const { return m_pdf; }
    void didConsumePDFDataToDisplay();

signals:
    void selectedOrdinancesChanged();

protected:
    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    void run(FamilySearchOrdinancesJob *job) { FamilySearchOrdinancesRequestsController::run(job, Working); }
    void read();

    QString m_personID;
    bool m_running = false;
    bool m_recoverable = false;
    QList<FamilySearchOrdinance> m_ordinances;
    QList<PersonFamilySearchEntry> m_persons;
    QList<FamilySearchOrdinance> m_selected;
    QByteArray m_pdf;
};

// The service's ordinance policy, which the user accepts before a reservation.
class FamilySearchOrdinancesPolicyController : public FamilySearchOrdinancesRequestsController
{
    Q_OBJECT
public:
    enum State { Loading = 1, Loaded = 2, Failed = 3 };
    FamilySearchOrdinancesPolicyController(
        FamilySearchCoordinator *coordinator, int policyType, QObject *parent = nullptr);
    ~FamilySearchOrdinancesPolicyController() override;

    void start();
    QString htmlString() const { return m_html; }

protected:
    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    int m_policyType;
    QString m_html;
};

// One person of the user's reservation list with the ordinances reserved.
class FamilySearchManageOrdinancesControllerReservedResult
{
public:
    PersonFamilySearchEntry personEntry;
    QList<FamilySearchOrdinance> ordinances;
    // When the earliest of them was reserved (ms since 1970); 0 unknown.
    qint64 earliestReservationDate = 0;

    // The ordinance of that type among the reserved ones, or none.
    const FamilySearchOrdinance *ordinanceOfType(int type) const;
    QString tooltipForType(int type) const;
};

// The user's reserved ordinances on the service (filtered: 0 all, 1 reserved by the user, 2 shared
// with the temple), and the persons of the database the background task found with ordinances
// ready to reserve.
class FamilySearchManageOrdinancesController : public FamilySearchOrdinancesRequestsController
{
    Q_OBJECT
public:
    enum State { Loading = 1, Loaded = 2, Failed = 3 };
    enum Filter { AllReservations = 0, ReservedByUser = 1, SharedWithTemple = 2 };

    explicit FamilySearchManageOrdinancesController(
        FamilySearchCoordinator *coordinator, QObject *parent = nullptr);
    ~FamilySearchManageOrdinancesController() override;

    void start();
    FamilySearchCoordinator *coordinator() const { return m_coordinator; }
    QList<FamilySearchManageOrdinancesControllerReservedResult> reservedResults() const;
    void setReservedResultsFilterType(int filter) { m_filter = filter; }
    int reservedResultsFilterType() const { return m_filter; }
    FamilySearchFindPersonsForOrdinancesBackgroundTask *ordinancesBackgroundTask() const;
    const PersonFamilySearchEntry *personFamilySearchEntryForFamilySearchID(const QString &id) const;

protected:
    void familySearchJobCompleted(FamilySearchJob *job) override;
    void familySearchJobFailed(FamilySearchJob *job, const Message &error) override;

private:
    int m_filter = AllReservations;
    QList<FamilySearchManageOrdinancesControllerReservedResult> m_results;
    QList<PersonFamilySearchEntry> m_persons;
};

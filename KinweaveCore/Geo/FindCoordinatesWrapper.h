#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class Gazetteer;
class ManagedObjectContext;
class QNetworkAccessManager;
class QNetworkReply;

// One found place of a coordinate lookup.
struct FoundCoordinate
{
    QString place;
    QString county;
    QString state;
    QString country;
    double latitude = 0;
    double longitude = 0;
    QString alternateNames; // as the service gives them, names separated by ","
    qint64 population = 0; // 0 when unknown
    bool isFromLocalDatabase = false;
    bool isFromService = false; // the network geocoder, else the shipped list (unless local)
};

// What one lookup answers.
struct FoundCoordinates
{
    QList<FoundCoordinate> results; // local places first, then the shipped list, then the service
    QString searchedPlaceName;
    QString searchedCountryName;
    bool didMatchCountryName = false;
    // Why the network geocoder gave nothing (it failed or refused); empty when it answered or was
    // not asked.
    QString serviceFailure;
};

// Looks up the coordinates of a place by its name parts: the database's places of that name that
// have a coordinate, the places shipped with the program, and, when an address and an account name
// are set, a network geocoder speaking the GeoNames search JSON. Answers once, later, on the main
// thread; a cancelled lookup (or a new one) never answers. One request to the service at a time.
class FindCoordinatesWrapper : public QObject
{
    Q_OBJECT
public:
    // User defaults of the network geocoder.
    static constexpr char serviceAddressKey[] = "GeocoderServiceAddress";
    static constexpr char serviceAccountNameKey[] = "GeocoderAccountName";
    using Callback = std::function<void(const FoundCoordinates &answer)>;

    explicit FindCoordinatesWrapper(ManagedObjectContext *context, QObject *parent = nullptr);
    ~FindCoordinatesWrapper() override;

    // Mode 0 is the only one: name parts as typed. Any names may be empty.
    void findCoordinates(const QString &placeName, const QString &countryName, const QString &countyName,
        const QString &stateName, Callback callback, int searchMode = 0);
    void cancelFindCoordinates();
    bool isSearching() const { return bool(m_callback); }

    // The service's address as the settings hold it, when the address rule permits it and an account
    // name is set; else empty (no service).
    static QUrl configuredServiceAddress();
    static bool isUsableServiceAddress(const QString &address);

    // The local part alone, on the calling thread (the database's places of that name with a
    // coordinate).
    static QList<FoundCoordinate> localResults(
        ManagedObjectContext *context, const QString &placeName, const QString &countryName);

private:
    void answerFromGazetteer(quint64 generation, std::shared_ptr<const Gazetteer> gazetteer);
    void askService(quint64 generation);
    void serviceAnswered(quint64 generation, QNetworkReply *reply);
    void finish();

    QPointer<ManagedObjectContext> m_context;
    QString m_place;
    QString m_country;
    QString m_county;
    QString m_state;
    Callback m_callback;
    FoundCoordinates m_answer;
    quint64 m_generation = 0;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};

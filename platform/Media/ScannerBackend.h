#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// One part of a scanner that takes a page: the glass, a slide or film adapter, a document feeder.
struct ScannerFunctionalUnit
{
    // How the unit scans; Other for anything the scanner names in words of its own.
    enum Type {
        Flatbed = 0,
        PositiveTransparency = 1,
        NegativeTransparency = 2,
        DocumentFeeder = 3,
        Other = -1
    };

    Type type = Other;
    // The scanner's own name of the unit (its "source"); empty when it has only the one.
    QString source;

    bool operator==(const ScannerFunctionalUnit &other) const = default;

    // The type a scanner's own name of a unit stands for.
    static Type typeOfSource(const QString &source);
};

struct ScannerDeviceInfo
{
    // How the scanner service finds the device again; unique while it is there.
    QString identifier;
    // The maker and model as the user knows them; empty when the device tells neither.
    QString name;

    bool operator==(const ScannerDeviceInfo &other) const = default;
};

// An open session with one scanner. Every call but cancel() may block for a long time (a network
// scanner, a page being scanned) and is made away from the main thread, one at a time.
class ScannerDevice
{
public:
    virtual ~ScannerDevice();

    virtual QList<ScannerFunctionalUnit> functionalUnits() const = 0;
    // Makes the unit the one that scans; fills error when the scanner refuses.
    virtual bool selectFunctionalUnit(const ScannerFunctionalUnit &unit, QString *error) = 0;
    // Of the selected unit, in dots per inch, ascending; empty when the scanner does not say.
    virtual QList<int> supportedResolutions() const = 0;
    virtual bool setResolution(int dotsPerInch, QString *error) = 0;
    // Scans the whole area of the selected unit into a PNG file at path (replacing what is there).
    // On failure fills error and leaves no file behind.
    virtual bool scanToPNGFile(const QString &path, QString *error) = 0;
    // Stops a scan under way; safe from any thread.
    virtual void cancel() = 0;
};

// The computer's scanner service. Calls other than create, setFactory and isAvailable may block and
// are made away from the main thread.
class ScannerBackend
{
public:
    using Factory = std::function<std::unique_ptr<ScannerBackend>()>;

    // The system's service, or the one a test put in its place.
    static std::unique_ptr<ScannerBackend> create();
    // Replaces what create makes (tests); an empty factory brings the system's back again.
    static void setFactory(Factory factory);
    // Whether the scanner service starts on this computer (quick; asked once per service).
    static bool isAvailable();

    virtual ~ScannerBackend();

    // Starts the service; false when it cannot run here.
    virtual bool start() = 0;
    // The scanners there are now, local and on the network (slow: the network is asked).
    virtual QList<ScannerDeviceInfo> devices() = 0;
    // Opens a session; none with error filled when the scanner is busy or gone.
    virtual std::unique_ptr<ScannerDevice> open(const QString &identifier, QString *error) = 0;
};

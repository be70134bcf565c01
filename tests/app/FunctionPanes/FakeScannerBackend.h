/*
 * Replaces the system's scanner service with one whose scanners, errors and delays a test sets.
 * While an Installed object lives, the factory makes FakeScannerBackend objects, which open
 * FakeScannerDevice objects by identifier. Neither keeps scanner data: they look it up in
 * FakeScanners::shared() under its mutex, so a change by the test shows at the next call. A unit
 * has to be selected on a device before it reports resolutions.
 */
#pragma once

#include "platform/Media/ScannerBackend.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <condition_variable>
#include <mutex>

// Scanners that the test plugs in, takes away and holds at will. The service's calls run on workers:
// everything the test sets is behind one lock, and a held step waits until the test lets it go.
struct FakeScanners
{
    // Devices find their scanner by the identifier in info, so it has to be unique within the
    // list.
    struct Scanner
    {
        ScannerDeviceInfo info;
        QList<ScannerFunctionalUnit> units;
        // Resolutions of each unit, by the unit's position.
        QList<QList<int>> resolutions;
        // Empty lets the scanner open. Unlike selectError, this and scanError stay in force until
        // the test changes them.
        QString openError;
        // The next selection of this unit answers this error.
        QString selectError;
        QString scanError;
        QColor page = Qt::darkCyan;
    };

    bool starts = true;
    QList<Scanner> scanners;
    bool holdLookups = false;
    bool holdSelections = false;
    int lookups = 0;
    // Lookups waiting for the test to let them go.
    int heldLookups = 0;
    // Selections, resolutions and scans in the order they were made, such as "scan" followed by
    // the identifier. A selection is logged before it is held, so a test can see that it has
    // begun.
    QStringList calls;
    // Where the last scan was written.
    QString lastScanPath;

    // Not recursive: a function passed to read or change must not call either of them again.
    std::mutex mutex;
    std::condition_variable released;

    template<class Change>
    void change(Change change)
    {
        {
            const std::lock_guard lock(mutex);
            change(*this);
        }
        // Lookups and selections wait on the same condition, so all are woken and each checks its
        // own flag again.
        released.notify_all();
    }
    // The plain auto return type hands back a copy, which stays valid after the lock is released.
    template<class Read>
    auto read(Read read)
    {
        const std::lock_guard lock(mutex);
        return read(*this);
    }
    // The lock is given up during the wait, which lets the test make its change, and is held again
    // on return.
    void waitWhile(std::unique_lock<std::mutex> &lock, bool FakeScanners::*held)
    {
        released.wait(lock, [this, held] { return !(this->*held); });
    }

    static FakeScanners &shared()
    {
        static FakeScanners fakes;
        return fakes;
    }
    // Puts the fake service in the system's place for the life of the object.
    struct Installed
    {
        Installed();
        ~Installed()
        {
            // The factory goes first, so that no new fake is made after the reset. The reset runs
            // through change, which also wakes any step still held.
            ScannerBackend::setFactory({});
            shared().change([](FakeScanners &fakes) { fakes.reset(); });
        }
    };

    // The caller must hold the mutex, as change does; locking here would deadlock.
    void reset()
    {
        starts = true;
        scanners.clear();
        holdLookups = holdSelections = false;
        lookups = heldLookups = 0;
        calls.clear();
        lastScanPath.clear();
    }
};

class FakeScannerDevice : public ScannerDevice
{
public:
    explicit FakeScannerDevice(QString identifier)
        : m_identifier(std::move(identifier))
    {
    }

    QList<ScannerFunctionalUnit> functionalUnits() const override
    {
        return FakeScanners::shared().read([this](FakeScanners &fakes) {
            const FakeScanners::Scanner *scanner = find(fakes);
            return scanner ? scanner->units : QList<ScannerFunctionalUnit>();
        });
    }
    bool selectFunctionalUnit(const ScannerFunctionalUnit &unit, QString *error) override
    {
        FakeScanners &fakes = FakeScanners::shared();
        // A lock that can be released is needed here, because the wait below has to let the test
        // in.
        std::unique_lock lock(fakes.mutex);
        fakes.calls.append(QStringLiteral("select %1 %2").arg(m_identifier, unit.source));
        fakes.waitWhile(lock, &FakeScanners::holdSelections);
        // Looked up only after the wait: the test may have altered the list meanwhile, and an
        // earlier pointer could dangle.
        FakeScanners::Scanner *scanner = find(fakes);
        m_unit = scanner ? int(scanner->units.indexOf(unit)) : -1;
        if (scanner && !scanner->selectError.isEmpty()) {
            *error = scanner->selectError;
            scanner->selectError.clear();
            return false;
        }
        return m_unit >= 0;
    }
    QList<int> supportedResolutions() const override
    {
        return FakeScanners::shared().read([this](FakeScanners &fakes) {
            const FakeScanners::Scanner *scanner = find(fakes);
            // Covers a device with no unit selected and a resolutions list shorter than units:
            // with two units and one list, the second unit gets an empty answer.
            return scanner && m_unit >= 0 && m_unit < scanner->resolutions.size()
                ? scanner->resolutions.at(m_unit)
                : QList<int>();
        });
    }
    bool setResolution(int dotsPerInch, QString *) override
    {
        FakeScanners::shared().change([&](FakeScanners &fakes) {
            fakes.calls.append(QStringLiteral("resolution %1 %2").arg(m_identifier).arg(dotsPerInch));
        });
        // Any value is accepted, whether or not the unit lists it; the test reads it from calls.
        return true;
    }
    bool scanToPNGFile(const QString &path, QString *error) override
    {
        // Copied out under the lock, so that the image is written without holding up the test or
        // other workers.
        QString failure;
        QColor page;
        FakeScanners::shared().change([&](FakeScanners &fakes) {
            fakes.calls.append(QStringLiteral("scan %1").arg(m_identifier));
            fakes.lastScanPath = path;
            if (const FakeScanners::Scanner *scanner = find(fakes)) {
                failure = scanner->scanError;
                page = scanner->page;
            } else {
                failure = QStringLiteral("gone");
            }
        });
        if (!failure.isEmpty()) {
            *error = failure;
            return false;
        }
        // The size is fixed whatever the resolution; the colour tells a test which scanner the
        // page came from.
        QImage image(85, 110, QImage::Format_RGB32);
        image.fill(page);
        return image.save(path, "PNG");
    }
    void cancel() override { }

private:
    // Call with the mutex held, and drop the pointer before releasing it. Null means the scanner
    // was taken away.
    FakeScanners::Scanner *find(FakeScanners &fakes) const
    {
        for (FakeScanners::Scanner &scanner : fakes.scanners)
            if (scanner.info.identifier == m_identifier)
                return &scanner;
        return nullptr;
    }
    QString m_identifier;
    int m_unit = -1;
};

class FakeScannerBackend : public ScannerBackend
{
public:
    bool start() override
    {
        return FakeScanners::shared().read([](FakeScanners &fakes) { return fakes.starts; });
    }
    QList<ScannerDeviceInfo> devices() override
    {
        FakeScanners &fakes = FakeScanners::shared();
        std::unique_lock lock(fakes.mutex);
        // Raised before the wait, so a test can see that a worker has arrived. An unheld lookup
        // raises and lowers it under one lock, so it is not seen.
        ++fakes.heldLookups;
        fakes.waitWhile(lock, &FakeScanners::holdLookups);
        --fakes.heldLookups;
        ++fakes.lookups;
        QList<ScannerDeviceInfo> found;
        // Read after the wait, so a held lookup answers with the scanners present when it is let
        // go.
        for (const FakeScanners::Scanner &scanner : fakes.scanners)
            found.append(scanner.info);
        return found;
    }
    std::unique_ptr<ScannerDevice> open(const QString &identifier, QString *error) override
    {
        const QString failure = FakeScanners::shared().read([&](FakeScanners &fakes) {
            for (const FakeScanners::Scanner &scanner : fakes.scanners)
                if (scanner.info.identifier == identifier)
                    return scanner.openError;
            return QStringLiteral("gone");
        });
        if (!failure.isEmpty()) {
            *error = failure;
            return nullptr;
        }
        return std::make_unique<FakeScannerDevice>(identifier);
    }
};

// Defined down here because it needs the complete FakeScannerBackend.
inline FakeScanners::Installed::Installed()
{
    ScannerBackend::setFactory([] { return std::make_unique<FakeScannerBackend>(); });
}

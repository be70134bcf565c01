#pragma once

#include "platform/Media/ScannerBackend.h"

#include <QHash>

// Scanners through the system's scanner access library. The library is one state for the whole
// program: it is started while any service object lives, and every call into it is made one at a
// time (cancelling a scan excepted, which the library allows at any moment).
class SaneScannerBackend : public ScannerBackend
{
public:
    SaneScannerBackend() = default;
    ~SaneScannerBackend() override;
    SaneScannerBackend(const SaneScannerBackend &) = delete;
    SaneScannerBackend &operator=(const SaneScannerBackend &) = delete;

    bool start() override;
    QList<ScannerDeviceInfo> devices() override;
    std::unique_ptr<ScannerDevice> open(const QString &identifier, QString *error) override;

private:
    bool m_started = false;
    // What kind of device each scanner said it is ("flatbed scanner" …), for scanners without units.
    QHash<QString, QString> m_kinds;
};

#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QString>
#include <QStringList>

class WebSiteExportController;

// Writes one site for a configured controller (see WebSiteExportController::startExportTo).
class WebSiteExportSiteWriter
{
public:
    explicit WebSiteExportSiteWriter(const WebSiteExportController *controller);
    ~WebSiteExportSiteWriter();
    WebSiteExportSiteWriter(const WebSiteExportSiteWriter &) = delete;
    WebSiteExportSiteWriter &operator=(const WebSiteExportSiteWriter &) = delete;

    // Writes into folder (which exists); false with error at the first file that fails.
    bool writeTo(const QString &folder, Message *error);
    // The files written, relative to the folder.
    QStringList writtenFiles() const;

private:
    struct State;
    State *d;
};

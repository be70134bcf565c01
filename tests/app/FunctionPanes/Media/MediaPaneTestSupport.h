#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop as the handler of URLs (QDesktopServices::setUrlHandler): it writes down
// what it is handed.
class OpenedURLs : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

#pragma once

#include <QString>

// The start page of an exported web site, at the top of its folder.
class WebSiteExportHTMLIndexPage
{
public:
    static QString defaultFileName() { return QStringLiteral("index.html"); }
};

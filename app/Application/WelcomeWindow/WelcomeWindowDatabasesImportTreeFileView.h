#pragma once

#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesBaseIconTitleFileView.h"

// The last tile of the list: a click imports a GEDCOM file into a new family tree.
class WelcomeWindowDatabasesImportTreeFileView : public WelcomeWindowDatabasesBaseIconTitleFileView
{
    Q_OBJECT
public:
    WelcomeWindowDatabasesImportTreeFileView(const QRect &frame, WelcomeWindowDatabasesView *databasesView);
    QString identifier() const override { return QStringLiteral("importtree"); }
    // The earliest date there is, so the tile comes last.
    QDateTime dateForSorting() const override { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }
    void update() override;
    void didClickView() override;
    void didDoubleClickView() override { }
};

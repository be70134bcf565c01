#pragma once

#include "app/Application/WelcomeWindow/WelcomeWindowDatabasesBaseIconTitleFileView.h"

// The first tile of the list: a click makes a new family tree.
class WelcomeWindowDatabasesCreateTreeFileView : public WelcomeWindowDatabasesBaseIconTitleFileView
{
    Q_OBJECT
public:
    WelcomeWindowDatabasesCreateTreeFileView(const QRect &frame, WelcomeWindowDatabasesView *databasesView);
    QString identifier() const override { return QStringLiteral("newtree"); }
    // Far enough ahead to come first in the list whatever the dates of the databases.
    QDateTime dateForSorting() const override { return QDateTime::currentDateTime().addSecs(1000000); }
    void update() override;
    void didClickView() override;
    void didDoubleClickView() override { }
};

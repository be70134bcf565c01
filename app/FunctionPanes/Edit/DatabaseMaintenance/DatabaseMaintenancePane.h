#pragma once

#include "app/MainWindow/BaseFunctionPaneController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class DatabaseMantenancePaneFunctionBackgroundView;
class QPushButton;

// The maintenance tools of a database as a column of tiles, each with a title, a description, an
// icon and its buttons; the buttons open the tools' dialogs as sheets on the window.
class DatabaseMaintenancePane : public BaseFunctionPaneController
{
    Q_OBJECT
public:
    explicit DatabaseMaintenancePane(const FunctionPaneDescription &description);
    ~DatabaseMaintenancePane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);

    QString nibName() const override { return QStringLiteral("DatabaseMaintenancePane"); }
    bool manuallyCreateContentView() override;
    void nibDidLoad() override;
    void contentViewDidAddToSuperView() override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    int pathPaneBackgroundMode() const override { return 10; }
    bool outerScrollViewForPane() const override { return true; }

    void addFunction(const char *titleKey, const char *descriptionKey, const char *imageName,
        const QStringList &buttonKeys, const QStringList &actions, int index);

    // The actions of the tiles' buttons, by name ("openSearchAndReplace:" …).
    void performAction(const QString &action);
    QList<DatabaseMantenancePaneFunctionBackgroundView *> tiles() const;
    QPushButton *buttonForAction(const QString &action) const;

    // Opens a tool's dialog (created by name with the pane's context) as a sheet on the window.
    void openPaneForPaneClass(const QString &className);

private:
    QWidget *window() const;
    QList<QPointer<DatabaseMantenancePaneFunctionBackgroundView>> m_tiles;
};

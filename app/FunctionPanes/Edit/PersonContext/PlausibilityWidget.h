#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include "KinweaveCore/Plausibility/PlausibilityResult.h"

#include <QPointer>

class AquaSelectionInfoTableView;
class ManagedObject;
class ManagedObjectContext;
class QPushButton;
class QStandardItemModel;

// A popover listing the plausibility warnings of a person or family (and the families or persons
// handed with it). Ignoring the selected warning stores its check among the excluded checks of every
// record it concerns and analyses again, so that check's warnings about them go away. A read-only
// database offers no ignore.
class PlausibilityWidget : public BaseFloatingWidget
{
    Q_OBJECT
    Q_PROPERTY(QWidget *resultsTableView READ resultsTableViewWidget WRITE setResultsTableViewWidget)
    Q_PROPERTY(QWidget *ignoreResultButton READ ignoreResultButtonWidget WRITE setIgnoreResultButtonWidget)
public:
    PlausibilityWidget(const QList<ManagedObject *> &objectsToAnalyze, ManagedObjectContext *context,
        QObject *plausibilityWidgetDelegate, QObject *parent = nullptr);

    // What the panes ask to make their plausibility button glow.
    static QList<PlausibilityResult> plausibilityResultsForObjects(
        const QList<ManagedObject *> &objects, ManagedObjectContext *context);
    static bool hasAnyPlausibilityResultsForObjects(
        const QList<ManagedObject *> &objects, ManagedObjectContext *context);

    QList<ManagedObject *> objectsToAnalyze() const { return m_objectsToAnalyze; }
    ManagedObjectContext *managedObjectContext() const { return m_context; }
    QObject *plausibilityWidgetDelegate() const { return m_plausibilityWidgetDelegate; }
    QList<PlausibilityResult> results() const { return m_results; }
    AquaSelectionInfoTableView *resultsTableView() const;
    QPushButton *ignoreResultButton() const;

    // Analyses again and shows the warnings.
    void update();
    Q_INVOKABLE void ignoreSelectedResult(QObject *sender = nullptr);
    // The height of a row for its warning at the table's width.
    int heightOfRow(int row) const;

    QString nibName() const override;
    void nibDidLoad() override;
    void widgetDidOpen() override;

private:
    QWidget *resultsTableViewWidget() const { return m_resultsTableView; }
    void setResultsTableViewWidget(QWidget *view) { m_resultsTableView = view; }
    QWidget *ignoreResultButtonWidget() const { return m_ignoreResultButton; }
    void setIgnoreResultButtonWidget(QWidget *button) { m_ignoreResultButton = button; }
    bool isReadOnly() const;
    void updateIgnoreButton();

    QList<ManagedObject *> m_objectsToAnalyze;
    ManagedObjectContext *m_context = nullptr;
    QPointer<QObject> m_plausibilityWidgetDelegate;
    QList<PlausibilityResult> m_results;
    QPointer<QWidget> m_resultsTableView;
    QPointer<QWidget> m_ignoreResultButton;
    QStandardItemModel *m_model = nullptr;
};

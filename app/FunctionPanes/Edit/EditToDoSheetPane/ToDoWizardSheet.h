#pragma once

#include "app/MainWindow/BaseSheet.h"

#include <QByteArray>
#include <QCheckBox>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>

class BaseObject;
class ManagedObjectContext;

// Makes research to-dos in bulk: one to-do for each person or family that lacks a name or a date
// the user ticked, unless a to-do is assigned to exactly that record already. The to-dos stay
// unsaved changes until the document saves.
class ToDoWizardSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit ToDoWizardSheet(ManagedObjectContext *context, QObject *parent = nullptr);

    // The numbers of the to-dos the wizard makes.
    static constexpr int toDoType = 2;
    static constexpr int toDoPriority = 1;
    static constexpr int toDoStatus = 0;

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    QCheckBox *checkBoxForMissingNames() const { return m_checkBoxForMissingNames; }
    QCheckBox *checkBoxForMissingBirthDates() const { return m_checkBoxForMissingBirthDates; }
    QCheckBox *checkBoxForMissingChristeningDates() const { return m_checkBoxForMissingChristeningDates; }
    QCheckBox *checkBoxForMissingDeathDates() const { return m_checkBoxForMissingDeathDates; }
    QCheckBox *checkBoxForMissingMarriageDates() const { return m_checkBoxForMissingMarriageDates; }
    QPushButton *createButton() const { return m_createButton; }

    // The create button's action; closes the sheet.
    void create();
    // Makes the to-dos as the boxes say, without closing; answers how many it made.
    int createToDos(bool names, bool birthDates, bool christeningDates, bool deathDates, bool marriageDates);
    // One to-do for exactly these objects, unless one exists already; answers whether it made one.
    bool createToDoForObjects(const QList<BaseObject *> &objects, const QString &title, qint32 type,
        qint32 priority, qint32 status);

    QString titleForHeader() const override;
    int headerStyle() const override { return 2; }

protected:
    QWidget *manuallyCreateContentView() override;

private:
    static QByteArray keyForObjects(const QList<BaseObject *> &objects);
    void collectExistingToDos();

    QPointer<ManagedObjectContext> m_context;
    QPointer<QCheckBox> m_checkBoxForMissingNames;
    QPointer<QCheckBox> m_checkBoxForMissingBirthDates;
    QPointer<QCheckBox> m_checkBoxForMissingChristeningDates;
    QPointer<QCheckBox> m_checkBoxForMissingDeathDates;
    QPointer<QCheckBox> m_checkBoxForMissingMarriageDates;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QPushButton> m_createButton;
    // The assigned objects of every to-do, each set as one key.
    QSet<QByteArray> m_existingAssignments;
    bool m_collected = false;
};

#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class FamilySearchBackgroundTask;
class FamilySearchBackgroundTasksListController;
class FamilySearchCoordinator;
class Person;

// A row of the list of what the background tasks found. Its identifier stays the same for the same
// section or person across updates, and so does the row object while it is listed.
class FamilySearchBackgroundTasksListControllerBaseRow
{
public:
    virtual ~FamilySearchBackgroundTasksListControllerBaseRow() = default;
    QString identifier() const { return m_identifier; }

protected:
    friend class FamilySearchBackgroundTasksListController;
    QString m_identifier;
};

// A section: the name, what was found (negative while nothing is counted yet), the progress while
// the task runs and, after a failure, the service's reason.
class FamilySearchBackgroundTasksListControllerSectionRow
    : public FamilySearchBackgroundTasksListControllerBaseRow
{
public:
    QString sectionName() const { return m_sectionName; }
    int foundObjectsCount() const { return m_foundObjectsCount; }
    bool taskIsRunning() const { return m_taskIsRunning; }
    int completedObjectsCount() const { return m_completedObjectsCount; }
    int totalObjectsToCompleteCount() const { return m_totalObjectsToCompleteCount; }
    QString failureNote() const { return m_failureNote; }

    // For views shown without a controller (and their tests).
    void setValues(const QString &name, int found, bool running, int completed, int total,
        const QString &failureNote = QString())
    {
        m_sectionName = name;
        m_foundObjectsCount = found;
        m_taskIsRunning = running;
        m_completedObjectsCount = completed;
        m_totalObjectsToCompleteCount = total;
        m_failureNote = failureNote;
    }

private:
    friend class FamilySearchBackgroundTasksListController;
    QString m_sectionName;
    int m_foundObjectsCount = -1;
    bool m_taskIsRunning = false;
    int m_completedObjectsCount = 0;
    int m_totalObjectsToCompleteCount = 0;
    QString m_failureNote;
};

// A person something was found for.
class FamilySearchBackgroundTasksListControllerResultRow
    : public FamilySearchBackgroundTasksListControllerBaseRow
{
public:
    Person *person() const { return m_person; }
    QString title() const { return m_title; }
    QString subline() const { return m_subline; }
    QImage platformIcon() const;
    void setTexts(const QString &title, const QString &subline)
    {
        m_title = title;
        m_subline = subline;
    }

protected:
    friend class FamilySearchBackgroundTasksListController;
    Person *m_person = nullptr;
    QString m_title;
    QString m_subline;
    QPointer<FamilySearchBackgroundTask> m_task;
};

class FamilySearchBackgroundTasksListControllerMatchResultRow
    : public FamilySearchBackgroundTasksListControllerResultRow
{
public:
    // The best match's score, 0 to 1.
    double rating() const { return m_rating; }
    void setRating(double rating) { m_rating = rating; }
    void rejectAllMatches();

private:
    friend class FamilySearchBackgroundTasksListController;
    double m_rating = 0;
};

class FamilySearchBackgroundTasksListControllerUpdatedResultRow
    : public FamilySearchBackgroundTasksListControllerResultRow
{
public:
    void markAsCurrent();
};

class FamilySearchBackgroundTasksListControllerFurtherInformationResultRow
    : public FamilySearchBackgroundTasksListControllerResultRow
{
public:
    void rejectAllFurtherInformation();
};

using FamilySearchBackgroundTasksListRow = std::shared_ptr<FamilySearchBackgroundTasksListControllerBaseRow>;

class FamilySearchBackgroundTasksListControllerDelegate
{
public:
    virtual ~FamilySearchBackgroundTasksListControllerDelegate() = default;
    virtual void familySearchBackgroundTasksListControllerDidUpdate(
        FamilySearchBackgroundTasksListController *) = 0;
};

// The rows of what the coordinator's background tasks found: a section per task (updated persons,
// possible matches, further information, each one that may be left out) with its persons, ordered
// by last name (0), first name (1) or birth date (2). Changes of the tasks reach the delegate,
// gathered over a short moment; nothing is asked while no task reports.
class FamilySearchBackgroundTasksListController : public QObject
{
    Q_OBJECT
public:
    enum Sorting { ByLastName = 0, ByFirstName = 1, ByDate = 2 };

    FamilySearchBackgroundTasksListController(
        FamilySearchCoordinator *coordinator, FamilySearchBackgroundTasksListControllerDelegate *delegate);
    ~FamilySearchBackgroundTasksListController() override;

    void setIncludeUpdatedSection(bool include) { m_includeUpdated = include; }
    void setIncludeMatchedSection(bool include) { m_includeMatched = include; }
    void setIncludeFurtherInformationSection(bool include) { m_includeFurtherInformation = include; }
    void setSorting(int sorting);
    int sorting() const { return m_sorting; }

    void start();
    void stop();

    // Sections and their results in order; results whose title holds every word of the text.
    QList<FamilySearchBackgroundTasksListRow> allOrderedRowsFilteredByString(const QString &text);

private:
    void scheduleUpdate();
    void rebuild();
    template<class Row>
    std::shared_ptr<Row> rowFor(const QString &identifier);

    QPointer<FamilySearchCoordinator> m_coordinator;
    FamilySearchBackgroundTasksListControllerDelegate *m_delegate;
    bool m_includeUpdated = true;
    bool m_includeMatched = true;
    bool m_includeFurtherInformation = true;
    int m_sorting = ByLastName;
    bool m_running = false;
    bool m_stale = true;
    QList<FamilySearchBackgroundTasksListRow> m_rows;
    QHash<QString, FamilySearchBackgroundTasksListRow> m_rowsByIdentifier;
    QTimer m_updateTimer;
};

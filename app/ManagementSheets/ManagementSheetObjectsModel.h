#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>
#include <vector>

class ManagedObject;
class ManagedObjectContext;
class QItemSelectionModel;
class QTimer;
struct ObjectsChange;

// The rows of a management sheet: the living objects of one entity of a context in a given order,
// one column per shown key. It follows the context: changes of the entity's objects are re-read
// (once per pass of the event loop, as the context reports them) and the selection of the view
// keeps its objects across the re-read.
class ManagementSheetObjectsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString title;
        // Display, decoration, tool tip … of an object; an invalid value for roles it does not give.
        std::function<QVariant(ManagedObject *, int role)> data;
        // Writes an edited value; none: the column is not editable.
        std::function<void(ManagedObject *, const QVariant &)> setData;
        // Whether the object's cell can be edited (default: when setData is set).
        std::function<bool(ManagedObject *)> isEditable;
        // The ascending order of a click on the column's header; none: the header does not sort.
        std::function<bool(ManagedObject *, ManagedObject *)> sortLessThan;
    };
    using LessThan = std::function<bool(ManagedObject *, ManagedObject *)>;

    ManagementSheetObjectsModel(ManagedObjectContext *context, const QString &entityName, LessThan lessThan,
        QObject *parent = nullptr);

    void addColumn(Column column);
    // Where the rows come from (default: every object of the entity), for a list of one record's
    // objects that should not walk the whole database at each change.
    void setObjectsSource(std::function<QList<ManagedObject *>()> source) { m_source = std::move(source); }
    // Only the objects it accepts are listed (default: all of the entity).
    void setObjectFilter(std::function<bool(ManagedObject *)> accepts) { m_accepts = std::move(accepts); }
    // The view whose selection is kept across re-reads.
    void setSelectionModel(QItemSelectionModel *selection) { m_selection = selection; }
    // With a delay, changes of the context are re-read that long after the last of them (a burst
    // of changes re-reads once); without one, once per pass of the event loop.
    void setRefreshDelay(int milliseconds);
    // True while a delayed re-read is waiting.
    bool isRefreshPending() const;

    // Reads the objects again.
    void fetch();
    ManagedObject *objectAtRow(int row) const;
    int rowOfObject(const ManagedObject *object) const;
    const std::vector<ManagedObject *> &objects() const { return m_objects; }
    ManagedObjectContext *context() const { return m_context; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // By a column that has a sortLessThan; other columns keep the order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // After the rows were read again.
    void objectsReloaded();

private:
    void contextChanged(const ObjectsChange &change);

    QPointer<ManagedObjectContext> m_context;
    QString m_entityName;
    LessThan m_lessThan;
    std::function<QList<ManagedObject *>()> m_source;
    std::function<bool(ManagedObject *)> m_accepts;
    std::vector<Column> m_columns;
    std::vector<ManagedObject *> m_objects;
    QPointer<QItemSelectionModel> m_selection;
    QTimer *m_refreshTimer = nullptr;
};

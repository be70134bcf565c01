#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class BaseObject;
class ManagedObjectContext;

// The rows of the persons and families tables of the section sheets: a person with its name, birth
// date and gender icon, a family with its name and marriage date. Its drags carry a private type
// whose data is the dragged objects' ID strings, one a line, in table order; drops go to the
// sheet's handler. Cells cannot be edited.
class BookSectionObjectsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IconColumn = 0, NameColumn = 1, InfoColumn1 = 2, ColumnCount = 3 };

    // Answers whether data may be dropped at row (between rows; -1 below the last one), or on the
    // row when onRow; with perform it does the drop.
    using DropHandler = std::function<bool(const QMimeData *data, int row, bool onRow, bool perform)>;
    using SortHandler = std::function<void(int column, Qt::SortOrder order)>;

    explicit BookSectionObjectsTableModel(QObject *parent = nullptr);

    void setObjects(const QList<BaseObject *> &objects);
    const QList<BaseObject *> &objects() const { return m_objects; }
    BaseObject *objectAtRow(int row) const { return m_objects.value(row); }

    // The type this table's drags carry, and the types it takes drops of.
    void setDragType(const QString &type) { m_dragType = type; }
    QString dragType() const { return m_dragType; }
    void setAcceptedDropTypes(const QStringList &types) { m_acceptedDropTypes = types; }
    void setDropHandler(DropHandler handler) { m_dropHandler = std::move(handler); }
    void setSortHandler(SortHandler handler) { m_sortHandler = std::move(handler); }

    void setInfoColumnTitle(const QString &title);
    void setIconColumnHeaderImage(const QImage &image);

    // The objects named by the data's ID strings that still exist in the context, each once.
    static QList<BaseObject *> objectsFromMimeData(
        const QMimeData *data, const QString &type, ManagedObjectContext *context);
    static QByteArray archivedDataFromObjects(const QList<BaseObject *> &objects);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order) override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;

private:
    QList<BaseObject *> m_objects;
    QString m_dragType;
    QStringList m_acceptedDropTypes;
    DropHandler m_dropHandler;
    SortHandler m_sortHandler;
    QString m_infoColumnTitle;
    QImage m_iconHeaderImage;
};

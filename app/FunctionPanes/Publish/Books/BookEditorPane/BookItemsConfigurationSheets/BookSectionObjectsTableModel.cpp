/*
 * Shows a list of persons and families as a flat table and carries its rows through drag and drop.
 * A drag leaves as text, one object ID to a line, and objectsFromMimeData looks those IDs up again
 * in a context. Sorting and dropping do not touch m_objects here: sort and dropMimeData pass the
 * request to handlers, and setObjects puts a new list in place.
 */
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookSectionObjectsTableModel.h"

#include "KinweaveCore/Model/Entities/Family.h"
#include "KinweaveCore/Model/Entities/Person.h"
#include "KinweaveCore/Model/ListDisplayKeys.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/Localization.h"

#include <QHash>
#include <QMimeData>
#include <QSet>

#include <algorithm>

namespace {
// A drag's data is outside input: a few million characters is more than any tree's IDs.
constexpr qsizetype MaximumDragDataSize = 16 * 1024 * 1024;

QImage smallGenderIcon(int gender)
{
    // One copy per gender, made once.
    static QHash<int, QImage> icons;
    // Values other than 0 and 1 share code 2, so the cache holds three icons at most: a gender of
    // 7 gets the icon of 2.
    const int code = gender == 0 || gender == 1 ? gender : 2;
    auto it = icons.find(code);
    if (it == icons.end())
        it = icons.insert(code,
            ListDisplayKeys::genderIcon(code).scaled(14, 14, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return *it;
}
} // namespace

BookSectionObjectsTableModel::BookSectionObjectsTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void BookSectionObjectsTableModel::setObjects(const QList<BaseObject *> &objects)
{
    // A reset makes attached views drop their selection and current row, so a caller that wants
    // them back has to restore them.
    beginResetModel();
    m_objects = objects;
    endResetModel();
}

void BookSectionObjectsTableModel::setInfoColumnTitle(const QString &title)
{
    m_infoColumnTitle = title;
    emit headerDataChanged(Qt::Horizontal, InfoColumn1, InfoColumn1);
}

void BookSectionObjectsTableModel::setIconColumnHeaderImage(const QImage &image)
{
    m_iconHeaderImage = image;
    emit headerDataChanged(Qt::Horizontal, IconColumn, IconColumn);
}

int BookSectionObjectsTableModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children; Qt asks with a valid parent to find that out.
    return parent.isValid() ? 0 : int(m_objects.size());
}

int BookSectionObjectsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BookSectionObjectsTableModel::data(const QModelIndex &index, int role) const
{
    // A deleted object keeps its row, with empty cells, until setObjects brings a new list.
    BaseObject *object = objectAtRow(index.row());
    if (!object || !object->isAlive())
        return QVariant();
    // Each row by its object's own kind: a list may hold persons and families together.
    if (const auto *person = dynamic_cast<const Person *>(object)) {
        if (role == Qt::DisplayRole && index.column() == NameColumn)
            return person->fullNameWithKekule();
        if (role == Qt::DisplayRole && index.column() == InfoColumn1)
            return person->birthDate();
        if (role == Qt::DecorationRole && index.column() == IconColumn)
            return smallGenderIcon(person->gender());
        return QVariant();
    }
    // Families show a name and a marriage date but no icon, so their icon cell falls through to
    // the empty value.
    if (const auto *family = dynamic_cast<const Family *>(object)) {
        if (role == Qt::DisplayRole && index.column() == NameColumn)
            return family->familyName();
        if (role == Qt::DisplayRole && index.column() == InfoColumn1)
            return family->cached_marriageDate();
    }
    return QVariant();
}

QVariant BookSectionObjectsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole) {
        if (section == NameColumn)
            return L(
                "CoreBooks", "_BookObjectBasedReportGeneratorSectionItemConfigurationSheet_NameColumnTitle");
        if (section == InfoColumn1)
            return m_infoColumnTitle;
    }
    if (role == Qt::DecorationRole && section == IconColumn && !m_iconHeaderImage.isNull())
        return m_iconHeaderImage;
    return QVariant();
}

Qt::ItemFlags BookSectionObjectsTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) {
        // Drops go between rows only: the table itself takes them, its rows do not.
        return m_acceptedDropTypes.isEmpty() ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
    }
    // Rows can be dragged even when no drag type is set; mimeData then returns null and Qt starts
    // no drag.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void BookSectionObjectsTableModel::sort(int column, Qt::SortOrder order)
{
    if (m_sortHandler)
        m_sortHandler(column, order);
}

QStringList BookSectionObjectsTableModel::mimeTypes() const
{
    QStringList types = m_acceptedDropTypes;
    // The model's own drag type is listed once, even when it is also accepted for drops: accepting
    // A and dragging B gives A, B, while dragging A gives just A.
    if (!m_dragType.isEmpty() && !types.contains(m_dragType))
        types.append(m_dragType);
    return types;
}

QByteArray BookSectionObjectsTableModel::archivedDataFromObjects(const QList<BaseObject *> &objects)
{
    // IDs are joined with a line feed, the character objectsFromMimeData splits at, so an ID must
    // not contain one. Null entries are left out.
    QStringList ids;
    ids.reserve(objects.size());
    for (const BaseObject *object : objects) {
        if (object)
            ids.append(object->objectIDString());
    }
    return ids.join(QLatin1Char('\n')).toUtf8();
}

QMimeData *BookSectionObjectsTableModel::mimeData(const QModelIndexList &indexes) const
{
    if (m_dragType.isEmpty())
        return nullptr;
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        // The view passes one index for each selected cell, so a row selected across its columns
        // comes several times and is kept once.
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    // Puts the objects in table order whatever the order of selection: indexes of rows 4, 4, 1
    // become 4, 1 above and 1, 4 here.
    std::sort(rows.begin(), rows.end());
    QList<BaseObject *> objects;
    for (int row : std::as_const(rows)) {
        if (BaseObject *object = objectAtRow(row))
            objects.append(object);
    }
    if (objects.isEmpty())
        return nullptr;
    // The caller takes over the returned object, as Qt's drag does.
    auto *data = new QMimeData;
    data->setData(m_dragType, archivedDataFromObjects(objects));
    return data;
}

QList<BaseObject *> BookSectionObjectsTableModel::objectsFromMimeData(
    const QMimeData *data, const QString &type, ManagedObjectContext *context)
{
    QList<BaseObject *> objects;
    if (!data || !context || !data->hasFormat(type))
        return objects;
    const QByteArray bytes = data->data(type);
    // Tested before decoding and splitting. Data over the limit is refused whole, not cut short;
    // exactly 16 MiB still passes.
    if (bytes.isEmpty() || bytes.size() > MaximumDragDataSize)
        return objects;
    QSet<BaseObject *> seen;
    for (const QString &id : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // An ID of another database, or of an object deleted since the drag began, names nothing.
        auto *object = dynamic_cast<BaseObject *>(context->objectForID(id));
        // A repeated ID counts once, at its first place: the lines A, B, A give A, B.
        if (!object || !object->isAlive() || seen.contains(object))
            continue;
        // Other kinds of object are left out, as data() has cells for persons and families only.
        if (!dynamic_cast<Person *>(object) && !dynamic_cast<Family *>(object))
            continue;
        seen.insert(object);
        objects.append(object);
    }
    return objects;
}

bool BookSectionObjectsTableModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent) const
{
    // Only moves are taken; a copy or link is refused before the handler is asked.
    if (!m_dropHandler || action != Qt::MoveAction || !data)
        return false;
    // The last argument tells the handler what is wanted: false only asks whether the drop would
    // be taken, true carries it out. The third says whether the pointer is on a row rather than
    // between rows.
    return m_dropHandler(data, row, parent.isValid(), false);
}

bool BookSectionObjectsTableModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    // Asks once more before acting, so a drop that is taken calls the handler twice, first with
    // false and then with true. The question also makes sure that a handler is set.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    return m_dropHandler(data, row, parent.isValid(), true);
}

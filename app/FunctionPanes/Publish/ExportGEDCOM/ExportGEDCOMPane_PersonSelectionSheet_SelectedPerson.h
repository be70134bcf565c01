#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>

#include <memory>

class ManagedObjectContext;
class Person;

// One chosen person of a GEDCOM export with how far its relatives go along:
//   0 the person alone
//   1 the person and everybody of the families in which it is a parent (partners and children)
//   2 everybody connected to the person through families
//   3 the person and all ancestors
//   4 the person and all descendants
//   any other: nobody
//
// A selection is stored as JSON, one object per entry in the order of the list:
//   [{"personID": "<the context's identifier of the person>", "exportMode": 3}, …]
class ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int exportMode READ exportMode WRITE setExportMode NOTIFY exportModeChanged)
public:
    using Pointer = std::shared_ptr<ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson>;
    using List = QList<Pointer>;

    explicit ExportGEDCOMPane_PersonSelectionSheet_SelectedPerson(Person *person);
    static Pointer make(Person *person, int exportMode = 0);

    Person *person() const;
    int exportMode() const { return m_exportMode; }
    void setExportMode(int mode);

    // The persons of this entry by its mode, each once, in no defined order.
    QList<Person *> personsToExport() const;

    // The union of the entries' persons, each once.
    static QList<Person *> personsToExportFromSelectedPersons(const List &selection);
    static QByteArray dataFromSelectedPersons(const List &selection);
    // Entries for the persons that still exist, in stored order (persons deleted since are left
    // out); *ok is false when there is no data or it is no stored selection.
    static List selectedPersonsFromData(
        const QByteArray &data, ManagedObjectContext *context, bool *ok = nullptr);

    // The traversals of modes 2, 3 and 4; each adds what it reaches to the set.
    static void collectAllConnectedPersonsFromPerson(Person *person, QSet<Person *> &set);
    static void collectAllAncestorPersonsFromPerson(Person *person, QSet<Person *> &set);
    static void collectAllDescendantPersonsFromPerson(Person *person, QSet<Person *> &set);

signals:
    void exportModeChanged();

private:
    Person *m_person = nullptr;
    int m_exportMode = 0;
};

#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The generator classes a book can use, by name: each list keeps the fixed order of the book editor's
// menus and leaves out every class the class registry does not know (yet).
namespace BookGeneratorClasses {
QStringList personReportClasses();
QStringList familyReportClasses();
QStringList baseObjectsReportClasses();
QStringList bookPageClasses();
QStringList wholeDatabaseReportClasses();
QStringList diagramClasses();
// The registered names: those of order first, in its order, then the others in name order.
QStringList inPreferredOrder(const QStringList &order, const QStringList &registered);

// Whether a report (chart) generator class of that name is registered.
bool isReportClassAvailable(const QString &className);
bool isDiagramClassAvailable(const QString &className);
// The class's name in the default output language, empty when it is not registered.
QString reportName(const QString &className);
QString diagramName(const QString &className);
// The entities whose objects a report of that class can cover in a book ("Person", "Family"), in
// the class's order; none for an unknown class.
QStringList entityNamesOfSupportedBaseObjects(const QString &className);
// The class's mask icon, a null image when there is none.
QImage reportMaskIcon(const QString &className);
QImage diagramMaskIcon(const QString &className);
} // namespace BookGeneratorClasses

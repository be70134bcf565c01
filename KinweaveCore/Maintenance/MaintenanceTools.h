#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class BaseObject;
class Family;
class ManagedObjectContext;

// The whole-database passes of the maintenance tools. Each pass reads the context, makes its
// changes as one all-or-nothing rewrite (one undo step) and answers its counts; a refused change
// leaves everything as it was and fills error.
namespace MaintenanceTools {

// Date formats --------------------------------------------------------------------------------------

// The date formats a database's dates can be rewritten into: the user's formats that hold a day, a
// month and a year ("d", "m" and "y").
QStringList rewritableDateFormats();

// Counts per state of DateParser::ReformatState: [NotADate, Reformatted, LosesDetail,
// NotExpressible]. Only reformatted dates are written.
struct DateFormatCounts
{
    std::array<int, 4> byState {0, 0, 0, 0};
};
bool adjustDateFormats(
    ManagedObjectContext *context, const QString &format, DateFormatCounts *counts, Message *error = nullptr);

// Name formats --------------------------------------------------------------------------------------

// The five name parts of persons and additional names, in the order the tool treats them.
QStringList namePartKeys();

// Case formats: 0 or less (and any unknown tag) leaves the text, 1 capitalises every word, 2 upper
// case, 3 lower case.
QString textInCaseFormat(const QString &text, int caseFormat);

struct NameFormatCounts
{
    int changed = 0;
    int unchanged = 0;
};
// caseFormats holds one case format per name part, in the order of namePartKeys().
bool adjustNameFormats(ManagedObjectContext *context, const std::array<int, 5> &caseFormats,
    NameFormatCounts *counts, Message *error = nullptr);

// Partner roles -------------------------------------------------------------------------------------

// Families whose partners stand in the role of the other gender: a female "man" with a male "woman",
// or a single partner of the other gender. Unknown genders are left alone.
QList<Family *> familiesWithSwitchedPartnerRoles(ManagedObjectContext *context);
// Swaps the partners of each family (an empty role becomes filled and the other emptied).
bool switchPartnerRoles(
    ManagedObjectContext *context, const QList<Family *> &families, Message *error = nullptr);

// Empty entries -------------------------------------------------------------------------------------

// The records without any content ("isEmpty"), in no particular order.
QList<BaseObject *> emptyEntries(ManagedObjectContext *context);
// Deletes those still alive, as one undo step; answers how many it deleted.
int removeEntries(
    ManagedObjectContext *context, const QList<BaseObject *> &entries, const QString &undoActionName);

} // namespace MaintenanceTools

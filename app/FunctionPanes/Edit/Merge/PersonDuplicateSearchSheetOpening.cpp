/*
 * Creates the duplicate search sheet through ClassRegistry by its name, so this code needs only
 * BaseSheet and not the sheet's own class, then opens it on the window and gives up its hold.
 */
#include "app/FunctionPanes/Edit/Merge/PersonDuplicateSearchSheetOpening.h"

#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Merge/PersonDuplicateSearch.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"

bool PersonDuplicateSearchSheetOpening::canOpen()
{
    return ClassRegistry::canCreate<BaseSheet, std::shared_ptr<PersonDuplicateSearch>>(
        QLatin1String(ClassName));
}

bool PersonDuplicateSearchSheetOpening::open(
    const std::shared_ptr<PersonDuplicateSearch> &search, QWidget *window)
{
    // Asks canOpen() itself, so callers need not; false means nothing was shown.
    if (!search || !window || !canOpen())
        return false;
    BaseSheet *sheet = ClassRegistry::create<BaseSheet, std::shared_ptr<PersonDuplicateSearch>>(
        QLatin1String(ClassName), search);
    if (!sheet)
        return false;
    sheet->openAsSheetModalForWindow(window);
    // The open sheet holds itself; it goes once it has closed.
    sheet->release();
    return true;
}

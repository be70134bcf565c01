#pragma once

#include <QList>
#include <QVariantMap>

class AppleMediaLibrarySheet;

// Told which pictures the user chose in the pictures sheet: one dictionary a picture, in the order of
// their positions in the list as shown, with "imageURL" (the file's URL), "title" (the picture's
// name, when it has one) and "date" (when it was taken, when that is known).
class AppleMediaLibrarySheetDelegate
{
public:
    virtual ~AppleMediaLibrarySheetDelegate() = default;

    virtual void appleMediaLibrarySheetDidChoosePhotosWithDictionaries(
        AppleMediaLibrarySheet *sheet, const QList<QVariantMap> &dictionaries) = 0;
};

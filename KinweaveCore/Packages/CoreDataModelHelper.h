#pragma once

#include <QString>

class ManagedObjectModel;

namespace PackageKeys {
// The model version a package was last written with, kept in its metadata.
inline constexpr char coreDataPackageController_MetadataModelVersion[] =
    "coreDataPackageController_MetadataModelVersion";
} // namespace PackageKeys

// The current data model and its version number.
//
// Version 0 is the single-file database of the first releases ("kwv", "kwvsql": a store file without
// a package folder). Packages record the version they were written with; a package that records
// none was written before versions were recorded and has the current layout.
class CoreDataModelHelper
{
public:
    CoreDataModelHelper() = delete;

    static constexpr int firstDatabaseVersion = 0;
    static int currentDatabaseVersion() { return 1; }
    static const ManagedObjectModel &mainCurrentDatabaseModel();
};

#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QString>

namespace DocumentErrors {
// iCloud Drive holds versions that conflict: never shown, a sheet takes its place.
inline constexpr char ConflictDomain[] = "MyDocumentController_Conflict";
// The program's own errors; NewerModelCode: the database needs a newer version of the program.
inline constexpr char KinweaveDomain[] = "Kinweave";
inline constexpr int NewerModelCode = 1000;
// The user declined a step the open needs.
inline constexpr char CancelledDomain[] = "Cancelled";
inline constexpr int UserCancelledCode = 3072;
inline constexpr char GedcomImportDomain[] = "Gedcom Import";
// An error the framework reported; its message says what went wrong.
inline constexpr char FrameworkDomain[] = "KinweaveCore";
} // namespace DocumentErrors

// Why opening or saving a document did not succeed: a domain and code that callers can tell apart,
// the texts to show, and the framework's own message underneath when there is one.
struct DocumentError
{
    QString domain;
    int code = 0;
    Message description;
    Message recoverySuggestion;
    Message underlying;

    bool isEmpty() const { return domain.isEmpty(); }
    bool is(const char *errorDomain, int errorCode) const
    {
        return domain == QLatin1String(errorDomain) && code == errorCode;
    }
    static DocumentError fromFramework(const Message &message)
    {
        DocumentError error;
        error.domain = QLatin1String(DocumentErrors::FrameworkDomain);
        error.description = message;
        return error;
    }
};

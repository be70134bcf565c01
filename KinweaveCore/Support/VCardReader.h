#pragma once

#include "KinweaveCore/Support/Message.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// One contact of a contacts file: the parts of its name and its birthday (invalid when it has none
// or gives no full date).
struct VCardContact
{
    QString firstName;
    QString lastName;
    QDate birthday;
    // The year of a birthday that gives no day (0 when none).
    int birthYear = 0;
};

// Reads the contacts that mail programs, phones and address books export as vCard files, versions
// 2.1, 3.0 and 4.0: folded lines, quoted-printable and base64 values, the character set a 2.1 card
// names, escaped commas and semicolons, the N and FN names and the BDAY date. The file is somebody
// else's: a damaged one is refused as a whole, so that nothing is made of half a file.
namespace VCardReader {
// Larger files are not contact lists.
inline constexpr qint64 maximumFileSize = 64 * 1024 * 1024;

// False with a message for a file that cannot be read, is not a contacts file, is damaged or
// holds no contact.
bool readFile(const QString &path, QList<VCardContact> *contacts, Message *error = nullptr);
// The same for a file's bytes; name is how the messages call the file.
bool read(
    const QByteArray &data, const QString &name, QList<VCardContact> *contacts, Message *error = nullptr);
} // namespace VCardReader

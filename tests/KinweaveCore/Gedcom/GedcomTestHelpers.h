#pragma once

#include "KinweaveCore/Gedcom/GedcomData.h"
#include "KinweaveCore/Gedcom/GedcomDocument.h"
#include "KinweaveCore/Gedcom/GedcomInterpreter.h"
#include "KinweaveCore/Gedcom/GedcomReader.h"

#include <QByteArray>
#include <QStringList>

// A small GEDCOM file: a header (with CHAR when charset is given), the body lines, the trailer.
inline QByteArray gedcomFile(const QByteArray &body, const QByteArray &charset = "UTF-8",
    const QByteArray &version = "5.5.1", const QByteArray &lineEnd = "\n")
{
    QByteArray file = "0 HEAD" + lineEnd + "1 GEDC" + lineEnd + "2 VERS " + version + lineEnd;
    if (!charset.isEmpty())
        file += "1 CHAR " + charset + lineEnd;
    QByteArray lines = body;
    if (lineEnd != "\n")
        lines.replace("\n", lineEnd);
    file += lines;
    if (!lines.isEmpty() && !lines.endsWith(lineEnd))
        file += lineEnd;
    return file + "0 TRLR" + lineEnd;
}

inline GedcomDocument readGedcom(const QByteArray &bytes)
{
    GedcomReader reader;
    return reader.readData(bytes);
}

inline GedcomData interpretGedcom(const QByteArray &bytes)
{
    return GedcomInterpreter().interpret(readGedcom(bytes));
}

inline QStringList issueKeys(const GedcomIssueList &issues)
{
    QStringList keys;
    for (const GedcomIssue &issue : issues)
        keys.append(issue.key);
    return keys;
}

inline const GedcomIssue *findIssue(const GedcomIssueList &issues, const char *key)
{
    for (const GedcomIssue &issue : issues) {
        if (issue.key == QLatin1String(key))
            return &issue;
    }
    return nullptr;
}

inline const GedcomNode *findRecord(const GedcomDocument &document, const QString &xref)
{
    for (const GedcomNode &record : document.records) {
        if (record.xref == xref)
            return &record;
    }
    return nullptr;
}

// The interpreted content of a file as sorted text lines, without cross-reference identifiers
// (persons and families are numbered in file order, linked records are written in place). Two
// files with the same content give the same lines, whatever their GEDCOM version.
QStringList canonicalContent(const GedcomData &data);

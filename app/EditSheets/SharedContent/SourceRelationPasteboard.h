#pragma once

#include <QString>

class ManagedObjectContext;
class QClipboard;
class QMimeData;
class Source;
class SourceContainer;
class SourceRelation;

namespace SharedContentKeys {
// The clipboard form of a copied citation: its object identifier as plain text.
inline constexpr char SourceRelationObjectIDStringPasteboardType[] = "SourceRelationObjectIDString";
} // namespace SharedContentKeys

// Copying a citation and pasting a new one made like it. The clipboard is filled by any program, so
// a paste only ever reads a citation of the receiving database that still exists.
class SourceRelationPasteboard
{
public:
    SourceRelationPasteboard() = delete;

    // Replaces the clipboard's content (none: the system clipboard) with the citation's form.
    static void copySourceRelationToPasteboard(
        const SourceRelation *relation, QClipboard *pasteboard = nullptr);

    // The living citation of context the data names, or none.
    static SourceRelation *sourceRelationFromPasteboard(const QMimeData *data, ManagedObjectContext *context);
    static bool canPasteSourceRelationFromPasteboard(const QMimeData *data, ManagedObjectContext *context);
    static bool canPasteSourceRelationFromPasteboard(QClipboard *pasteboard, ManagedObjectContext *context);

    // A new citation with the copied one's page, certainty and non-empty notes, of the given source
    // and container, else of the copied one's. None when the data names no citation of context.
    static SourceRelation *createNewSourceRelationFromPasteboard(const QMimeData *data,
        ManagedObjectContext *context, Source *byReplacingSource = nullptr,
        SourceContainer *andSourceContainer = nullptr);
    static SourceRelation *createNewSourceRelationFromPasteboard(QClipboard *pasteboard,
        ManagedObjectContext *context, Source *byReplacingSource = nullptr,
        SourceContainer *andSourceContainer = nullptr);
};

/*
 * Copies a citation by putting its object identifier on a clipboard, and pastes by looking that
 * identifier up again in the receiving context. Reading, the can-paste test and creation all go
 * through sourceRelationFromPasteboard(), so they agree on what counts as a usable citation. The
 * field values are not on the clipboard: they are read from the copied citation at paste time, so
 * edits made after copying are included, and a citation deleted meanwhile can no longer be pasted.
 */
#include "app/EditSheets/SharedContent/SourceRelationPasteboard.h"

#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/Entities/SourceRelation.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// An identifier is far shorter; anything longer is not ours and is not even decoded.
constexpr qsizetype maxIdentifierBytes = 1024;

QClipboard *clipboardOr(QClipboard *pasteboard)
{
    return pasteboard ? pasteboard : QGuiApplication::clipboard();
}

QString type()
{
    return QString::fromLatin1(SharedContentKeys::SourceRelationObjectIDStringPasteboardType);
}
} // namespace

void SourceRelationPasteboard::copySourceRelationToPasteboard(
    const SourceRelation *relation, QClipboard *pasteboard)
{
    if (!relation || !relation->isAlive())
        return;
    auto *data = new QMimeData;
    data->setData(type(), relation->objectIDString().toUtf8());
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    clipboardOr(pasteboard)->setMimeData(data);
}

SourceRelation *SourceRelationPasteboard::sourceRelationFromPasteboard(
    const QMimeData *data, ManagedObjectContext *context)
{
    if (!data || !context || !data->hasFormat(type()))
        return nullptr;
    const QByteArray bytes = data->data(type());
    // The size is tested on the raw bytes before decoding: 1024 bytes are still looked up, 1025
    // are refused.
    if (bytes.isEmpty() || bytes.size() > maxIdentifierBytes)
        return nullptr;
    // The identifier may name a record of another kind; the cast then gives null and the paste is
    // refused.
    auto *relation = dynamic_cast<SourceRelation *>(context->objectForID(QString::fromUtf8(bytes).trimmed()));
    return relation && relation->isAlive() ? relation : nullptr;
}

bool SourceRelationPasteboard::canPasteSourceRelationFromPasteboard(
    const QMimeData *data, ManagedObjectContext *context)
{
    // Does not look at the context's read-only state, which creation checks itself; a true answer
    // here can therefore still be followed by a null result there.
    return sourceRelationFromPasteboard(data, context) != nullptr;
}

bool SourceRelationPasteboard::canPasteSourceRelationFromPasteboard(
    QClipboard *pasteboard, ManagedObjectContext *context)
{
    return canPasteSourceRelationFromPasteboard(clipboardOr(pasteboard)->mimeData(), context);
}

SourceRelation *SourceRelationPasteboard::createNewSourceRelationFromPasteboard(const QMimeData *data,
    ManagedObjectContext *context, Source *byReplacingSource, SourceContainer *andSourceContainer)
{
    SourceRelation *copied = sourceRelationFromPasteboard(data, context);
    // A null context has already produced a null citation, so isReadOnly() is not reached without
    // a context.
    if (!copied || context->isReadOnly())
        return nullptr;
    SourceRelation *relation = context->createNewSourceRelation();
    if (!relation)
        return nullptr;
    // Source and container are replaced independently: passing just a source keeps the copied
    // citation's container. The new citation refers to the same source object, not to a duplicate
    // of it.
    relation->setSource(byReplacingSource ? byReplacingSource : copied->source());
    relation->setSourceContainer(andSourceContainer ? andSourceContainer : copied->sourceContainer());
    relation->setQualitySource(copied->qualitySource());
    relation->setQualityInformation(copied->qualityInformation());
    relation->setQualityEvidence(copied->qualityEvidence());
    relation->setPage(copied->page());
    // Notes are duplicated rather than shared, so editing the pasted citation's text leaves the
    // original's alone. If a note cannot be created it is skipped and the citation is still
    // returned.
    for (const Note *note : copied->notes()) {
        if (!note->isAlive() || note->text().isEmpty())
            continue;
        if (Note *copy = relation->createEmptyNoteWithoutPlaceholder())
            copy->setText(note->text());
    }
    return relation;
}

SourceRelation *SourceRelationPasteboard::createNewSourceRelationFromPasteboard(QClipboard *pasteboard,
    ManagedObjectContext *context, Source *byReplacingSource, SourceContainer *andSourceContainer)
{
    return createNewSourceRelationFromPasteboard(
        clipboardOr(pasteboard)->mimeData(), context, byReplacingSource, andSourceContainer);
}

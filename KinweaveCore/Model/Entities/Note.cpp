/*
 * Links a note to its container, supplies the localized starting text and publishes two values
 * computed from the note's text. Both derived keys name "text" as their dependency, because
 * nothing else enters into them.
 */
#include "KinweaveCore/Model/Entities/Note.h"

#include "KinweaveCore/Model/Entities/NoteContainer.h"

#include "platform/Localization.h"

KW_MANAGED_OBJECT_CLASS(Note)

NoteContainer *Note::noteContainer() const
{
    return static_cast<NoteContainer *>(toOne(KW_RELATIONSHIP_INDEX("noteContainer")));
}

void Note::setNoteContainer(NoteContainer *value)
{
    setToOneAt(KW_RELATIONSHIP_INDEX("noteContainer"), value);
}

// Looked up at each call, so the text follows whatever the localization lookup returns then.
QString Note::placeholderText()
{
    return L("CoreNotes", "_Note_NewNoteText");
}

void Note::registerDerivedKeys()
{
    const QString e = entityNameOfClass();
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("objectDescription"),
        [](const ManagedObject *o) { return QVariant(static_cast<const Note *>(o)->objectDescription()); },
        {QStringLiteral("text")});
    ManagedObjectModel::registerDerivedKey(e, QStringLiteral("isEmpty"),
        [](const ManagedObject *o) { return QVariant(static_cast<const Note *>(o)->isEmpty()); },
        {QStringLiteral("text")});
}

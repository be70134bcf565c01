/*
 * Creates, lists and removes the notes of a record. Creation and removal name the note's
 * "noteContainer" relationship, the link back to this object, and createNote builds on the method
 * that leaves the text unset.
 */
#include "KinweaveCore/Model/Entities/NoteContainer.h"

#include "KinweaveCore/Model/Entities/Note.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(NoteContainer)

QList<Note *> NoteContainer::notes() const
{
    return toManyAs<Note>(KW_RELATIONSHIP_INDEX("notes"));
}

Note *NoteContainer::createEmptyNoteWithoutPlaceholder()
{
    return createChild<Note, "noteContainer">();
}

Note *NoteContainer::createNote()
{
    // The result can be null, so the placeholder is set only on a real note and the null is passed
    // on.
    Note *note = createEmptyNoteWithoutPlaceholder();
    if (note)
        note->setText(Note::placeholderText());
    return note;
}

void NoteContainer::removeNote(Note *note)
{
    removeChild<Note, "noteContainer">(note);
}

void NoteContainer::registerDerivedKeys()
{
    ManagedObjectModel::registerDerivedKey(entityNameOfClass(), QStringLiteral("hasNote"),
        [](const ManagedObject *o) { return QVariant(static_cast<const NoteContainer *>(o)->hasNote()); },
        {QStringLiteral("notes")});
}

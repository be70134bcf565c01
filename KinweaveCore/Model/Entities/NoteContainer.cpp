#include "KinweaveCore/Model/Entities/NoteContainer.h"

#include "KinweaveCore/Model/ManagedObjectContext.h"
#include "KinweaveCore/Model/Entities/Note.h"

KW_MANAGED_OBJECT_ABSTRACT_CLASS(NoteContainer)

QList<Note *> NoteContainer::notes() const
{
    return toManyAs<Note>(KW_RELATIONSHIP_INDEX("NoteContainer", "notes"));
}

Note *NoteContainer::createEmptyNoteWithoutPlaceholder()
{
    ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return nullptr;
    auto *note = context->insertNew<Note>(QStringLiteral("Note"));
    if (note)
        note->setNoteContainer(this);
    return note;
}

Note *NoteContainer::createNote()
{
    Note *note = createEmptyNoteWithoutPlaceholder();
    if (note)
        note->setText(Note::placeholderText());
    return note;
}

void NoteContainer::removeNote(Note *note)
{
    if (note && note->noteContainer() == this && managedObjectContext())
        managedObjectContext()->deleteObject(note);
}

void NoteContainer::registerDerivedKeys()
{
    ManagedObjectModel::registerDerivedKey(
        QStringLiteral("NoteContainer"), QStringLiteral("hasNote"),
        [](const ManagedObject *o) { return QVariant(static_cast<const NoteContainer *>(o)->hasNote()); },
        {QStringLiteral("notes")});
}

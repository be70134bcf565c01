#pragma once

#include "KinweaveCore/Model/Entities/BaseObject.h"

class Note;

// Records (and citations) that carry notes.
class NoteContainer : public BaseObject
{
public:
    KW_ENTITY(NoteContainer)
    QList<Note *> notes() const;
    bool hasNote() const override { return countOf(QStringLiteral("notes")) > 0; }

    // A new note of the container with the placeholder text, or with an empty text.
    Note *createNote();
    Note *createEmptyNoteWithoutPlaceholder();
    void removeNote(Note *note);

    static void registerDerivedKeys();
};

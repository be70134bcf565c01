#pragma once

class BaseObject;
class MediaContainer;
class NoteContainer;
class SourceContainer;

// What every kind of record holds besides its own fields, moved from a duplicate to the record that
// stays when two are joined. What the record that stays holds already is kept and not doubled: a
// label, a to-do or a medium of both is linked once.
namespace RecordContentsMove {
void moveNotes(NoteContainer *from, NoteContainer *into);
void moveCitations(SourceContainer *from, SourceContainer *into);
// Media links go behind those of the record that stays, in their order.
void moveMedia(MediaContainer *from, MediaContainer *into);
void moveLabelsAndToDos(BaseObject *from, BaseObject *into);
// All of the above.
void moveAll(SourceContainer *from, SourceContainer *into);
} // namespace RecordContentsMove

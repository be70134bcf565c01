/*
 * A text record owned through a NoteContainer, with its description and emptiness both read from
 * the text.
 */
#pragma once

#include "KinweaveCore/Model/Entities/BaseObject.h"

class NoteContainer;

class Note : public BaseObject
{
public:
    KW_ENTITY(Note)
    QString text() const { return attributeValue(KW_ATTRIBUTE_INDEX("text")).toString(); }
    void setText(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("text"), value); }
    NoteContainer *noteContainer() const;
    void setNoteContainer(NoteContainer *value);

    // The text a new note starts with.
    static QString placeholderText();

    QString objectDescription() const override { return text(); }
    // Whitespace alone counts as empty, while a note that still holds a visible placeholder does
    // not.
    bool isEmpty() const override { return text().trimmed().isEmpty(); }

    static void registerDerivedKeys();
};

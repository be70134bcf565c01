#pragma once

#include "KinweaveCore/Model/Entities/BaseObject.h"

class NoteContainer;

class Note : public BaseObject
{
public:
    QString text() const { return attributeValue(KW_ATTRIBUTE_INDEX("Note", "text")).toString(); }
    void setText(const QString &value) { setAttributeValue(KW_ATTRIBUTE_INDEX("Note", "text"), value); }
    NoteContainer *noteContainer() const;
    void setNoteContainer(NoteContainer *value);

    // The text a new note starts with.
    static QString placeholderText();

    QString objectDescription() const override { return text(); }
    bool isEmpty() const override { return text().trimmed().isEmpty(); }

    static void registerDerivedKeys();
};

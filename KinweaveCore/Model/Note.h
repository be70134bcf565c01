/*
 * A text record that belongs to one NoteContainer and describes itself by its full text.
 */
#pragma once

#include "BaseObject.h"

class NoteContainer;

class Note : public BaseObject
{
public:
    QString text() const { return attributeValue(QStringLiteral("text")).toString(); }
    void setText(const QString &value) { setAttributeValue(QStringLiteral("text"), value); }
    NoteContainer *noteContainer() const;
    void setNoteContainer(NoteContainer *value);

    // The text a new note starts with.
    static QString placeholderText();

    QString objectDescription() const override { return text(); }
    // Trimming makes a note of only spaces or line breaks count as empty.
    bool isEmpty() const override { return text().trimmed().isEmpty(); }

    static void registerDerivedKeys();
};

#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// A number for a tag, so that code can compare tags as numbers: node.tagKey == GedcomTags::BIRT
// (the tags the program knows are in GedcomTags.h; u"BIRT"_tag makes the key of any other).
// (FNV-1a over the tag's characters; tags are short ASCII words, so numbers do not collide.)
constexpr quint64 gedcomTagKey(QStringView tag)
{
    quint64 hash = 14695981039346656037ull;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        hash ^= tag.at(i).unicode();
        hash *= 1099511628211ull;
    }
    return hash;
}

constexpr quint64 operator""_tag(const char16_t *tag, size_t length)
{
    return gedcomTagKey(QStringView(tag, qsizetype(length)));
}

// One GEDCOM line with the lines below it. CONC and CONT lines are already joined into the value,
// escapes are resolved, and the tag is in upper case.
struct GedcomNode
{
    int level = 0;
    int line = 0; // line number in the file (1 = first line)
    QString xref; // cross-reference identifier of a record, without the '@' signs
    QString tag;
    quint64 tagKey = 0; // gedcomTagKey(tag)
    QString value; // the payload as text (empty for a pointer)
    QString pointer; // identifier the payload points to, without the '@' signs
    bool isVoidPointer = false; // "@VOID@" of GEDCOM 7: a pointer to nothing on purpose
    int continuationLines = 0; // CONC and CONT lines joined into the value
    std::vector<GedcomNode> children;

    GedcomNode() = default;
    GedcomNode(const GedcomNode &) = default;
    GedcomNode(GedcomNode &&) noexcept = default;
    GedcomNode &operator=(const GedcomNode &) = default;
    GedcomNode &operator=(GedcomNode &&) noexcept = default;
    // Frees the lines below without recursion: a file may nest a million lines deep.
    ~GedcomNode();

    bool isPointer() const { return !pointer.isEmpty(); }
    bool hasChildren() const { return !children.empty(); }
    // The first child with the tag (by its key: GedcomTags::DATE), or null.
    const GedcomNode *firstChild(quint64 childTagKey) const;
    // The value of the first child with the tag, or an empty string.
    QString childValue(quint64 childTagKey) const;
    // This line and every line below it, continuation lines included.
    int lineCountOfSubtree() const;
};

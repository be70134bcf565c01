/*
 * Builds the issues for lines the interpretation does not take, and holds the small checks that
 * report them. Callers pass a node with the Context of its parent; the chain of parents leads up
 * to the record and gives an issue its path and record identifier. The checks choose a key and
 * arguments and go through report(), which appends to m_issues. Link checks answer the record a
 * pointer names, or null when there is none to use.
 */
#include "KinweaveCore/Gedcom/GedcomInterpretation.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"

namespace Tag = GedcomTags;

namespace {

using Context = GedcomInterpretation::Context;

// Walks from the innermost line outwards, hence the prepending: a DATE below BIRT below INDI gives
// "INDI.BIRT.DATE".
QString pathOf(const Context &context)
{
    QStringList tags;
    for (const Context *c = &context; c; c = c->parent)
        tags.prepend(c->node->tagString());
    return tags.join(u'.');
}

QString recordXrefOf(const Context &context)
{
    const Context *c = &context;
    while (c->parent)
        c = c->parent;
    return c->node->xref.toString();
}

// The lines of one node as they stood in the file (continuation lines written as CONT).
void appendNodeLines(QString &text, const GedcomNode &node)
{
    // The split keeps empty parts, so a node without a value still writes its own line. At level
    // 1, a NOTE with the value "a", an empty line and "b" becomes "1 NOTE a", "2 CONT" and "2 CONT
    // b".
    const QList<QStringView> parts = node.value.split(u'\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!text.isEmpty())
            text += u'\n';
        if (i == 0) {
            text += QString::number(node.level);
            if (!node.xref.isEmpty())
                (text += QStringLiteral(" @")) += node.xref, text += u'@';
            (text += u' ') += node.tag;
            if (node.isPointer())
                (text += QStringLiteral(" @")) += node.pointer, text += u'@';
        } else {
            text += QString::number(node.level + 1) + u' ';
            text += Tag::CONT.name();
        }
        if (!parts.at(i).isEmpty())
            (text += u' ') += parts.at(i);
    }
}

// A line and every line below it, in file order, for reports and for keeping what was not
// taken as a note: the lines below lie in file order behind each other.
void appendLines(QString &text, const GedcomNode &root)
{
    appendNodeLines(text, root);
    for (const GedcomNode *node = root.children.firstBelow(); node != root.children.endBelow(); ++node)
        appendNodeLines(text, *node);
}

} // namespace

// A null parent means the node is itself the record, so its own tag and identifier are used.
GedcomIssue GedcomInterpretation::makeIssue(GedcomIssue::Kind kind, const char *key, const GedcomNode &node,
    const Context *parent, const QStringList &arguments)
{
    GedcomIssue issue;
    issue.kind = kind;
    issue.line = node.line;
    issue.tag = node.tagString();
    if (parent) {
        issue.path = pathOf(*parent) + u'.' + issue.tag;
        issue.recordXref = recordXrefOf(*parent);
    } else {
        issue.path = issue.tag;
        issue.recordXref = node.xref.toString();
    }
    // The pointer is held without its at signs; they are put back so the report shows it as a file
    // writes it.
    issue.value = node.isPointer()
        ? GedcomIssue::shortenedValue(QString(u'@' + node.pointer.toString() + u'@'))
        : GedcomIssue::shortenedValue(node.value);
    // A line not taken is lost with all below it, so the count and the kept text cover the whole
    // subtree. Other kinds count as one line and keep no text.
    issue.lineCount = kind == GedcomIssue::Kind::NotTaken ? node.lineCountOfSubtree() : 1;
    if (kind == GedcomIssue::Kind::NotTaken)
        appendLines(issue.lines, node);
    issue.key = QString::fromLatin1(key);
    issue.arguments = arguments;
    return issue;
}

void GedcomInterpretation::report(GedcomIssue::Kind kind, const char *key, const GedcomNode &node,
    const Context *parent, const QStringList &arguments)
{
    m_issues.append(makeIssue(kind, key, node, parent, arguments));
}

// The issue covers the subtree, so callers must not report the children again. The vendor test
// goes first and decides the key even for a tag that is also standard.
void GedcomInterpretation::notTaken(const GedcomNode &node, const Context &parent)
{
    const char *key = GedcomIssueKey::UnknownTag;
    if (Tag::isVendor(node.tag))
        key = GedcomIssueKey::VendorTagNotTaken;
    else if (Tag::isStandard(node.tagKey))
        key = GedcomIssueKey::TagNotTaken;
    report(GedcomIssue::Kind::NotTaken, key, node, &parent, {node.tagString(), pathOf(parent)});
}

// Answers true only when it has also reported the event, children included, so the caller need
// not.
bool GedcomInterpretation::saysEventDidNotHappen(
    const GedcomNode &node, const GedcomEventType &type, const Context &parent)
{
    // Facts carry their value; a generic event's value is its description.
    if (type.kind == GedcomConclusionKind::PersonFact || node.tagKey == Tag::EVEN || node.tagKey == Tag::FACT)
        return false;
    const QStringView value = QStringView(node.value).trimmed();
    // Only a lone N in either case counts: "N" or " n " does, while "No", "Y" and an empty value
    // do not. The size test also keeps front() from being called on an empty value.
    if (value.size() != 1 || (value.front() != u'N' && value.front() != u'n'))
        return false;
    report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::EventDidNotHappen, node, &parent,
        {node.tagString(), pathOf(parent)});
    return true;
}

void GedcomInterpretation::invalidValue(const GedcomNode &node, const Context &parent)
{
    report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::InvalidValue, node, &parent,
        {GedcomIssue::shortenedValue(node.trimmedValue()), node.tagString()});
}

// A void pointer is valid and gives null without an issue of its own; only its children are
// reported. A failed look-up or a wrong record type is reported with the whole subtree. On success
// the children are left to the caller, and the result points into the recordNodes() table, which
// keeps ownership.
const GedcomInterpretation::RecordRef *GedcomInterpretation::pointedRecord(
    const GedcomNode &node, const Context &parent, std::initializer_list<quint64> tags)
{
    if (node.isVoidPointer) {
        takeNoChildren(node, parent);
        return nullptr;
    }
    const auto it = recordNodes().find(node.pointer);
    if (it == recordNodes().end()) {
        report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::BrokenPointer, node, &parent,
            {node.pointer.toString(), node.tagString()});
        return nullptr;
    }
    if (!isOneOf(it->second.tagKey, tags)) {
        report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::PointerToWrongRecord, node, &parent,
            {node.pointer.toString(), *it->second.tag, node.tagString()});
        return nullptr;
    }
    return &it->second;
}

const GedcomInterpretation::RecordRef *GedcomInterpretation::checkLink(
    const GedcomNode &node, const Context &parent, std::initializer_list<quint64> tags)
{
    // A value without at signs, such as F1 for @F1@, is no link. Void pointers are let through
    // because pointedRecord() handles them.
    if (!node.isPointer() && !node.isVoidPointer) {
        invalidValue(node, parent);
        return nullptr;
    }
    return pointedRecord(node, parent, tags);
}

// The first value that is not empty wins; a later line is reported even if it says the same. An
// empty first line leaves the field free for the next one.
void GedcomInterpretation::takeFirst(QString &field, const GedcomNode &node, const Context &parent)
{
    if (!field.isEmpty()) {
        notTaken(node, parent);
        return;
    }
    field = keep(node.trimmedValue());
    takeNoChildren(node, parent);
}

// For a node that was itself taken. Only direct children are visited, since each issue already
// includes the lines below its child.
void GedcomInterpretation::takeNoChildren(const GedcomNode &node, const Context &parent)
{
    if (node.children.empty())
        return;
    const Context here {&parent, &node};
    for (const GedcomNode &child : node.children)
        notTaken(child, here);
}

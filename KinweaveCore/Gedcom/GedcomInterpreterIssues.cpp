#include "KinweaveCore/Gedcom/GedcomInterpretation.h"

namespace {

using Context = GedcomInterpretation::Context;

constexpr int kShortValueLength = 80;

const QSet<QString> &knownGedcomTags()
{
    static const QSet<QString> tags = [] {
        const char *list[] = {"ABBR", "ADDR", "ADOP", "ADR1", "ADR2", "ADR3", "AFN", "AGE", "AGNC", "ALIA",
            "ANCE", "ANCI", "ANUL", "ASSO", "AUTH", "BAPL", "BAPM", "BARM", "BASM", "BIRT", "BLES", "BLOB",
            "BURI", "CALN", "CAST", "CAUS", "CENS", "CHAN", "CHAR", "CHIL", "CHR", "CHRA", "CITY", "CONC",
            "CONF", "CONL", "CONT", "COPR", "CORP", "CREA", "CREM", "CROP", "CTRY", "DATA", "DATE", "DEAT",
            "DESC", "DESI", "DEST", "DIV", "DIVF", "DSCR", "EDUC", "EMAIL", "EMIG", "ENDL", "ENGA", "EVEN",
            "EXID", "FACT", "FAM", "FAMC", "FAMF", "FAMS", "FAX", "FCOM", "FILE", "FONE", "FORM", "GEDC",
            "GIVN", "GRAD", "HEAD", "HEIGHT", "HUSB", "IDNO", "IMMI", "INDI", "INIL", "LANG", "LATI", "LEFT",
            "LONG", "MAP", "MARB", "MARC", "MARL", "MARR", "MARS", "MEDI", "MIME", "NAME", "NATI", "NATU",
            "NCHI", "NICK", "NMR", "NO", "NOTE", "NPFX", "NSFX", "OBJE", "OCCU", "ORDI", "ORDN", "PAGE",
            "PEDI", "PHON", "PHRASE", "PLAC", "POST", "PROB", "PROP", "PUBL", "QUAY", "REFN", "RELA", "RELI",
            "REPO", "RESI", "RESN", "RETI", "RFN", "RIN", "ROLE", "ROMN", "SCHMA", "SDATE", "SEX", "SLGC",
            "SLGS", "SNOTE", "SOUR", "SPFX", "SSN", "STAE", "STAT", "SUBM", "SUBN", "SURN", "TAG", "TEMP",
            "TEXT", "TIME", "TITL", "TOP", "TRAN", "TRLR", "TYPE", "UID", "VERS", "WIDTH", "WIFE", "WILL",
            "WWW"};
        QSet<QString> set;
        for (const char *tag : list)
            set.insert(QString::fromLatin1(tag));
        return set;
    }();
    return tags;
}

} // namespace

bool GedcomInterpretation::isStandardTag(const QString &tag)
{
    return knownGedcomTags().contains(tag);
}

namespace {

QString shortened(const QString &text)
{
    if (text.size() <= kShortValueLength)
        return text;
    return text.left(kShortValueLength - 1) + QChar(0x2026);
}

QString pathOf(const Context &context)
{
    QStringList tags;
    for (const Context *c = &context; c; c = c->parent)
        tags.prepend(c->node->tag);
    return tags.join(u'.');
}

QString recordXrefOf(const Context &context)
{
    const Context *c = &context;
    while (c->parent)
        c = c->parent;
    return c->node->xref;
}

// The lines as they stood in the file (continuation lines written as CONT), for reports and
// for keeping what was not taken as a note.
void appendLines(QString &text, const GedcomNode &node)
{
    const QStringList parts = node.value.split(u'\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!text.isEmpty())
            text += u'\n';
        if (i == 0) {
            text += QString::number(node.level);
            if (!node.xref.isEmpty())
                text += QStringLiteral(" @") + node.xref + u'@';
            text += u' ' + node.tag;
            if (node.isPointer())
                text += QStringLiteral(" @") + node.pointer + u'@';
        } else {
            text += QString::number(node.level + 1) + QStringLiteral(" CONT");
        }
        if (!parts.at(i).isEmpty())
            text += u' ' + parts.at(i);
    }
    for (const GedcomNode &child : node.children)
        appendLines(text, child);
}

} // namespace

GedcomIssue GedcomInterpretation::makeIssue(GedcomIssue::Kind kind, const char *key, const GedcomNode &node,
    const Context *parent, const QStringList &arguments)
{
    GedcomIssue issue;
    issue.kind = kind;
    issue.line = node.line;
    issue.tag = node.tag;
    if (parent) {
        issue.path = pathOf(*parent) + u'.' + node.tag;
        issue.recordXref = recordXrefOf(*parent);
    } else {
        issue.path = node.tag;
        issue.recordXref = node.xref;
    }
    issue.value = shortened(node.isPointer() ? u'@' + node.pointer + u'@' : node.value);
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

void GedcomInterpretation::notTaken(const GedcomNode &node, const Context &parent)
{
    const char *key = GedcomIssueKey::UnknownTag;
    if (node.tag.startsWith(u'_'))
        key = GedcomIssueKey::VendorTagNotTaken;
    else if (isStandardTag(node.tag))
        key = GedcomIssueKey::TagNotTaken;
    report(GedcomIssue::Kind::NotTaken, key, node, &parent, {node.tag, pathOf(parent)});
}

void GedcomInterpretation::invalidValue(const GedcomNode &node, const Context &parent)
{
    report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::InvalidValue, node, &parent,
        {shortened(node.value.trimmed()), node.tag});
}

bool GedcomInterpretation::checkPointer(
    const GedcomNode &node, const Context &parent, std::initializer_list<quint64> tags)
{
    if (node.isVoidPointer) {
        takeNoChildren(node, parent);
        return false;
    }
    const auto it = recordNodes().find(node.pointer);
    if (it == recordNodes().end()) {
        report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::BrokenPointer, node, &parent,
            {node.pointer, node.tag});
        return false;
    }
    if (!isOneOf(it->second->tagKey, tags)) {
        report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::PointerToWrongRecord, node, &parent,
            {node.pointer, it->second->tag, node.tag});
        return false;
    }
    return true;
}

void GedcomInterpretation::takeFirst(QString &field, const GedcomNode &node, const Context &parent)
{
    if (!field.isEmpty()) {
        notTaken(node, parent);
        return;
    }
    field = node.value.trimmed();
    takeNoChildren(node, parent);
}

void GedcomInterpretation::takeNoChildren(const GedcomNode &node, const Context &parent)
{
    if (node.children.empty())
        return;
    const Context here {&parent, &node};
    for (const GedcomNode &child : node.children)
        notTaken(child, here);
}

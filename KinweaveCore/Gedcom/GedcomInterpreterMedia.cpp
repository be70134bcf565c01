/*
 * Turns an OBJE line into a media link, and a medium written in place into a record of its own in
 * m_data.media that the link names by xref. The free helpers clean up a path and choose a media
 * kind from path, format and medium. readMediaLink walks the lines of a medium and hands each to
 * takeMediaPart, which in turn calls readMediaFile for FILE. Kinds, fallback formats and titles
 * are settled by finishMedium, which has to wait until the last child line is read, because FORM
 * may follow the FILE it applies to.
 */
#include "KinweaveCore/Gedcom/GedcomInterpretation.h"
#include "KinweaveCore/Gedcom/GedcomTags.h"

#include <QUrl>

#include <deque>

namespace Tag = GedcomTags;

namespace {

using Context = GedcomInterpretation::Context;

// Expects the extension without its dot, in either case. An empty or unknown one gives Other,
// which classifyMedia takes as a sign to try its next source.
GedcomMediaKind kindForExtension(const QString &extension)
{
    const QString e = extension.toLower();
    static const QSet<QString> pictures = {"jpg", "jpeg", "jpe", "gif", "png", "bmp", "tif", "tiff", "pcx",
        "pict", "pic", "pct", "tga", "tpic", "psd", "8bps", "pntg", "mac", "heic", "heif", "webp", "svg",
        "jp2", "ico", "raw", "cr2", "nef"};
    static const QSet<QString> audio = {"wav", "mp3", "aif", "aiff", "m4a", "mpa", "ogg", "oga", "flac",
        "mid", "midi", "wma", "aac", "au", "snd"};
    static const QSet<QString> video = {
        "mp4", "mov", "avi", "m4v", "mpg", "mpeg", "webm", "wmv", "mkv", "3gp", "flv", "ogv", "qt", "dv"};
    if (pictures.contains(e))
        return GedcomMediaKind::Picture;
    if (e == u"pdf")
        return GedcomMediaKind::PDF;
    if (audio.contains(e))
        return GedcomMediaKind::Audio;
    if (video.contains(e))
        return GedcomMediaKind::Video;
    if (e == u"url" || e == u"htm" || e == u"html")
        return GedcomMediaKind::URL;
    return GedcomMediaKind::Other;
}

bool looksLikeUrl(const QString &path)
{
    const QString p = path.trimmed().toLower();
    return p.startsWith(u"http://") || p.startsWith(u"https://") || p.startsWith(u"ftp://")
        || p.startsWith(u"mailto:") || p.startsWith(u"www.");
}

// Sources are tried in order of trust: a URL-like path, the format, the extension of the file
// name, then the medium. The first to give something other than Other decides, so a web address
// ending in .jpg is URL and not Picture.
GedcomMediaKind classifyMedia(const GedcomMediaFile &file)
{
    if (looksLikeUrl(file.path))
        return GedcomMediaKind::URL;
    QString format = file.format.trimmed().toLower();
    if (format.contains(u'/')) {
        // A media type (GEDCOM 7).
        if (format.startsWith(u"image/"))
            return GedcomMediaKind::Picture;
        if (format == u"application/pdf")
            return GedcomMediaKind::PDF;
        if (format.startsWith(u"audio/"))
            return GedcomMediaKind::Audio;
        if (format.startsWith(u"video/"))
            return GedcomMediaKind::Video;
        if (format == u"text/html")
            return GedcomMediaKind::URL;
        // The prefix is 14 characters long, so "application/x-bmp" leaves "bmp", which is looked
        // up like an extension. Any other media type that reaches this point is cleared, and the
        // file name decides instead.
        if (format.startsWith(u"application/x-"))
            format = format.mid(14);
        else
            format.clear();
    }
    GedcomMediaKind kind = format.isEmpty() ? GedcomMediaKind::Other : kindForExtension(format);
    if (kind == GedcomMediaKind::Other) {
        const qsizetype slash = file.path.lastIndexOf(u'/');
        // Cutting at the last slash first keeps a dot in a folder name from counting:
        // "my.pics/scan" has no extension. Without a slash, lastIndexOf gives -1 and mid(0) keeps
        // the whole path.
        const QString name = file.path.mid(slash + 1);
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0)
            kind = kindForExtension(name.mid(dot + 1));
    }
    if (kind == GedcomMediaKind::Other) {
        const QString medium = file.mediaType.trimmed().toLower();
        if (medium == u"photo" || medium == u"electronic" || medium == u"map")
            kind = GedcomMediaKind::Picture;
        else if (medium == u"audio")
            kind = GedcomMediaKind::Audio;
        else if (medium == u"video" || medium == u"film")
            kind = GedcomMediaKind::Video;
    }
    return kind;
}

// GEDCOM 7 writes FILE as a URI reference; GEDCOM 5 writes a plain path, often with '\'.
QString normalizedMediaPath(const QString &original, bool gedcom7)
{
    QString path = original.trimmed();
    if (looksLikeUrl(path) && !path.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return path;
    if (gedcom7) {
        if (path.startsWith(QLatin1String("file://"), Qt::CaseInsensitive)) {
            path = path.mid(7);
            if (path.startsWith(u'/')) {
                // "file:///c:/x" is the drive path "c:/x".
                if (path.size() >= 3 && path.at(1).isLetter() && path.at(2) == u':')
                    path.remove(0, 1);
            } else {
                path.prepend(QStringLiteral("//")); // a host: "file://server/share"
            }
        }
        // Decoding comes last, so the tests above see the text as it was written: "my%20scan.jpg"
        // becomes "my scan.jpg".
        return QUrl::fromPercentEncoding(path.toUtf8());
    }
    path.replace(u'\\', u'/');
    return path;
}

bool isYes(const QString &value)
{
    const QString v = value.trimmed();
    return GedcomInterpretation::equalsIgnoringCase(v, "Y")
        || GedcomInterpretation::equalsIgnoringCase(v, "YES")
        || GedcomInterpretation::equalsIgnoringCase(v, "TRUE");
}

} // namespace

// A pointer gives a link to an existing record; anything else is read as a medium written in place
// and stored as a new record. The result is empty when the nesting is too deep, when the pointer
// finds no OBJE record, or when the outermost medium has no file, title or embedded data.
std::optional<GedcomMediaLink> GedcomInterpretation::readMediaLink(
    const GedcomNode &node, const Context &parent)
{
    const NestingLevel nesting(*this, node, parent);
    if (nesting.tooDeep())
        return std::nullopt;
    GedcomMediaLink link;
    link.line = node.line;
    const Context here {&parent, &node};
    if (node.isPointer() || node.isVoidPointer) {
        const RecordRef *medium = pointedRecord(node, parent, {Tag::OBJE});
        if (!medium)
            return std::nullopt;
        link.mediaXref = keepXref(*medium, node);
        for (const GedcomNode &child : node.children) {
            if (child.tagKey == Tag::TITL) {
                link.title = keep(child.trimmedValue());
                takeNoChildren(child, here);
            } else if (child.tagKey == Tag::Vendor::PRIM) {
                link.isPrimary = isYes(child.value.toString());
                takeNoChildren(child, here);
            } else {
                notTaken(child, here);
            }
        }
        return link;
    }
    // A 5.5 medium written in place. Such a medium may link another one written in place inside
    // it, as deep as a file cares to nest them: they are walked with a stack of their own, each
    // finished before the lines after it, rather than by recursion, which thousands of levels
    // would overflow.
    struct InlineMedium
    {
        const GedcomNode *node = nullptr;
        Context here {nullptr, nullptr};
        GedcomMediaLink link;
        GedcomMedia medium;
        QString format;
        // Where this level resumes once a medium nested inside it is finished.
        GedcomNodeList::const_iterator nextChild;
    };
    // A deque keeps every level where it is, so the contexts of the levels below stay valid.
    std::deque<InlineMedium> levels;
    // Each level's context points at the one above it, which must therefore stay in place until
    // this level is popped.
    const auto enter = [&](const GedcomNode &line, const Context *above, GedcomMediaLink first) {
        InlineMedium &level = levels.emplace_back();
        level.node = &line;
        level.here = Context {above, &line};
        level.link = std::move(first);
        level.medium.xref = generatedXref(QStringLiteral("M"), m_inlineMedia);
        level.medium.line = line.line;
        level.medium.isInline = true;
        level.nextChild = line.children.begin();
    };
    enter(node, &parent, std::move(link));
    std::optional<GedcomMediaLink> result;
    while (!levels.empty()) {
        InlineMedium &level = levels.back();
        if (level.nextChild != level.node->children.end()) {
            // The iterator moves on before the child is handled. If the child opens a new level,
            // the loop comes back to the line after it rather than entering the same child again.
            const GedcomNode &child = *level.nextChild++;
            if (child.tagKey == Tag::OBJE && !child.isPointer() && !child.isVoidPointer) {
                GedcomMediaLink inner;
                inner.line = child.line;
                enter(child, &level.here, std::move(inner));
            } else if (takeMediaPart(level.medium, level.format, child, level.here)) {
            } else if (child.tagKey == Tag::Vendor::PRIM) {
                level.link.isPrimary = isYes(child.value.toString());
                takeNoChildren(child, level.here);
            } else if (!takeCommon(level.medium, child, level.here)) {
                notTaken(child, level.here);
            }
            continue;
        }
        std::optional<GedcomMediaLink> finished;
        // A medium without files, title or embedded data gets no record, and the medium around it
        // gets no link to it.
        if (!level.medium.files.isEmpty() || !level.medium.title.isEmpty() || level.medium.hadEmbeddedData) {
            finishMedium(level.medium, level.format);
            level.link.mediaXref = level.medium.xref;
            // The size before push_back is the index the record is about to get: with 4 media
            // stored, this one is entered as 4. The xref is read here because the next line moves
            // the medium away.
            m_data.mediaIndex.insert(level.medium.xref, int(m_data.media.size()));
            m_data.media.push_back(std::move(level.medium));
            finished = std::move(level.link);
        }
        // The link was moved into finished beforehand, since popping destroys the level. What is
        // now at the back is the enclosing medium, which receives the link; if nothing is left,
        // the link is the result.
        levels.pop_back();
        if (levels.empty())
            result = std::move(finished);
        else if (finished)
            levels.back().medium.media.append(std::move(*finished));
    }
    return result;
}

// Returns false, with nothing changed or reported, for a tag it doesn't handle, so that the caller
// can try others. A FORM is handed back through format instead of being applied at once. If FORM
// or TITL is repeated, the last one wins.
bool GedcomInterpretation::takeMediaPart(
    GedcomMedia &medium, QString &format, const GedcomNode &child, const Context &here)
{
    const quint64 tag = child.tagKey;
    if (tag == Tag::FILE) {
        medium.files.append(readMediaFile(child, here));
    } else if (tag == Tag::FORM) {
        format = keep(child.trimmedValue());
        const Context formContext {&here, &child};
        for (const GedcomNode &sub : child.children) {
            if (sub.tagKey != Tag::MEDI && sub.tagKey != Tag::TYPE)
                notTaken(sub, formContext);
        }
    } else if (tag == Tag::TITL) {
        medium.title = keep(child.trimmedValue());
        takeNoChildren(child, here);
    } else if (tag == Tag::BLOB) {
        // This flag alone is enough for readMediaLink to keep a medium that has neither file nor
        // title.
        medium.hadEmbeddedData = true;
        report(GedcomIssue::Kind::NotTaken, GedcomIssueKey::EmbeddedMediaNotTaken, child, &here);
    } else {
        return false;
    }
    return true;
}

// Keeps both the text as written and the normalized path. The kind is not set here, because a file
// without a FORM of its own may still get one in finishMedium.
GedcomMediaFile GedcomInterpretation::readMediaFile(const GedcomNode &node, const Context &parent)
{
    GedcomMediaFile file;
    file.originalText = keep(node.trimmedValue());
    file.path = normalizedMediaPath(node.value.toString(), m_gedcom7);
    const Context here {&parent, &node};
    for (const GedcomNode &child : node.children) {
        const quint64 tag = child.tagKey;
        const Context childContext {&here, &child};
        if (tag == Tag::FORM) {
            file.format = keep(child.trimmedValue());
            for (const GedcomNode &sub : child.children) {
                if (sub.tagKey == Tag::MEDI || sub.tagKey == Tag::TYPE) {
                    file.mediaType = keep(sub.trimmedValue());
                    // A PHRASE replaces the value it explains: "OTHER" with the phrase "slide" is
                    // stored as "slide".
                    if (const GedcomNode *phrase = sub.firstChild(Tag::PHRASE))
                        file.mediaType = keep(phrase->trimmedValue());
                } else {
                    notTaken(sub, childContext);
                }
            }
        } else if (tag == Tag::MEDI) {
            file.mediaType = keep(child.trimmedValue());
        } else if (tag == Tag::TITL) {
            file.title = keep(child.trimmedValue());
            takeNoChildren(child, here);
        } else if (tag == Tag::Vendor::DATE) {
            file.date = keep(child.trimmedValue());
            takeNoChildren(child, here);
        } else if (tag == Tag::Vendor::TEXT) {
            // Unlike the other values, the text is kept with its outer white space.
            file.text = keep(child.value);
            takeNoChildren(child, here);
        } else {
            notTaken(child, here);
        }
    }
    return file;
}

// Meant to run once per medium, after its last child: a second run would append the file texts as
// notes again.
void GedcomInterpretation::finishMedium(GedcomMedia &medium, const QString &recordFormat)
{
    for (GedcomMediaFile &file : medium.files) {
        // The fallback has to come before classifyMedia, which reads the format. A file without
        // one, in a medium whose FORM is "jpeg", becomes a Picture this way.
        if (file.format.isEmpty())
            file.format = recordFormat;
        file.kind = classifyMedia(file);
    }
    for (const GedcomMediaFile &file : medium.files) {
        // Text of white space alone makes no note.
        if (!file.text.trimmed().isEmpty()) {
            GedcomNoteLink note;
            note.text = file.text;
            medium.notes.append(note);
        }
    }
    // The medium's own title wins; otherwise the first file that has a title supplies it, in the
    // order the files were read.
    if (medium.title.isEmpty()) {
        for (const GedcomMediaFile &file : medium.files) {
            if (!file.title.isEmpty()) {
                medium.title = file.title;
                break;
            }
        }
    }
}

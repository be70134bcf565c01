#pragma once

#include <QString>

// Text for XML and HTML the program writes: the markup characters escaped, and the characters
// XML 1.0 does not allow at all (control characters, lone surrogates, U+FFFE and U+FFFF) left out,
// as a pasted or imported text may hold them and one makes the whole document ill-formed.
namespace XmlText {
QString escaped(const QString &text);
// The text with only the characters XML 1.0 does not allow left out.
QString withoutIllegalCharacters(const QString &text);
} // namespace XmlText

#pragma once

#include <QtGlobal>

// The 8-bit character sets a GEDCOM file may be written in, as tables of their upper halves (bytes
// 0x80–0xFF, index byte - 0x80); below 0x80 every one of them is ASCII. GedcomTextDecoder reads
// through them.
namespace GedcomCodePages {

// The five bytes Windows-1252 leaves undefined keep their Latin-1 (C1 control) meaning, as Windows
// itself decodes them.
extern const char16_t windows1252[128];
extern const char16_t cp437[128];
extern const char16_t cp850[128];
extern const char16_t macRoman[128];

// ANSEL (ANSI Z39.47, with the MARC-8 and GEDCOM additions). 0 marks an undefined byte, `dropped` a
// byte that is dropped (the MARC non-sorting markers). 0xE0–0xFE are combining diacritics, written
// before the letter they belong to.
inline constexpr char16_t dropped = 0xFFFF;
extern const char16_t ansel[128];

inline bool isAnselCombining(uchar byte)
{
    return byte >= 0xE0 && byte != 0xFC && byte != 0xFD && byte != 0xFF;
}

} // namespace GedcomCodePages

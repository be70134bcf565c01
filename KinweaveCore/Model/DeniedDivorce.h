#pragma once

class Event;
class Family;
class FamilyEvent;

namespace DeniedDivorce {

// A divorce a GEDCOM file denied ("1 DIV N", read as a divorce before such lines were left out):
// the value "N" and nothing else, no date, place, address, note, citation or media. It says the
// couple did not divorce.
bool isDeniedDivorce(const Event *event);

// The family's first divorce that is one; none when it has none or only denied ones.
FamilyEvent *divorceOf(const Family *family);

} // namespace DeniedDivorce

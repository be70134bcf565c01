#pragma once

#include <QString>

// A place written on one line, "Köln, Nordrhein-Westfalen, Germany", in the four name fields of a
// place, counted from the right: the last part is the country, the one before it the state, the one
// before that the county, and everything before them the place (two parts are a place and its
// country, three a place, its state and its country). Blank parts are dropped.
struct PlaceNameParts
{
    QString place;
    QString county;
    QString state;
    QString country;

    static PlaceNameParts fromText(const QString &text);
};

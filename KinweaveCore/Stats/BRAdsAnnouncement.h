#pragma once

#include <QString>

// One announcement of the announcements source.
struct BRAdsAnnouncement
{
    QString identifier;
    QString title;
    QString message;
    // A web address with more information (http or https only), or empty.
    QString link;
};

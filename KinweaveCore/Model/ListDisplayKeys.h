#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class BaseMedia;
class BaseObject;
class Family;
class ManagedObject;
class MediaContainer;
class Person;
class Place;

// What object lists show of the records: icons and display texts. Each one is also a derived key of
// its entity under the same name (with "bestThumbnailImage" for the thumbnail), so lists follow
// their changes through the context's change notices.
namespace ListDisplayKeys {
// The icon of a gender code (0 male, 1 female, anything else unknown).
QImage genderIcon(int gender);
QImage genderIconOfPerson(const Person *person);
// The kind icon of any record (person, family, place, source, to-do, medium, event, note …).
QImage objectIcon(const ManagedObject *object);
// The colours of the assigned labels, side by side; an empty ring when none is assigned (unless
// excludingEmptyMark, which answers a null image then).
QImage labelImage(const BaseObject *object, bool excludingEmptyMark = false);
QImage statusIcon(int status);
QImage priorityIcon(int priority);
QImage hasCoordinateIcon(const Place *place);
// The map pin of the coordinate icons: filled, or hollow for a missing coordinate.
QImage coordinatePinIcon(bool filled);
QImage hasMediaIcon(const BaseObject *object);
// The picture of the first medium of the record that is a picture with data, scaled to fit size;
// a null image when it has none.
QImage bestThumbnailImageWithSize(const MediaContainer *container, const QSize &size);
// The FamilySearch mark of a person linked to a FamilySearch person; a null image otherwise.
QImage isConnectedToFamilySearchIcon(const Person *person);
// The picture of persons that have none of their own.
QImage defaultSmallPersonPicture();
// The kind icon of a medium.
QImage mediaIcon(const BaseMedia *media);

// The name followed by the additional names the user chose to show (setting
// personAdditionalNamePreferenceConfigurationUserDefaultsKey: 0 none, 1 married names, 2 all).
QString fullNameWithAllConfiguredAdditionalNames(const Person *person);
// The date of the family's first marriage event (by date), or empty.
QString firstMarriageDate(const Family *family);
// The children's first names, oldest first, joined by commas.
QString stringWithAllChildNamesSortedByBirthDate(const Family *family);
} // namespace ListDisplayKeys

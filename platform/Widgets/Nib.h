#pragma once

#include <QByteArray>
#include <QString>

class QObject;
class QWidget;

// One interface file (a Qt Designer .ui file) as read from disk, instantiated as often as needed.
//
// Instantiating builds a fresh widget tree from the stored bytes. Widget classes the file names are
// created through ClassRegistry when registered there with base QWidget and a (QWidget *parent)
// constructor, otherwise as Qt's own classes (an unknown custom class becomes the base class the file
// gives for it).
//
// Outlets: every object of the new tree whose objectName equals the name of a writable property of
// the owner whose type is a pointer to a QObject class it inherits is assigned to that property
// (Q_PROPERTY(QWidget *contentView …) receives the widget named "contentView"). The first object in
// the tree (root first, then children in order, breadth first) with a name wins. Another interface
// file instantiated inside (by a custom widget) is not searched: its objects are its own owner's.
//
// The root widget of every instantiation carries the dynamic property "kwInterfaceName" (the file's
// name), which marks where one interface file's widgets end and another's begin.
//
// Wake-up: once the tree is built and the outlets are filled, every object of the file (in the same
// order, not those of another file placed inside) that has an invokable "awakeFromNib()" receives it,
// and then the owner when it has one. An object that loads its own interface file there (a view built
// from a file of its own) gets that file's wake-up too, so it must guard against loading twice.
class Nib
{
public:
    enum WakeUp { SendAwakeFromNib, DeferAwakeFromNib };

    Nib(const QString &name, const QString &path, const QByteArray &data);

    QString name() const { return m_name; }
    QString path() const { return m_path; }
    QByteArray data() const { return m_data; }

    // The root widget of a new instantiation, with parent as its parent (the caller owns it when
    // parent is null), or null when the file cannot be built (logged). With DeferAwakeFromNib the
    // caller finishes its own set-up first and then calls sendAwakeFromNib.
    QWidget *instantiate(
        QObject *owner = nullptr, QWidget *parent = nullptr, WakeUp wakeUp = SendAwakeFromNib) const;

    // Fills owner's outlet properties from the objects under root (see above); answers how many.
    static int connectOutlets(QObject *owner, QWidget *root);
    // Sends the wake-up (see above) to the objects under root and to owner; answers how many got it.
    static int sendAwakeFromNib(QObject *owner, QWidget *root);

private:
    QString m_name;
    QString m_path;
    QByteArray m_data;
};

#pragma once

#include <QString>

class QWidget;

// The application's own text tables.
class ApplicationTexts
{
public:
    ApplicationTexts() = delete;

    // The application's main table (texts of classes that name no table of their own).
    static constexpr char mainTable[] = "Localizable";

    // The text of key in table, or an empty string when the table has none (instead of the key).
    static QString textOrEmpty(const QString &table, const QString &key);
    static QString mainTableText(const QString &key);
    static QString mainTableTextOrEmpty(const QString &key);

    // Interface files name their texts by key (a text beginning with "_"): replaces those of the
    // labels, buttons, group boxes, pop-up items and tool tips under root by their texts in table.
    static void localizeInterfaceTexts(QWidget *root, const QString &table);
};

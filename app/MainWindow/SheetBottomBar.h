#pragma once

#include <QWidget>

class QHBoxLayout;
class QPushButton;

// The row of push buttons a sheet built in code puts below its content (BaseSheet's bottom bar
// view): buttons at the left in the order added, then a gap, then those at the right.
class SheetBottomBar : public QWidget
{
    Q_OBJECT
public:
    explicit SheetBottomBar(QWidget *parent = nullptr);

    QPushButton *addButton(const QString &title, const char *objectName, bool atRight);

private:
    QHBoxLayout *m_layout;
    int m_leftButtons = 0;
};

#pragma once

#include "app/Controls/BaseFloatingWidget.h"

// A help text in a popover, 300 units wide and as high as the text needs (at most 1000 units).
class InlineHelpWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 300;

    explicit InlineHelpWidget(const QString &helpString, QObject *parent = nullptr);

    QString helpString() const { return m_helpString; }
    // The height the text's view gets for a text.
    static int contentHeightForHelpString(const QString &helpString);

    void widgetDidOpen() override;

private:
    QString m_helpString;
};

#pragma once

#include "app/Application/Preferences/BRPreferencePane.h"

// What goes into the PDF files of reports, books and charts: the author named in them and whether
// they are written for archiving. Each control is bound to the setting the PDF writers read.
class PreferencePanePDF : public BRPreferencePane
{
    Q_OBJECT
public:
    PreferencePanePDF();
    ~PreferencePanePDF() override;

protected:
    QWidget *manuallyCreateContentView() override;
};

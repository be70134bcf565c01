/*
 * Builds a short page with a text field for the PDF author and a checkbox for archival files, both
 * bound to the user defaults. All the work happens when the view is created; after that the
 * bindings carry the values, and the class holds no state.
 */
#include "app/Application/Preferences/PreferencePanePDF.h"

#include "KinweaveCore/Reports/PDFExportSettings.h"

#include "platform/ClassRegistry.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

KW_REGISTER_CLASS(PreferencePanePDF, BRPreferencePane)

PreferencePanePDF::PreferencePanePDF() = default;

PreferencePanePDF::~PreferencePanePDF() = default;

QWidget *PreferencePanePDF::manuallyCreateContentView()
{
    QWidget *view = makePaneView(nibName());
    // The cast is unchecked and relies on makePaneView() giving the view a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(view->layout());
    auto *explanation = new QLabel(text("_PreferencePanePDF_Explanation"), view);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    auto *author = new QLineEdit(view);
    author->setObjectName(QLatin1String(PDFExportKeys::PDFAuthorKey));
    author->setMinimumWidth(260);
    author->setPlaceholderText(text("_PreferencePanePDF_AuthorPlaceholder"));
    Binding::Options continuous;
    // Asks for the setting to follow the text while the user types, so the author name does not
    // depend on the field losing the focus before the window closes.
    continuous.continuouslyUpdatesValue = true;
    Binding::bind(author, QStringLiteral("value"), UserDefaults::standardUserDefaults(),
        QLatin1String(PDFExportKeys::PDFAuthorKey), continuous);
    form->addRow(text("_PreferencePanePDF_AuthorLabel"), author);
    layout->addLayout(form);
    layout->addWidget(
        boundCheckBox(view, text("_PreferencePanePDF_Archival"), PDFExportKeys::PDFArchivalKey));
    auto *archivalInfo = new QLabel(text("_PreferencePanePDF_ArchivalInformative"), view);
    archivalInfo->setWordWrap(true);
    // Greyed to read as a note on the checkbox above; the label takes no input anyway.
    archivalInfo->setEnabled(false);
    layout->addWidget(archivalInfo);
    layout->addStretch();
    view->setMinimumWidth(460);
    return view;
}

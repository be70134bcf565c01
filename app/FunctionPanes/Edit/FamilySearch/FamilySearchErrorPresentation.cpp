// How the FamilySearch client shows its errors: an alert on the window it names (the document's
// window), window-modal, with the FamilySearch icon.

#include "app/FunctionPanes/Edit/FamilySearch/BaseFamilySearchPane.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/FamilySearch/FamilySearchCoordinator.h"

#include "platform/Localization.h"

#include <QMessageBox>
#include <QPixmap>
#include <QPointer>

namespace {

// Builds a message box that nobody has to keep: it deletes itself on closing, and done runs from
// its finished signal, so with any way of closing it. Without a widget as window the alert blocks
// the whole application instead of one window.
void presentFamilySearchError(
    FamilySearchCoordinator *, const Message &error, QObject *window, std::function<void()> done)
{
    QWidget *parent = qobject_cast<QWidget *>(window);
    auto *alert = new QMessageBox(parent ? parent->window() : nullptr);
    alert->setObjectName(QStringLiteral("FamilySearchErrorAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    alert->setText(L(FamilySearchPaneKeys::TextTable, "_FamilySearchError_Message"));
    alert->setInformativeText(error.text());
    alert->setIconPixmap(
        QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("FamilySearchListIcon"))
                               .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    alert->addButton(QMessageBox::Ok);
    // The caller may pass no continuation; calling an empty std::function would throw, so nothing
    // is connected then.
    if (done)
        QObject::connect(alert, &QMessageBox::finished, alert, [done = std::move(done)](int) { done(); });
    alert->open();
}

// Runs during static initialisation, before main(), so linking this code is enough to install the
// presenter. The variable itself is never read.
[[maybe_unused]] const bool installed = [] {
    FamilySearchCoordinator::setErrorPresenter(presentFamilySearchError);
    return true;
}();

} // namespace

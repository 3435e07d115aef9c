// The common file dialog and the plain system message box.
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <atomic>

#include "platform/qt_text.h"
#include "platform/threads.h"
#include "runtime/app_host.h"
#include "runtime/internal/runtime_internal.h"
#include "runtime/internal/unit_widgets.h"

using namespace runtime::detail;

namespace {
// Atomic because a harness may set it from any thread while the UI thread reads it in
// OpenCommonDialog; once set it stays set.
std::atomic<bool> widget_dialogs{false};
}  // namespace

void runtime::UseWidgetDialogs() { widget_dialogs.store(true); }

Text OpenCommonDialog(UnitRef dialog) {
  return platform::CallOnUi<Text>([dialog]() -> Text {
    FormInstance* form = FindLiveForm(dialog.form);
    UnitInstance* unit = FindUnit(form, dialog.unit);
    // Empty when the form is not loaded or is closing, the unit is missing, or it is not a common
    // dialog.
    if (!unit || unit->layout->kind != runtime::UnitKind::CommonDialog) return {};
    // Owned through a guard: closing the form during the dialog deletes it with the form.
    QPointer<QFileDialog> chooser = new QFileDialog(form->widget.data());
    // A save dialog accepts any typed name; an open dialog only an existing file.
    chooser->setAcceptMode(unit->layout->save_dialog ? QFileDialog::AcceptSave
                                                     : QFileDialog::AcceptOpen);
    chooser->setFileMode(unit->layout->save_dialog ? QFileDialog::AnyFile
                                                   : QFileDialog::ExistingFile);
    if (widget_dialogs.load()) chooser->setOption(QFileDialog::DontUseNativeDialog);
    const bool chosen = chooser->exec() == QDialog::Accepted;
    // exec ran a nested loop: if the form closed meanwhile, the chooser went with its parent and
    // the guard is null.
    if (!chooser) return {};
    Text path;
    if (chosen && !chooser->selectedFiles().isEmpty()) {
      path = platform::FromQString(chooser->selectedFiles().first());
    }
    // Deleted now rather than left to its parent form, which may stay loaded.
    delete chooser.data();
    return path;
  });
}

void ShowPlainMessageBox(const Text& text, int, const Text& title) {
  // References are captured because a caller of the UI thread waits for the call to finish.
  platform::RunOnUi([&] {
    QMessageBox box;
    box.setWindowTitle(platform::ToQString(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(platform::ToQString(text));
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
  });
}

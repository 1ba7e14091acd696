// Dialogs from parsed templates (the resource packs' form, see
// win/resources.h), for the framework's dialog classes and for tests that
// build templates in memory.
#pragma once

#include "../win/resources.h"
#include "../win/user.h"

namespace tav {

// Turns a binary DLGTEMPLATE or DLGTEMPLATEEX into the parsed form.
TAVAPI bool ParseBinaryDialogTemplate(LPCDLGTEMPLATE tmpl, DialogTemplate& dialog);

// Creates the dialog and its controls, sends WM_INITDIALOG and shows it when
// the template says WS_VISIBLE. Null when a control cannot be created
// (unless DS_NOFAILCREATE) or the dialog refuses creation.
TAVAPI HWND CreateDialogFromTemplate(HINSTANCE inst, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                                     LPARAM param);

// The modal loop of DialogBox: disables the owner, shows the dialog, runs
// until EndDialog, gives the owner back and destroys the dialog. Returns the
// EndDialog result (-1 when the dialog went away without one).
TAVAPI INT_PTR RunDialogModal(HWND dialog, HWND owner);

// Calls the modal-dialog hook of tests (tav/user.h) for a modal loop that the
// framework runs itself.
TAVAPI void NotifyModalDialogShown(HWND dialog);

// v dialog units in pixels for a base unit of base pixels per div units.
TAVAPI int MulDivDialog(int v, int base, int div);

}  // namespace tav

#include "PinPukControls.h"

#include "BaseDialog.h"
#include "GlobalFunction.h"
#include "PinPukHelpDlg.h"

namespace pinpuk {

void SetUpButtons(CWnd& dlg, CHoverButtonString& ok, CHoverButtonString& cancel, CHoverButtonString& help, int helpId,
                  UINT helpBitmap) {
  struct Btn {
    CHoverButtonString& b;
    int id;
    UINT caption;
    UINT bitmap;
  } buttons[] = {{ok, IDOK, 395, IDB_BASEDLG_BUTTON},
                 {cancel, IDCANCEL, 180, IDB_BASEDLG_BUTTON},
                 {help, helpId, 544, helpBitmap}};
  for (Btn& b : buttons) {
    b.b.SubclassDlgItem(b.id, &dlg);
    b.b.SetMainTitle(CGlobalFunction::GetStringFromResource(b.caption));
    b.b.DisableModeCanBeDescribed();
    b.b.LoadBitmapW(b.bitmap, RGB(255, 0, 255));
    b.b.SetTextColor(kInk);
  }
}

void SetUpLabels(CWnd& dlg, std::initializer_list<Label> labels) {
  for (const Label& l : labels) {
    l.label.SubclassDlgItem(l.id, &dlg);
    l.label.SetColor(kInk, CLR_NONE);
    l.label.SetString(CGlobalFunction::GetStringFromResource(l.text), ALIGN_POS_LEFT);
  }
}

void SetUpCodeFields(CWnd& dlg, std::initializer_list<CodeField> fields) {
  for (const CodeField& f : fields) {
    f.edit.SubclassDlgItem(f.id, &dlg);
    f.edit.SetNumberOnly(TRUE);
    f.edit.SetLimitText(8);
  }
}

void ShowHelp() {
  CPinPukHelpDlg help(nullptr);
  help.DoModal();
}

}  // namespace pinpuk

// What the SIM PIN and PUK dialogs set up alike: the OK, Cancel and Help
// buttons on the skin's button strip, the field labels in the dialogs' grey,
// and the code fields (digits only, eight at most).
#pragma once

#include <afxwin.h>

#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"

#include <initializer_list>

namespace pinpuk {

constexpr COLORREF kInk = RGB(82, 82, 82);

// Subclasses the dialog's OK, Cancel and Help (helpId) buttons with their
// captions; Help takes helpBitmap for its strip.
void SetUpButtons(CWnd& dlg, CHoverButtonString& ok, CHoverButtonString& cancel, CHoverButtonString& help, int helpId,
                  UINT helpBitmap);

struct Label {
  CStaticEx& label;
  int id;
  UINT text;  // resource text id
};
// Subclasses the labels and writes their texts left-aligned on a clear back.
void SetUpLabels(CWnd& dlg, std::initializer_list<Label> labels);

struct CodeField {
  CPBEditControl& edit;
  int id;
};
// Subclasses the code fields: digits only, eight at most.
void SetUpCodeFields(CWnd& dlg, std::initializer_list<CodeField> fields);

// The PIN/PUK help, modal.
void ShowHelp();

}  // namespace pinpuk

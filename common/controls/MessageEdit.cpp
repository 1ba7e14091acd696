#include "controls/MessageEdit.h"

IMPLEMENT_DYNAMIC(CMessageEdit, CEdit)

BEGIN_MESSAGE_MAP(CMessageEdit, CEdit)
ON_WM_CREATE()
END_MESSAGE_MAP()

CMessageEdit::CMessageEdit() = default;
CMessageEdit::~CMessageEdit() = default;

int CALLBACK CMessageEdit::EditWordBreakProc(LPTSTR, int, int, int) { return 1; }

int CMessageEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
  SetWordBreakProc(&CMessageEdit::EditWordBreakProc);
  return 0;
}

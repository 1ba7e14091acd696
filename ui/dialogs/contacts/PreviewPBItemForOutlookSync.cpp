#include "PreviewPBItemForOutlookSync.h"

#include "ContactsDialogUtil.h"
#include "GlobalFunction.h"

IMPLEMENT_DYNAMIC(CPreviewPBItemForOutlookSync, CWnd)

BEGIN_MESSAGE_MAP(CPreviewPBItemForOutlookSync, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

using Preview = CPreviewPBItemForOutlookSync;

const UINT kIcon[Preview::kRows] = {11234, 11204, 11211, 11208, 11205, 11206, 11209, 11210};
const UINT kLabel[Preview::kRows] = {226, 361, 362, 363, 364, 365, 366, 368};

bool IsNumberField(int nField) { return nField >= Preview::F_MOBILE && nField <= Preview::F_FAX; }

UINT LabelId(int nRow) {
  return nRow == Preview::F_MEMO ? static_cast<UINT>(Preview::IDC_MEMO_LABEL)
                                 : static_cast<UINT>(Preview::IDC_FIRST_LABEL + nRow);
}

}  // namespace

CPreviewPBItemForOutlookSync::CPreviewPBItemForOutlookSync() {
  contacts::StockLogFont(m_logFont);
  contacts::StockLogFont(m_boldFont, FW_BOLD);
}

CPreviewPBItemForOutlookSync::~CPreviewPBItemForOutlookSync() = default;

BOOL CPreviewPBItemForOutlookSync::Create(CWnd* pParent, UINT nID, const RECT& rc) {
  return CWnd::Create(AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, pParent, nID);
}

int CPreviewPBItemForOutlookSync::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  for (int i = 0; i < kRows; ++i) {
    m_icons[i].LoadBitmap(kIcon[i]);
    const CString label = CGlobalFunction::GetStringFromResource(kLabel[i]);
    m_labels[i].Create(label, WS_CHILD | WS_VISIBLE, none, this, LabelId(i));
    m_labels[i].SetColor(kLabelText, RGB(255, 255, 255));
    m_labels[i].SetFont(m_logFont);
    m_labels[i].SetString(label);
    struct {
      CStaticEx& value;
      UINT id;
    } sides[] = {{m_outlook[i], static_cast<UINT>(IDC_FIRST_OUTLOOK_VALUE + i)},
                 {m_pc[i], static_cast<UINT>(IDC_FIRST_PC_VALUE + i)}};
    for (auto& s : sides) {
      s.value.Create(u"", WS_CHILD | WS_VISIBLE, none, this, s.id);
      s.value.SetColor(kValueText, RGB(255, 255, 255));
      s.value.SetFont(i == F_NAME ? m_boldFont : m_logFont);
    }
  }
  return 0;
}

CString CPreviewPBItemForOutlookSync::FieldText(const CPhoneBookItem& item, int nField) {
  switch (nField) {
    case F_NAME: return item.GetName();
    case F_MOBILE: return item.GetCellPhoneNumber();
    case F_OFFICE: return item.GetOfficeNumber();
    case F_HOME: return item.GetHomeNumber();
    case F_OTHER: return item.GetETCNumber();
    case F_FAX: return item.GetFaxNumber();
    case F_EMAIL: return item.GetEmail();
    case F_MEMO: return item.GetMemo();
    default: return CString();
  }
}

bool CPreviewPBItemForOutlookSync::FieldsDiffer(int nField, const CString& a, const CString& b) {
  if (!IsNumberField(nField)) return a.CompareNoCase(b) != 0;
  CString x(a), y(b);
  x.Remove(u'-');
  y.Remove(u'-');
  return x.CompareNoCase(y) != 0;
}

void CPreviewPBItemForOutlookSync::SetValue(CStaticEx& value, CString& store, const CString& text, COLORREF colour,
                                            _ALIGN_POS align) {
  store = text;
  value.SetColor(colour, RGB(255, 255, 255));
  value.SetString(text, align);
  if (value.GetSafeHwnd()) value.Invalidate();
}

void CPreviewPBItemForOutlookSync::ShowPBItemPair(const CPhoneBookItem& outlook, const CPhoneBookItem& pc) {
  for (int i = 0; i < kRows; ++i) {
    const CString a = FieldText(outlook, i), b = FieldText(pc, i);
    m_marked[i] = FieldsDiffer(i, a, b);
    const COLORREF colour = m_marked[i] ? kDiffText : kValueText;
    const _ALIGN_POS align = i == F_EMAIL ? ALIGN_POS_MULTILINE : ALIGN_POS_LEFT;
    SetValue(m_outlook[i], m_outlookText[i], a, colour, align);
    SetValue(m_pc[i], m_pcText[i], b, colour, align);
  }
}

void CPreviewPBItemForOutlookSync::ClearPBItems() {
  for (int i = 0; i < kRows; ++i) {
    m_marked[i] = false;
    SetValue(m_outlook[i], m_outlookText[i], CString(), kValueText, ALIGN_POS_LEFT);
    SetValue(m_pc[i], m_pcText[i], CString(), kValueText, ALIGN_POS_LEFT);
  }
}

BOOL CPreviewPBItemForOutlookSync::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, kOutline);
  CPen* old = pDC->SelectObject(&pen);
  CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
  pDC->Rectangle(&rc);
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(old);
  return TRUE;
}

void CPreviewPBItemForOutlookSync::OnPaint() {
  CPaintDC dc(this);
  Layout(&dc);
}

void CPreviewPBItemForOutlookSync::Layout(CDC* pDC) {
  for (int i = 0; i < kRows; ++i) {
    const int top = RowTop(i);
    const CSize icon = m_icons[i].GetSize();
    if (pDC && m_icons[i].GetSafeHandle())
      m_icons[i].TransparentPaint(pDC, 5, top, icon.cx, icon.cy, 0, 0, icon.cx, icon.cy, RGB(255, 0, 255));
    const int x0 = icon.cx, y = top + 2;
    contacts::PlaceChild(m_labels[i], x0 + 6, y, 120, 15);
    contacts::PlaceChild(m_outlook[i], x0 + 126, y, 117, 15);
    contacts::PlaceChild(m_pc[i], x0 + 246, y, 117, 15);
  }
}

#include "SelectSymbolDialog.h"

#include "GlobalFunction.h"
#include "MessageTable.h"

#include <vector>

namespace {

constexpr UINT kSymbolsText = 170, kInsertText = 159, kCloseText = 160, kFaceName = 138;

}  // namespace

// ---- the grid ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSymbolListWnd, CWnd)

BEGIN_MESSAGE_MAP(CSymbolListWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CSymbolListWnd::CSymbolListWnd() = default;
CSymbolListWnd::~CSymbolListWnd() { m_font.DeleteObject(); }

const std::vector<CString>& CSymbolListWnd::Table(int nGroup) {
  static const std::vector<CString> emoticons = {u":-)", u":-))", u":->", u":-]", u":-D", u":-(", u":-((",
                                                 u":-<", u":-[", u":-C", u":C",  u":<",  u";-)", u"XD",
                                                 u":-y", u":-*", u":-X", u":-9", u":-P"};
  static const std::vector<CString> pictures = {u":'-C", u":-O",  u":-V", u":-@",  u":-{",  u"@>--",
                                                u"(_)3", u"\\\\_/", u"(|0|)", u"_@/", u":^)", u"+:-)",
                                                u"0></", u"7:^|", u":-)8", u">:-(", u":-Q"};
  static const std::vector<CString> snippets = {u".com",         u".net",      u"@gmail.com", u"@outlook.com",
                                                u"@yahoo.com",   u"@gmx.net",  u"@web.de",    u"http://"};
  return nGroup == 0 ? emoticons : nGroup == 1 ? pictures : snippets;
}

int CSymbolListWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  CClientDC dc(this);
  lf.lfCharSet = (BYTE)::GetTextCharsetInfo(dc.GetSafeHdc(), nullptr, 0);
  const CString face = CGlobalFunction::GetStringFromResource(kFaceName);
  for (int i = 0; i < face.GetLength() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  m_font.CreateFontIndirect(&lf);
  return 0;
}

void CSymbolListWnd::UpdateCellWidth() {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  m_nCellWidth = (client.Width() - (m_nColumns - 1) * m_nColumnGap) / m_nColumns;
}

void CSymbolListWnd::SetGroup(int nGroup) {
  m_entries.RemoveAll();
  m_nColumns = (nGroup == 0 || nGroup == 1) ? 3 : 2;
  for (const CString& s : Table(nGroup == 0 || nGroup == 1 ? nGroup : 2)) m_entries.AddTail(s);
  if (nGroup != m_nGroup) {
    m_nGroup = nGroup;
    m_nSelected = -1;
  }
  UpdateCellWidth();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

CString CSymbolListWnd::GetSelectedSymbol() const {
  if (m_nSelected < 0 || m_nSelected >= GetCount()) return CString();
  POSITION pos = m_entries.FindIndex(m_nSelected);
  return pos ? m_entries.GetAt(pos) : CString();
}

CRect CSymbolListWnd::CellRect(int i) const {
  const int left = (i % m_nColumns) * (m_nCellWidth + m_nColumnGap);
  const int top = (i / m_nColumns) * (kCellHeight + m_nRowGap);
  return CRect(left, top, left + m_nCellWidth, top + kCellHeight);
}

int CSymbolListWnd::HitTest(CPoint p) const {
  for (int i = 0; i < GetCount(); ++i)
    if (CellRect(i).PtInRect(p)) return i;
  return -1;
}

void CSymbolListWnd::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&paint);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  CFont* oldFont = mem.SelectObject(&m_font);
  mem.SetBkMode(TRANSPARENT);
  mem.FillSolidRect(&client, RGB(235, 235, 235));
  int i = 0;
  for (POSITION pos = m_entries.GetHeadPosition(); pos; ++i) {
    const CString& text = m_entries.GetNext(pos);
    CRect cell = CellRect(i);
    const bool selected = i == m_nSelected;
    mem.FillSolidRect(&cell, selected ? RGB(49, 106, 197) : RGB(250, 250, 250));
    mem.SetTextColor(selected ? RGB(250, 250, 250) : RGB(0, 0, 0));
    mem.DrawText(text, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBmp);
}

void CSymbolListWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  UpdateCellWidth();
}

void CSymbolListWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  m_nSelected = HitTest(point);
  Invalidate(FALSE);
  CWnd::OnLButtonDown(nFlags, point);
}

void CSymbolListWnd::OnLButtonUp(UINT nFlags, CPoint point) { CWnd::OnLButtonUp(nFlags, point); }

void CSymbolListWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_ADD_SYMBOL, 0, 0);
  CWnd::OnLButtonDblClk(nFlags, point);
}

// ---- the picker -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSelectSymbolDialog, CDialog)

BEGIN_MESSAGE_MAP(CSelectSymbolDialog, CBaseDialog)
  ON_CBN_SELCHANGE(CSelectSymbolDialog::IDC_GROUP_COMBO, &CSelectSymbolDialog::OnComboGroup)
  ON_BN_CLICKED(CSelectSymbolDialog::IDC_INSERT, &CSelectSymbolDialog::OnInsertSymbol)
  ON_MESSAGE(WM_ADD_SYMBOL, &CSelectSymbolDialog::OnSelectedSymbol)
END_MESSAGE_MAP()

CSelectSymbolDialog::CSelectSymbolDialog(CWnd* pOwner) : CBaseDialog(IDD, pOwner), m_pOwner(pOwner) {
  VisibleBottomLogo(FALSE);
}

CSelectSymbolDialog::~CSelectSymbolDialog() { delete m_pGrid; }

void CSelectSymbolDialog::DoDataExchange(CDataExchange* pDX) {
  CBaseDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GROUP_COMBO, m_combo);
  DDX_Control(pDX, IDC_INSERT, m_btnInsert);
  DDX_Control(pDX, IDCANCEL, m_btnClose);
}

BOOL CSelectSymbolDialog::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  if (m_pOwner) ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, (LONG_PTR)m_pOwner->GetSafeHwnd());
  const CString symbols = CGlobalFunction::GetStringFromResource(kSymbolsText);
  SetWindowText(symbols);
  for (auto [button, text] : {std::pair{&m_btnInsert, kInsertText}, std::pair{&m_btnClose, kCloseText}}) {
    button->DisableModeCanBeDescribed();
    button->LoadBitmapW(IDB_BASEDLG_BUTTON_SMALL, RGB(255, 0, 255));
    button->SetMainTitle(CGlobalFunction::GetStringFromResource(text));
  }
  m_combo.SetWindowPos(nullptr, 10, 8, 99, 210, SWP_NOZORDER | SWP_NOACTIVATE);
  m_pGrid = new CSymbolListWnd;
  m_pGrid->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0);
  m_pGrid->MoveWindow(10, 35, 260, 160);
  m_pGrid->SetGroup(0);

  CRect client;
  GetClientRect(&client);
  const CSize insert = m_btnInsert.GetButtonSize(), close = m_btnClose.GetButtonSize();
  const int w = insert.cx;
  m_btnInsert.SetWindowPos(nullptr, (147 - w) / 2 - 5, client.top + 200, insert.cx, insert.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  m_btnClose.SetWindowPos(nullptr, (147 - w) / 2 + 142, client.top + 200, close.cx, close.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  for (int i = 1; i <= 3; ++i) {
    CString item;
    item.Format(u"%s %d", (LPCTSTR)symbols, i);
    m_combo.AddString(item);
  }
  m_combo.SetCurSel(0);
  SetWindowPos(nullptr, 0, 0, 295, 270, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

void CSelectSymbolDialog::OnComboGroup() {
  const int sel = m_combo.GetCurSel();
  if (sel != CB_ERR && m_pGrid) m_pGrid->SetGroup(sel);
}

void CSelectSymbolDialog::OnInsertSymbol() {
  const CString text = m_pGrid ? m_pGrid->GetSelectedSymbol() : CString();
  if (m_pOwner) m_pOwner->SendMessage(WM_ADD_SYMBOL, (WPARAM)(LPCTSTR)text, 0);
}

LRESULT CSelectSymbolDialog::OnSelectedSymbol(WPARAM, LPARAM) {
  const CString text = m_pGrid ? m_pGrid->GetSelectedSymbol() : CString();
  if (!text.IsEmpty() && m_pOwner) m_pOwner->SendMessage(WM_ADD_SYMBOL, (WPARAM)(LPCTSTR)text, 0);
  return 0;
}

BOOL CSelectSymbolDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    OnInsertSymbol();
    return TRUE;
  }
  return CBaseDialog::PreTranslateMessage(pMsg);
}

void CSelectSymbolDialog::OnCancel() { DestroyWindow(); }

void CSelectSymbolDialog::PostNcDestroy() {
  CBaseDialog::PostNcDestroy();
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->SendMessage(WM_SYMBOL_DIALOG_DESTROYED, 0, 0);
  delete this;
}

/*
 * Paints a button from up to four bitmaps. LoadBitmaps fills them, SizeToContent fits the window
 * to the normal one, and DrawItem picks one from the item state at paint time. The normal bitmap
 * is required because it stands in for any state that has none of its own.
 */
#include "mfc/CBitmapButton.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

BOOL CBitmapButton::LoadBitmaps(LPCTSTR up, LPCTSTR down, LPCTSTR focus, LPCTSTR disabled) {
  m_bitmap.DeleteObject();
  m_bitmapSel.DeleteObject();
  m_bitmapFocus.DeleteObject();
  m_bitmapDisabled.DeleteObject();
  // The old bitmaps are already gone here, so a failure leaves all four empty and DrawItem paints
  // nothing.
  if (!up || !m_bitmap.LoadBitmap(up)) return FALSE;
  BOOL ok = TRUE;
  if (down && !m_bitmapSel.LoadBitmap(down)) ok = FALSE;
  if (focus && !m_bitmapFocus.LoadBitmap(focus)) ok = FALSE;
  if (disabled && !m_bitmapDisabled.LoadBitmap(disabled)) ok = FALSE;
  return ok;
}

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
  return LoadBitmaps(MAKEINTRESOURCE(up), down ? MAKEINTRESOURCE(down) : nullptr,
                     focus ? MAKEINTRESOURCE(focus) : nullptr, disabled ? MAKEINTRESOURCE(disabled) : nullptr);
}

void CBitmapButton::SizeToContent() {
  if (!m_bitmap.GetSafeHandle()) return;
  BITMAP bm{};
  m_bitmap.GetBitmap(&bm);
  SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  CBitmap* pick = &m_bitmap;
  // Selected wins over focus, and focus over disabled: a pressed, focused button shows m_bitmapSel
  // if it is loaded, otherwise m_bitmapFocus.
  if ((dis->itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle()) pick = &m_bitmapSel;
  else if ((dis->itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle()) pick = &m_bitmapFocus;
  else if ((dis->itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle()) pick = &m_bitmapDisabled;
  if (!pick->GetSafeHandle()) return;
  HDC mem = ::CreateCompatibleDC(dis->hDC);
  HGDIOBJ old = ::SelectObject(mem, pick->GetSafeHandle());
  const RECT& r = dis->rcItem;
  ::BitBlt(dis->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
}

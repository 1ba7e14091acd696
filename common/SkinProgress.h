// CSkinProgress: a progress bar painted from a skin of nine equal parts,
// laid over a placeholder control of a dialog.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CSkinProgress : public CStatic {
 public:
  CSkinProgress(CWnd* target, int upper = 100, CBitmap* skin = nullptr, BOOL reverse = FALSE,
                CWnd* textWindow = nullptr, const WCHAR* text = u"Work in progress", int progressMode = 1);
  ~CSkinProgress() override;
  CSkinProgress(const CSkinProgress&) = delete;
  CSkinProgress& operator=(const CSkinProgress&) = delete;

  BOOL SetBitmap(CBitmap* skin = nullptr, BOOL repaint = TRUE);
  static BOOL CopyBitmap(CBitmap* destination, CBitmap* source);
  BOOL SetRange(int lower, int upper, int step = 1, BOOL resample = FALSE, BOOL repaint = TRUE);
  int SetPos(int pos, BOOL repaint = TRUE);
  int OffsetPos(int delta, BOOL repaint = TRUE);
  int StepIt(BOOL repaint = TRUE);
  int SetStep(int step);
  int SetStart(int start, BOOL repaint = TRUE);
  int GetPos(BOOL percent = FALSE) const;
  int GetStart(BOOL percent = FALSE) const;
  int GetStep() const { return m_step; }
  int GetLower() const { return m_lower; }
  int GetUpper() const { return m_upper; }
  int GetSize();
  void Reset(BOOL repaint = TRUE);
  BOOL SetText(const WCHAR* text, BOOL repaint = TRUE);
  BOOL SetProgress(int mode, BOOL repaint = TRUE);
  int GetProgress() const { return m_mode; }
  BOOL RefreshPanes();
  BOOL IsVertical() const { return m_vertical; }
  CSize GetPartSize() const { return CSize(m_partWidth, m_partHeight); }
  UINT GetTimerId() const { return m_timerId; }

  // Fits text into available pixels, reserving reserved; see the source.
  static int CompactText(CString& text, CDC* dc, int available, int reserved);

 protected:
  BOOL GetTargetRect(CRect& rect);
  BOOL UpdateProgress(CRect& client);
  void Clear();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  int Pixel(int value, int usable) const;
  void DrawPart(CDC& dc, int part, int c);

  CString m_text, m_lastText, m_savedText;
  int m_mode = 1;
  int m_lower = 0, m_upper = 100, m_step = 1;
  int m_prevStartPixel = 0, m_startPixel = 0;
  int m_prevStart = 0, m_start = 0;
  int m_prevEndPixel = 0, m_endPixel = 0;
  int m_prevPos = 0, m_pos = 0;
  int m_prevBarEnd = 0, m_barEnd = 0;
  BOOL m_reverse = FALSE;
  int m_partWidth = 0, m_partHeight = 0;
  BOOL m_vertical = FALSE;
  CRect m_painted;
  CBitmap m_drawn;
  CWnd* m_target = nullptr;
  CWnd* m_textWindow = nullptr;
  UINT m_timerId = 0;
  ULONGLONG m_startTime = 0;
};

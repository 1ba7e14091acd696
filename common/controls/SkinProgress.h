// CSkinProgress: a progress bar painted from a skin of nine equal parts,
// laid over a placeholder control of a dialog or over a pane of the main
// window's status bar, with a text of its own followed by the percentage or
// a time estimate.
#pragma once

#include <afxwin.h>

class AFX_EXT_CLASS CSkinProgress : public CStatic {
 public:
  // In pane 0 of the main window's status bar.
  CSkinProgress();
  CSkinProgress(const WCHAR* text, int upper = 100, int progressMode = 1, int pane = 0, int size = 200,
                CBitmap* skin = nullptr, BOOL reverse = FALSE);
  // Over target, a control of a dialog.
  CSkinProgress(CWnd* target, int upper = 100, CBitmap* skin = nullptr, BOOL reverse = FALSE,
                CWnd* textWindow = nullptr, const WCHAR* text = u"Work in progress", int progressMode = 1);
  ~CSkinProgress() override;
  CSkinProgress(const CSkinProgress&) = delete;
  CSkinProgress& operator=(const CSkinProgress&) = delete;

  BOOL SetBitmap(CBitmap* skin = nullptr, BOOL repaint = TRUE);
  static BOOL CopyBitmap(CBitmap* destination, CBitmap* source);
  static BOOL ConvBitmap(CBitmap* destination, CBitmap* source, CDC* dc = nullptr);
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
  BOOL SetSize(int size, BOOL repaint = TRUE);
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
  BOOL ProgressInStatusBar(const WCHAR* text, int upper, int progressMode, int pane, int size, CBitmap* skin,
                           BOOL reverse);
  BOOL ProgressInDialog(CWnd* target, int upper, CBitmap* skin, BOOL reverse, CWnd* textWindow, const WCHAR* text,
                        int progressMode);
  BOOL CreateCommon(const WCHAR* text, int upper, int progressMode, CBitmap* skin, BOOL reverse);
  // The main window's status bar, or null when it has none.
  CWnd* GetStatusBar();
  BOOL GetTargetRect(CRect& rect);
  BOOL UpdateProgress(CRect& client);
  // The time estimate: start, elapsed, done and left, remaining time, end.
  void GetTimed(CString& text);
  void Clear();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  int Pixel(int value, int usable) const;
  void DrawPart(CDC& dc, CDC& skin, int part, int c);
  BOOL CreateBar(const CRect& rect, CWnd* parent);

  int m_size = 0;
  int m_pane = 0;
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
  CRect m_windowRect;
  CRect m_painted;
  CBitmap m_skin, m_converted, m_drawn;
  CBitmap m_buffer;
  CWnd* m_target = nullptr;
  CWnd* m_textWindow = nullptr;
  UINT m_timerId = 0;
  SYSTEMTIME m_startFields{};
  ULONGLONG m_startTime = 0;
};

// CMessageBoardContainer: the text area of the SMS compose dialog, a skinned
// panel with the message editor and the length counter under it. Every
// change of the text is recounted: the coding (GSM 7-bit or UCS2) follows
// the text, a text beyond 15 parts is cut back at once (typing, pasting or
// inserting), and the counter shows the current part and the part count.
#pragma once

#include <afxwin.h>

#include "SmsLengthRules.h"
#include "controls/ContentsBoard.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CMessageBoardContainer : public CWnd {
  DECLARE_DYNAMIC(CMessageBoardContainer)
 public:
  enum { IDC_EDITOR = 5035, IDC_COUNTER = 5036, IDB_BOARD = 11109, IDB_COUNTER = 11111 };

  CMessageBoardContainer();
  ~CMessageBoardContainer() override;

  // Replaces the whole text; line feeds become CR LF. A text of nothing but
  // blanks and line breaks empties the editor.
  void SetMessageText(const WCHAR* lpszText);
  // Inserts a piece at the caret, cut to the room left.
  void InsertTextAtCaret(const WCHAR* lpszText);
  void RecountText();
  void UpdateCounter(UINT nCount);

  CContentsBoard& GetEditor() { return m_editor; }
  CStaticEx& GetCounter() { return m_counter; }
  CString GetCounterText() const;
  UINT GetLimit() const { return m_nLimit; }
  UINT GetLastCount() const { return m_nLastCount; }
  BOOL IsOverLimit() const { return m_bOverLimit; }
  BOOL IsScrollBarShown() const { return m_bScrollBarShown; }
  bool IsGsm() const { return m_bGsm; }

  // The text last set or read; the dialog copies the editor's text into it
  // before it sends or saves.
  CString m_strStoredText;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnEditorUpdate();
  afx_msg LRESULT OnAddSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetFocusToEditor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRecount(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyScrollBarRule();

  CContentsBoard m_editor;
  CStaticEx m_counter;
  CContourBitmap m_background;
  UINT m_nLimit = smslength::kLimit7Bit;
  UINT m_nLastCount = 0;
  CRect m_rcEditor;
  BOOL m_bScrollBarShown = FALSE;
  HBRUSH m_hEditorBrush = nullptr;
  BOOL m_bOverLimit = FALSE;
  bool m_bGsm = true;
  bool m_bRecounting = false;
};

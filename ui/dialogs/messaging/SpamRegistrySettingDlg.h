// The spam settings dialog and its two list editors. The settings dialog
// holds "SpamFiltering" (matching incoming messages deleted at once, or kept
// in the spam folder) and opens the editors of the spam numbers and spam
// sentences, which rewrite the main program's lists in place; after an
// editor's OK the target window is told to store the list.
#pragma once

#include "BaseDialog.h"
#include "ReceiverListControl.h"
#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"

typedef CList<CString, CString&> CSpamList;

// The entry rules of the editors, without a window.
namespace spamlists {
enum Kind { kNumbers = 0, kSentences = 1 };
// The entry as it is kept: numbers lose every "-" and their outer blanks,
// sentences every "-".
CString Prepare(Kind kind, const CString& typed);
// 0 when the prepared entry may be added; else the text id to show:
// too short, or a duplicate of a row (rows are compared with "-" removed).
UINT Check(Kind kind, const CString& prepared, const CStringArray& rows);
}  // namespace spamlists

class AFX_EXT_CLASS CSpamListEditorDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CSpamListEditorDlg)
 public:
  enum { kRows = 99 };
  struct Look {
    UINT templateId, caption, labelId, labelText, entryId, addId, initId, listId;
    spamlists::Kind kind;
    int saveType;
  };

  void SetSpamList(CSpamList* pList) { m_pList = pList; }
  void SetTargetWindow(CWnd* pTarget) { m_pTarget = pTarget; }

  // For tests and the owner.
  CReceiverListControl& EntryList() { return m_list; }
  CPBEditControl& Entry() { return m_entry; }
  int RowCount() const { return m_nRows; }
  CString RowText(int row) { return m_list.GetItemText(row, 1); }
  void AddEntry();
  void Initialise();

 protected:
  CSpamListEditorDlg(const Look& look, CWnd* pParent);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnAdd() { AddEntry(); }
  afx_msg void OnInitialise() { Initialise(); }
  DECLARE_MESSAGE_MAP()

 private:
  void FillEmptyRows(int count);
  void Layout();

  Look m_look;
  CWnd* m_pParent;
  CStaticEx m_label;
  CPBEditControl m_entry;
  CHoverButtonString m_btnAdd, m_btnInit, m_btnOK, m_btnCancel;
  CReceiverListControl m_list;
  int m_nRows = kRows;
  CSpamList* m_pList = nullptr;
  CWnd* m_pTarget = nullptr;
  BOOL m_bInitialised = FALSE;
};

class AFX_EXT_CLASS CRegisterSpamNumberDlg : public CSpamListEditorDlg {
 public:
  enum { IDD = 11178 };
  explicit CRegisterSpamNumberDlg(CWnd* pParent);
};

class AFX_EXT_CLASS CRegisterSpamSentenceDlg : public CSpamListEditorDlg {
 public:
  enum { IDD = 11179 };
  explicit CRegisterSpamSentenceDlg(CWnd* pParent);
};

class AFX_EXT_CLASS CSpamRegistrySettingDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CSpamRegistrySettingDlg)
 public:
  enum {
    IDD = 11177,
    IDC_APPLY = 20030,
    IDC_FILTER = 20031,
    IDC_ADD_NUMBER = 20032,
    IDC_ADD_SENTENCE = 20033,
    IDC_NUMBER_LABEL = 20044,
    IDC_SENTENCE_LABEL = 20045,
    IDC_FILTER_LABEL = 20177,
  };

  explicit CSpamRegistrySettingDlg(CWnd* pParent);
  ~CSpamRegistrySettingDlg() override;

  void SetAllSpamItemList(CSpamList* pNumbers, CSpamList* pSentences) {
    m_pNumbers = pNumbers;
    m_pSentences = pSentences;
  }
  void SetTargetWindow(CWnd* pTarget) { m_pTarget = pTarget; }

  CHoverButtonString& ApplyButton() { return m_btnApply; }
  CButton& FilterBox() { return m_check; }
  afx_msg void OnAdapt();
  afx_msg void OnSpamMessageImmediately();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;
  // Runs an editor; IDOK or IDCANCEL.
  virtual INT_PTR RunEditor(CSpamListEditorDlg& dlg) { return dlg.DoModal(); }
  afx_msg void OnPaint();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSpamNumberRegister();
  afx_msg void OnSpamTextRegister();
  DECLARE_MESSAGE_MAP()

 private:
  void WriteSetting();

  CHoverButtonString m_btnApply, m_btnOK, m_btnCancel, m_btnAddNumber, m_btnAddSentence;
  CStaticEx m_numberLabel, m_sentenceLabel, m_checkLabel;
  CButton m_check;
  CBrush m_white;
  CSpamList* m_pNumbers = nullptr;
  CSpamList* m_pSentences = nullptr;
  CWnd* m_pTarget = nullptr;
};

// CImportFiledMapDlg: maps eleven contact fields to the columns of a CSV
// file's first row before an import. After IDOK the caller's array holds one
// "%d" per field: -1 for a cleared field, else the chosen entry of its combo
// (the name: the column; the others: column + 1, 0 for none).
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

class AFX_EXT_CLASS CImportFiledMapDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CImportFiledMapDlg)
 public:
  enum { IDD = 11228, kRows = 11 };
  enum { IDC_FIRST_CHECK = 20068, IDC_FIRST_LABEL = 20079, IDC_FIRST_COMBO = 20090, IDC_FIRST_HEADING = 20065 };

  explicit CImportFiledMapDlg(CWnd* pOwner);
  ~CImportFiledMapDlg() override;

  CString m_strFilePath;
  CStringArray* m_pResult = nullptr;

  // The text before the first separator, taken off the text with the
  // separator; without one the whole text (the text is emptied).
  static CString GetNextString(CString& text, char separator);
  // The n-th field (from 1) of the text split at the separator; empty when
  // there are fewer fields, the whole text when n is below 1.
  static CString GetSpecPosString(CString& text, char separator, int n);
  // A header cell as the lists show it: LF removed, one pair of enclosing
  // quotes removed, doubled quotes unescaped.
  static CString ChangeOurFormat(const CString& cell);
  // The first row's cells of a CSV file in UTF-8, UTF-16 (by its byte-order
  // mark) or Windows-1252. 0 when read, else the string id of the refusal:
  // 429 for a file another program holds, 431 for one without rows.
  static UINT ReadHeaderCells(const CString& path, CStringArray& cells);

  const CStringArray& GetColumns() const { return m_columns; }
  CComboBox& Combo(int row) { return m_combos[row]; }
  CButton& Check(int row) { return m_checks[row]; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  BOOL CheckFile();
  void SetControl();
  void OnCheckBtn(int row);
  void OnSelchangeCombo(int row);

 private:
  CStringArray m_columns;
  CWnd* m_pOwner = nullptr;
  CHoverButtonString m_btnOK, m_btnCancel;
  CStaticEx m_headings[3];
  CStaticEx m_labels[kRows];
  CButton m_checks[kRows];
  CComboBox m_combos[kRows];
};

// CPhotoRegDlg: the contact photo editor. The caller sets m_strPhotoPath to
// the chosen picture and runs the dialog; the user moves, zooms, turns and
// fits the picture under the crop frame, and on OK the part under the frame
// is saved in the data folder's "PBPhoto" folder (JPEG for .jpg and .jpeg
// pictures, BMP for .bmp; others are refused), readable by the owner only.
// After IDOK m_strPhotoPath holds the saved file; the dialog closes with OK
// only when that file was written.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "ViewMain.h"
#include "controls/BitmapSliderEx.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

#include <functional>

class AFX_EXT_CLASS CPhotoRegDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CPhotoRegDlg)
 public:
  enum {
    IDD = 11217,
    IDC_PHOTO_SIZE_LABEL = 20052,
    IDC_SIZE_COMBO = 20053,
    IDC_ROTATE_LEFT = 20054,
    IDC_ROTATE_RIGHT = 20055,
    IDC_FIT = 20056,
    IDC_RESTORE = 20057,
    IDC_ZOOM_MINUS = 20058,
    IDC_ZOOM_SLIDER = 20059,
    IDC_ZOOM_PLUS = 20060,
    IDC_ZOOM_LABEL = 5057,
    IDC_FILE_SIZE_LABEL = 20061,
    IDC_DIMENSION_LABEL = 20062,
    IDC_FILE_SIZE = 20063,
    IDC_DIMENSION = 20064,
  };
  // The photo sizes offered, the first chosen at start.
  static const WCHAR* const kPhotoSizes[];

  explicit CPhotoRegDlg(CWnd* pOwner);
  ~CPhotoRegDlg() override;

  void SetScrollPosition(int nPos);
  int GetScrollPosition() const { return m_nSliderPos; }
  CViewMain* GetView() const { return m_pView; }

  // "PB<month><day><hour><minute>-<counter><extension>", the time fields
  // without leading zeros and -1 each when the time is unknown (null).
  static CString PhotoFileName(const SYSTEMTIME* pTime, int nCounter, const CString& strExtension);
  // The extension with its dot, and whether it is one that can be saved.
  static CString ExtensionOf(const CString& strPath);
  static bool IsSavableExtension(const CString& strExtension);
  // Tests give the local time; false means it cannot be read.
  static void SetClock(std::function<bool(SYSTEMTIME&)> clock);

  CString m_strPhotoPath;
  CString m_strFileSize;
  CString m_strDimension;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT SliderPosChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnBnClickedLeftRotate();
  afx_msg void OnBnClickedRightRotate();
  afx_msg void OnBnClickedReduce();
  afx_msg void OnBnClickedIncrese();
  afx_msg void OnSelchangeSizeCombo();
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  // Writes the cut picture; the saved file's path, or empty after a refusal.
  bool SavePhoto(CGdiImage& picture, CString& strSaved);

  CWnd* m_pOwner;
  CHoverButtonString m_btnOK, m_btnCancel;
  CHoverButtonString m_btnRotateLeft, m_btnRotateRight, m_btnFit, m_btnRestore;
  CBitmapSliderEx m_slider;
  CStaticEx m_minus, m_plus;
  CComboBox m_comboSize;
  CStaticEx m_labels[6];
  CViewMain* m_pView = nullptr;
  int m_nSliderPos = 15;
  CGdiImage* m_pSaved = nullptr;
  CFont m_font;
};

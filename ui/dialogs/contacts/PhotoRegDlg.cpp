/*
 * Runs a modal photo editor and writes the part of the picture under the crop frame to disk.
 * OnCreate makes the view, OnInitDialog loads and fits the picture in it, and the handlers for the
 * slider, buttons and size list then just pass requests on to that view. OnOK cuts the framed area
 * out of the view's image, shrinks it when it exceeds the chosen size, and hands it to SavePhoto.
 * m_strPhotoPath is both input and output: it names the source until a save succeeds, then the
 * saved file. m_nSliderPos mirrors the slider, so that only real changes reach the view.
 */
#include "PhotoRegDlg.h"

#include "ContactsDialogUtil.h"
#include "GlobalFunction.h"
#include "MessageTable.h"

#include <ctime>
#include <memory>

using namespace Gdiplus;

IMPLEMENT_DYNAMIC(CPhotoRegDlg, CDialog)

BEGIN_MESSAGE_MAP(CPhotoRegDlg, CBaseDialog)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_BITMAP_SLIDER_MOVING, &CPhotoRegDlg::SliderPosChanged)
  ON_MESSAGE(WM_BITMAP_SLIDER_MOVED, &CPhotoRegDlg::SliderPosChanged)
  ON_BN_CLICKED(CPhotoRegDlg::IDC_ROTATE_LEFT, &CPhotoRegDlg::OnBnClickedLeftRotate)
  ON_BN_CLICKED(CPhotoRegDlg::IDC_ROTATE_RIGHT, &CPhotoRegDlg::OnBnClickedRightRotate)
  ON_BN_CLICKED(CPhotoRegDlg::IDC_FIT, &CPhotoRegDlg::OnBnClickedReduce)
  ON_BN_CLICKED(CPhotoRegDlg::IDC_RESTORE, &CPhotoRegDlg::OnBnClickedIncrese)
  ON_CBN_SELCHANGE(CPhotoRegDlg::IDC_SIZE_COMBO, &CPhotoRegDlg::OnSelchangeSizeCombo)
END_MESSAGE_MAP()

const WCHAR* const CPhotoRegDlg::kPhotoSizes[] = {u"96x96", u"120x160", u"176x220", u"240x320", nullptr};

namespace {

// Must stay in the order of the enum below, since m_labels[i] is attached to kLabelIds[i] and
// later picked by the enum's names.
const UINT kLabelIds[6] = {CPhotoRegDlg::IDC_PHOTO_SIZE_LABEL, CPhotoRegDlg::IDC_ZOOM_LABEL,
                           CPhotoRegDlg::IDC_FILE_SIZE_LABEL,  CPhotoRegDlg::IDC_DIMENSION_LABEL,
                           CPhotoRegDlg::IDC_FILE_SIZE,        CPhotoRegDlg::IDC_DIMENSION};
// The four captions come first and the two values last; OnInitDialog tells them apart by i < 4.
enum { kSizeLabel, kZoomLabel, kFileSizeLabel, kDimensionLabel, kFileSize, kDimension };

// The static is built on the first call, so SetClock works however early it runs. An empty
// function means the system clock is used.
std::function<bool(SYSTEMTIME&)>& Clock() {
  static std::function<bool(SYSTEMTIME&)> clock;
  return clock;
}

// Fills st with local time, or returns false, in which case the file name gets -1 for its time
// fields. tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
bool LocalNow(SYSTEMTIME& st) {
  if (Clock()) return Clock()(st);
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &tm)) return false;
  st = SYSTEMTIME{};
  st.wYear = static_cast<WORD>(tm.tm_year + 1900);
  st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st.wDay = static_cast<WORD>(tm.tm_mday);
  st.wHour = static_cast<WORD>(tm.tm_hour);
  st.wMinute = static_cast<WORD>(tm.tm_min);
  st.wSecond = static_cast<WORD>(tm.tm_sec);
  return true;
}

// A 24-bit copy of any GDI+ bitmap, as the image class that can save.
std::unique_ptr<CGdiImage> AsGdiImage(Bitmap& b) {
  // The 24-bit format has no alpha channel. Width and height are passed to DrawImage because the
  // overload without them scales by the bitmap's resolution and might not fill the copy.
  auto out = std::make_unique<CGdiImage>(static_cast<INT>(b.GetWidth()), static_cast<INT>(b.GetHeight()),
                                         PixelFormat24bppRGB);
  Graphics g(out.get());
  g.DrawImage(&b, 0, 0, static_cast<INT>(b.GetWidth()), static_cast<INT>(b.GetHeight()));
  return out;
}

// The number a text starts with (after blanks), 0 when none.
int LeadingNumber(const CString& text) {
  int i = 0, n = 0;
  while (i < text.GetLength() && text[i] == u' ') ++i;
  // The cap on n stops the loop after six significant digits, well before int could overflow:
  // "1234567" gives 123456.
  for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9' && n < 100000; ++i) n = n * 10 + (text[i] - u'0');
  return n;
}

}  // namespace

void CPhotoRegDlg::SetClock(std::function<bool(SYSTEMTIME&)> clock) { Clock() = std::move(clock); }

CPhotoRegDlg::CPhotoRegDlg(CWnd* pOwner) : CBaseDialog(IDD, pOwner), m_pOwner(pOwner) { VisibleBottomLogo(FALSE); }

// The dialog owns both the view and the last saved picture. A view window that still exists is
// destroyed before its object is deleted.
CPhotoRegDlg::~CPhotoRegDlg() {
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->DestroyWindow();
  delete m_pView;
  delete m_pSaved;
}

CString CPhotoRegDlg::PhotoFileName(const SYSTEMTIME* t, int nCounter, const CString& strExtension) {
  CString name;
  // 5 March, 09:07, counter 1 and ".jpg" give "PB3597-1.jpg"; a null time gives
  // "PB-1-1-1-1-1.jpg". Without padding, different times can give the same digits (1/11 and 11/1),
  // so the name is unique only through the counter that SavePhoto raises.
  if (t)
    name.Format(u"PB%d%d%d%d-%d", t->wMonth, t->wDay, t->wHour, t->wMinute, nCounter);
  else
    name.Format(u"PB%d%d%d%d-%d", -1, -1, -1, -1, nCounter);
  return name + strExtension;
}

CString CPhotoRegDlg::ExtensionOf(const CString& strPath) {
  int slash = std::max(strPath.ReverseFind(u'\\'), strPath.ReverseFind(u'/'));
  int dot = strPath.ReverseFind(u'.');
  // A dot before the last separator belongs to a folder: "C:\my.pics\photo" has no extension. With
  // neither dot nor separator both are -1, which also gives an empty string.
  if (dot <= slash) return CString();
  return strPath.Mid(dot);
}

bool CPhotoRegDlg::IsSavableExtension(const CString& strExtension) {
  // Works on a lower-case copy, so ".JPG" is accepted while the caller's text keeps its case for
  // the file name.
  CString e = strExtension;
  e.MakeLower();
  return e == u".jpg" || e == u".jpeg" || e == u".bmp";
}

int CPhotoRegDlg::OnCreate(LPCREATESTRUCT lpcs) {
  if (CBaseDialog::OnCreate(lpcs) == -1) return -1;
  // The view is made here because WM_CREATE comes before OnInitDialog, which needs it. On failure
  // the pointer is cleared so that the destructor doesn't delete it twice, and -1 stops the
  // window's creation.
  m_pView = new CViewMain;
  if (!m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(12, 7, 100, 100), this,
                       CViewMain::IDC_VIEW, nullptr)) {
    delete m_pView;
    m_pView = nullptr;
    return -1;
  }
  return 0;
}

int CPhotoRegDlg::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  // Calls CWnd's handler directly, passing over CBaseDialog.
  return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CPhotoRegDlg::OnSize(UINT nType, int cx, int cy) {
  CBaseDialog::OnSize(nType, cx, cy);
  CRect wr;
  GetWindowRect(&wr);
  // WM_SIZE can arrive before the view exists, hence the test. The 250 kept free on the right
  // holds the tool column that Layout places; at 698x426 the view is 448x376.
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->MoveWindow(12, 7, wr.Width() - 250, wr.Height() - 50);
}

BOOL CPhotoRegDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  LOGFONTW lf;
  contacts::StockLogFont(lf);
  m_font.CreateFontIndirect(&lf);
  SetWindowText(CGlobalFunction::GetStringFromResource(415));

  m_btnOK.SubclassDlgItem(IDOK, this);
  m_btnCancel.SubclassDlgItem(IDCANCEL, this);
  contacts::ButtonLook::Apply(m_btnOK, 281, 11049);
  contacts::ButtonLook::Apply(m_btnCancel, 180, 11049);
  // The table holds references, so the loop sets up the member buttons themselves.
  struct Tool {
    CHoverButtonString& button;
    UINT id, bitmap, tip;
  } tools[] = {{m_btnRotateLeft, IDC_ROTATE_LEFT, 11220, 410},
               {m_btnRotateRight, IDC_ROTATE_RIGHT, 11222, 413},
               {m_btnFit, IDC_FIT, 11221, 414},
               {m_btnRestore, IDC_RESTORE, 11219, 412}};
  for (Tool& t : tools) {
    t.button.SubclassDlgItem(t.id, this);
    t.button.DisableModeCanBeDescribed();  // the strips hold a disabled image
    t.button.LoadBitmapW(t.bitmap, RGB(255, 0, 255));
    t.button.SetToolTipText(CGlobalFunction::GetStringFromResource(t.tip));
  }

  m_slider.SubclassDlgItem(IDC_ZOOM_SLIDER, this);
  m_slider.SetBitmapChannel(11223, 0, TRUE, RGB(255, 0, 255));
  m_slider.SetBitmapThumb(11226, 11218, TRUE, RGB(255, 0, 255));
  m_slider.DrawFocusRect(FALSE);
  // Gives 30 positions. 15 is the starting one, and FitToView and ResetZoom are paired with it
  // elsewhere; m_nSliderPos must match it from the start.
  m_slider.SetRange(0, 29);
  m_slider.SetPageSize(1);
  m_slider.SetPos(15);
  m_nSliderPos = 15;
  m_minus.SubclassDlgItem(IDC_ZOOM_MINUS, this);
  m_minus.LoadBitmapW(11225);
  m_plus.SubclassDlgItem(IDC_ZOOM_PLUS, this);
  m_plus.LoadBitmapW(11224);
  // A change of size runs OnSize at once, so the view has its final size before the picture is
  // loaded and fitted.
  SetWindowPos(nullptr, 0, 0, 698, 426, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  m_comboSize.SubclassDlgItem(IDC_SIZE_COMBO, this);
  m_comboSize.SetFont(&m_font);
  // The list ends at the null entry. Each text needs the form "WxH" with a small x, because
  // OnSelchangeSizeCombo parses it.
  for (int i = 0; kPhotoSizes[i]; ++i) m_comboSize.AddString(kPhotoSizes[i]);
  for (int i = 0; i < 6; ++i) m_labels[i].SubclassDlgItem(kLabelIds[i], this);

  CViewMain* view = m_pView;
  if (!view) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  view->SetFixedFrame(TRUE);
  view->SetCropSize(view->GetCropSize().cx, view->GetCropSize().cy);
  BOOL loaded = view->LoadImageFile(m_strPhotoPath);
  view->ResetZoom();
  if (!loaded) {
    // A missing or unreadable picture: nothing to edit.
    CString text;
    text.Format(CGlobalFunction::GetStringFromResource(404), static_cast<LPCTSTR>(m_strPhotoPath));
    // The refusal goes to the owner when there is one, as this dialog isn't on screen yet.
    contacts::Refuse(m_pOwner ? m_pOwner : this, text);
    EndDialog(IDCANCEL);
    return TRUE;
  }

  WIN32_FILE_ATTRIBUTE_DATA info{};
  double bytes = 0;
  // If the lookup fails, bytes stays 0 and the label reads "0.0KB"; 1536 bytes reads "1.5KB".
  if (::GetFileAttributesExW(m_strPhotoPath, GetFileExInfoStandard, &info))
    bytes = static_cast<double>((static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  m_strFileSize.Format(u"%.1fKB", bytes / 1024.0);
  m_strDimension = view->GetDimensionText();
  OnBnClickedReduce();

  m_comboSize.SetCurSel(0);
  // SetCurSel sends no CBN_SELCHANGE, so the handler is called by hand to give the view the first
  // size, 96x96.
  OnSelchangeSizeCombo();
  const UINT texts[4] = {409, 405, 408, 407};
  for (int i = 0; i < 6; ++i) {
    m_labels[i].SetFont(lf);
    m_labels[i].SetColor(RGB(0x52, 0x52, 0x52), 0xFFFFFFFF);
    m_labels[i].SetString(i < 4 ? CGlobalFunction::GetStringFromResource(texts[i])
                                : (i == kFileSize ? m_strFileSize : m_strDimension));
  }
  contacts::PlaceChild(m_comboSize, 460, 29, 217, 20);
  Layout();
  return TRUE;
}

BOOL CPhotoRegDlg::OnEraseBkgnd(CDC* pDC) {
  BOOL r = CBaseDialog::OnEraseBkgnd(pDC);
  // The controls are placed on each background erase, not in OnSize.
  Layout();
  return r;
}

void CPhotoRegDlg::Layout() {
  // An erase can come before OnInitDialog has attached the controls.
  if (!m_btnOK.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const int W = rc.Width(), H = rc.Height();
  const int x = W - 226;
  contacts::PlaceChild(m_labels[kSizeLabel], x, 9, 220, 15);
  CHoverButtonString* row[4] = {&m_btnRotateLeft, &m_btnRotateRight, &m_btnRestore, &m_btnFit};
  int bx = x;
  for (CHoverButtonString* b : row) {
    contacts::PlaceChild(*b, bx, 94);
    bx += contacts::ChildSize(*b).cx + 15;
  }
  // The rows below hang from the tool buttons' height: with buttons 30 high the slider is at 169
  // and the zoom label at 237.
  const int B = contacts::ChildSize(m_btnFit).cy;
  const CSize minus = contacts::ChildSize(m_minus);
  contacts::PlaceChild(m_minus, x, B + 139);
  const int sliderLeft = W - 216 + minus.cx;
  contacts::PlaceChild(m_slider, sliderLeft, B + 139, 147, 18);
  contacts::PlaceChild(m_plus, sliderLeft + 155, B + 139);
  contacts::PlaceChild(m_labels[kZoomLabel], x, B + 207, 180, 15);
  contacts::PlaceChild(m_labels[kFileSizeLabel], x, B + 234, 49, 15);
  contacts::PlaceChild(m_labels[kFileSize], W - 172, B + 234, 110, 15);
  contacts::PlaceChild(m_labels[kDimensionLabel], x, B + 254, 49, 15);
  contacts::PlaceChild(m_labels[kDimension], W - 172, B + 254, 110, 15);
  const CSize ok = contacts::ChildSize(m_btnOK);
  contacts::PlaceChild(m_btnOK, W - 2 * ok.cx - 12, H - ok.cy - 4);
  // Placed by the OK button's width, so both buttons are expected to be equally wide. With W 690
  // and 80-wide buttons, OK is at 518 and Cancel at 604, leaving 6 at the edge.
  contacts::PlaceChild(m_btnCancel, W - 2 * ok.cx - 12 + ok.cx + 6, H - ok.cy - 4);
}

void CPhotoRegDlg::SetScrollPosition(int nPos) {
  // Stored before the slider moves, so a report of this same position is ignored by
  // SliderPosChanged. The zoom itself is left to the caller.
  m_nSliderPos = nPos;
  if (m_slider.GetSafeHwnd()) m_slider.SetPos(nPos);
}

LRESULT CPhotoRegDlg::SliderPosChanged(WPARAM, LPARAM lParam) {
  const int pos = static_cast<int>(lParam);
  // Both the moving and the moved message land here; a repeat of the last position is dropped, so
  // the view isn't zoomed again.
  if (pos == m_nSliderPos || !m_pView) return 0;
  m_nSliderPos = pos;
  m_pView->SetZoomStep(pos);
  return 0;
}

void CPhotoRegDlg::OnBnClickedLeftRotate() {
  if (m_pView) m_pView->RotateLeft();
}

void CPhotoRegDlg::OnBnClickedRightRotate() {
  if (m_pView) m_pView->RotateRight();
}

void CPhotoRegDlg::OnBnClickedReduce() {
  if (!m_pView) return;
  m_pView->FitToView();
  SetScrollPosition(15);
}

void CPhotoRegDlg::OnBnClickedIncrese() {
  if (!m_pView) return;
  m_pView->SetFixedFrame(TRUE);
  m_pView->SetCropSize(m_pView->GetCropSize().cx, m_pView->GetCropSize().cy);
  // Reloads from the path the view holds, then repeats the opening steps, with the slider back at
  // 15 to match the reset zoom.
  m_pView->LoadImageFile(m_pView->GetFilePath());
  m_pView->ResetZoom();
  m_pView->Invalidate(FALSE);
  SetScrollPosition(15);
}

void CPhotoRegDlg::OnSelchangeSizeCombo() {
  int sel = m_comboSize.GetCurSel();
  // GetCurSel gives -1 when nothing is selected. For "120x160" the x is at 3, so the parts are
  // "120" and "160".
  if (sel < 0 || !m_pView) return;
  CString text;
  m_comboSize.GetLBText(sel, text);
  int x = text.Find(u'x');
  if (x < 0) return;
  int w = LeadingNumber(text.Left(x));
  int h = LeadingNumber(text.Mid(x + 1));
  m_pView->SetCropSize(w, h);
}

bool CPhotoRegDlg::SavePhoto(CGdiImage& picture, CString& strSaved) {
  const CString ext = ExtensionOf(m_strPhotoPath);
  CString folder = CGlobalFunction::GetDataDir(TRUE);
  if (folder.IsEmpty()) {
    contacts::Refuse(this, 406);
    return false;
  }
  // Appended without a separator, so the data folder's path has to end in one.
  folder += u"PBPhoto";
  DWORD attr = ::GetFileAttributesW(folder);
  if (attr == INVALID_FILE_ATTRIBUTES) {
    ::SHCreateDirectoryExW(nullptr, folder, nullptr);
    attr = ::GetFileAttributesW(folder);
  }
  // The second lookup decides, not the result of the create call; a plain file named PBPhoto is
  // refused too.
  if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) {
    contacts::Refuse(this, 406);
    return false;
  }
  CGlobalFunction::ChangeFileSecurity(folder);

  SYSTEMTIME now{};
  const bool known = LocalNow(now);
  CString path;
  // Counts up from 1 to the first name not found, so that an earlier photo saved in the same
  // minute keeps its file.
  for (int counter = 1;; ++counter) {
    path = folder + u"\\" + PhotoFileName(known ? &now : nullptr, counter, ext);
    if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) break;
  }
  CString lower = ext;
  lower.MakeLower();
  // OnOK has already checked the extension, so whatever isn't .bmp here is .jpg or .jpeg.
  const BOOL written = lower == u".bmp" ? picture.SaveImage(path) : picture.SaveJPG(path, 100);
  if (!written) {
    ::DeleteFileW(path);
    contacts::Refuse(this, 6131);
    return false;
  }
  CGlobalFunction::ChangeFileSecurity(path);
  // Set only on success; after a refusal the caller's string is unchanged.
  strSaved = path;
  return true;
}

void CPhotoRegDlg::OnOK() {
  if (!m_pView) return;
  // Only the types the cut can be written as: the name keeps the source's
  // extension, so another type would give a file of the wrong kind.
  if (!IsSavableExtension(ExtensionOf(m_strPhotoPath))) {
    contacts::Refuse(this, 6130);
    return;
  }
  CRect under = m_pView->GetImageRectUnderFrame();
  CGdiImage* image = m_pView->GetImage();
  std::unique_ptr<CGdiImage> cut;
  // An absent image, an empty overlap and a failed crop all leave cut null and share one refusal.
  // Each refusal returns before the base OnOK, so the dialog stays open.
  if (image && under.Width() > 0 && under.Height() > 0) cut.reset(image->Crop(under));
  if (!cut) {
    contacts::Refuse(this, 411);
    return;
  }
  const CSize target = m_pView->GetCropSize();
  const int cw = static_cast<int>(cut->GetWidth()), ch = static_cast<int>(cut->GetHeight());
  // Smaller cuts are saved as they are, never enlarged here. At zoom 0.5 a 240x320 cut becomes
  // 120x160; max keeps a side at 1 when the product truncates to 0, as 0.3 * 3 would.
  if (cw > target.cx || ch > target.cy) {
    const float zoom = m_pView->GetZoom();
    std::unique_ptr<Bitmap> smaller(
        cut->ResizeImage(CSize(std::max(1, static_cast<int>(zoom * cw)), std::max(1, static_cast<int>(zoom * ch))),
                         FALSE));
    if (smaller) cut = AsGdiImage(*smaller);
  }
  CString saved;
  if (!SavePhoto(*cut, saved)) return;
  // The path changes only after the save, so a refused save can be tried again from the same
  // source.
  m_strPhotoPath = saved;
  delete m_pSaved;
  m_pSaved = cut.release();
  CBaseDialog::OnOK();
}

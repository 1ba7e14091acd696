// The contact photo editor: the zoom steps, the rectangle under the frame
// and the file-name rule as tables; then the dialog on real picture files:
// what it shows at start, zoom memory, turning, fitting, the saved cut and
// its size, the file types it saves and refuses, and the folder and file
// left to their owner only.
#include "PhotoRegDlg.h"

#include <tav/roots.h>
#include <tav/user.h>

#include "DialogFixture.h"
#include "GlobalFunction.h"
#include "ImageFixtures.h"
#include "MessageTable.h"
#include "TestRoot.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using dlgtest::DialogTest;
namespace fs = std::filesystem;

// The expected values follow three rules. From 15 up the zoom is 1 + 0.3 * (pos - 15) and the step
// is pos - 14, so 29 gives 5.2 and 15. Below 15 the step is pos - 16; the zoom falls by 0.1 a
// position down to 11, and from 10 down it is 1 / (12 - pos), so 6 gives 1/6.
TEST(PhotoZoom, SliderPositionsGiveTheZoomAndStep) {
  struct Case {
    int pos;
    float zoom;
    int step;
  } cases[] = {{15, 1.0f, 1},   {16, 1.3f, 2},  {29, 5.2f, 15},         {14, 0.9f, -2},
               {11, 0.6f, -5},  {10, 0.5f, -6}, {0, 1.0f / 12.0f, -16}, {6, 1.0f / 6.0f, -10}};
  for (const Case& c : cases) {
    EXPECT_NEAR(CViewMain::ZoomOfPosition(c.pos), c.zoom, 1e-5) << c.pos;
    EXPECT_EQ(CViewMain::StepOfPosition(c.pos), c.step) << c.pos;
  }
}

// Each edge is (frame - picture offset) / zoom, then held to 0..pw or 0..ph. Zoomed out by half,
// the top is (80 - 10) / 0.5 = 140 and the bottom 332, cut to 300. With the picture away to the
// right both x edges end at 0: the rectangle has no width but keeps its height, so a test for
// emptiness has to look at both sides.
TEST(PhotoZoom, TheRectangleUnderTheFrameStaysOnThePicture) {
  struct Case {
    const char* what;
    int fx, fy, fw, fh, px, py;
    float zoom;
    int pw, ph;
    CRect want;
  } cases[] = {
      {"inside", 100, 80, 96, 96, 20, 10, 1.0f, 400, 300, CRect(80, 70, 176, 166)},
      {"zoomed in", 100, 80, 96, 96, 20, 10, 2.0f, 400, 300, CRect(40, 35, 88, 83)},
      {"zoomed out", 100, 80, 96, 96, 20, 10, 0.5f, 400, 300, CRect(160, 140, 352, 300)},
      {"picture right of the frame's left edge", 100, 80, 96, 96, 150, 100, 1.0f, 400, 300, CRect(0, 0, 46, 76)},
      {"frame past the right edge", 100, 80, 96, 96, -250, 10, 1.0f, 400, 300, CRect(350, 70, 400, 166)},
      {"picture away from the frame", 100, 80, 96, 96, 300, 10, 1.0f, 400, 300, CRect(0, 70, 0, 166)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CViewMain::RectUnderFrame(c.fx, c.fy, c.fw, c.fh, c.px, c.py, c.zoom, c.pw, c.ph), c.want) << c.what;
}

// Month, day, hour and minute are written without leading zeros: 3, 7, 9, 5 becomes 3795. A null
// time puts -1 in each of the four places instead of failing.
TEST(PhotoName, TheNameTakesTheTimeTheCounterAndTheSourcesExtension) {
  SYSTEMTIME t{};
  t.wMonth = 3;
  t.wDay = 7;
  t.wHour = 9;
  t.wMinute = 5;
  EXPECT_EQ(CPhotoRegDlg::PhotoFileName(&t, 1, u".jpg"), u"PB3795-1.jpg");
  t.wMonth = 12;
  t.wDay = 31;
  t.wHour = 23;
  t.wMinute = 59;
  EXPECT_EQ(CPhotoRegDlg::PhotoFileName(&t, 2, u".JPEG"), u"PB12312359-2.JPEG");
  EXPECT_EQ(CPhotoRegDlg::PhotoFileName(nullptr, 1, u".bmp"), u"PB-1-1-1-1-1.bmp");
  // The extension keeps its dot and its case, while the check for savable types ignores case. Both
  // kinds of slash end the search for a dot, so the one in the folder name "pics.d" does not count
  // and the result is empty.
  struct Case {
    const char16_t* path;
    const char16_t* ext;
    bool savable;
  } cases[] = {{u"C:\\pics\\me.jpg", u".jpg", true},   {u"/home/u/me.JPEG", u".JPEG", true},
               {u"C:\\pics\\me.Bmp", u".Bmp", true},   {u"C:\\pics\\me.png", u".png", false},
               {u"C:\\pics.d\\me", u"", false},        {u"C:\\pics\\me.gif", u".gif", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CPhotoRegDlg::ExtensionOf(c.path), c.ext) << CStringA(c.path).GetString();
    EXPECT_EQ(CPhotoRegDlg::IsSavableExtension(CPhotoRegDlg::ExtensionOf(c.path)), c.savable);
  }
}

// ---- the dialog ----

const COLORREF kLeft = RGB(220, 30, 30);
// COLORREF holds red in the low byte, while the image pixels read further down hold it in the high
// one. So kLeft is compared there as 0xDC1E1E and kRight as 0x1E1EDC.
const COLORREF kRight = RGB(30, 30, 220);

// Runs the dialog on generated pictures in a scratch folder and looks at what it writes to the
// photo folder. The two folders are kept apart so that Saved() never lists a source picture.
class PhotoDlgTest : public DialogTest {
 protected:
  // GDI+ has to be running before the first picture is made or loaded. The photo folder is removed
  // because files left in it would move the counter in the next saved name.
  void SetUp() override {
    DialogTest::SetUp();
    Gdiplus::GdiplusStartupInput in;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);
    dir = tavtest::FreshDir("photo_sources");
    photos = tav::FromWindowsPath(std::u16string(CGlobalFunction::GetDataDir(TRUE) + u"PBPhoto"));
    fs::remove_all(photos);
    // A fixed time, 1 April 08:30, makes the saved names predictable: they start with PB41830, and
    // two saves in one test fall into the same minute.
    CPhotoRegDlg::SetClock([](SYSTEMTIME& t) {
      t = SYSTEMTIME{};
      t.wMonth = 4;
      t.wDay = 1;
      t.wHour = 8;
      t.wMinute = 30;
      return true;
    });
  }
  // The dialog and the images it holds must be gone before GdiplusShutdown, since GDI+ objects may
  // not outlive it. The clock is set through a static call, so it has to be taken back here or it
  // would reach into later tests.
  void TearDown() override {
    CPhotoRegDlg::SetClock(nullptr);
    if (dialog && dialog->GetSafeHwnd()) Close();
    dialog.reset();
    fs::remove_all(photos);
    fs::remove_all(dir);
    Gdiplus::GdiplusShutdown(token);
    DialogTest::TearDown();
  }
  // A w x h picture, left half kLeft and right half kRight, as a BMP file;
  // other extensions get the same bytes (or a JPEG when asked).
  CString Picture(const char* name, int w, int h, bool jpeg = false) {
    std::vector<uint8_t> bmp = tavtest::MakeBmp(w, h, [w](int x, int) { return x < w / 2 ? kLeft : kRight; });
    fs::path p = fs::path(dir) / name;
    // Without the jpeg flag the bytes are a BMP whatever the name says, so a ".png" made here
    // still loads as a picture and can only be refused for its name.
    if (!jpeg) {
      std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
    } else {
      fs::path tmp = fs::path(dir) / "tmp.bmp";
      // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
      // file before the next line loads it.
      std::ofstream(tmp, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
      CGdiImage img(tav::ToWindowsPath(tmp).c_str());
      CString out(tav::ToWindowsPath(p).c_str());
      EXPECT_TRUE(img.SaveJPG(out, 95));
      fs::remove(tmp);
    }
    return CString(tav::ToWindowsPath(p).c_str());
  }
  // The path goes in before the window is created, because creation loads the picture. True means
  // only that the window came up: with a missing picture it is true as well, and ResultOf tells
  // the difference. After a successful OK the same member holds the path of the saved file.
  bool OpenOn(const CString& path) {
    dialog = std::make_unique<CPhotoRegDlg>(&parent);
    dialog->m_strPhotoPath = path;
    return Open(*dialog, CPhotoRegDlg::IDD, &parent);
  }
  void Ok() { dialog->SendMessage(WM_COMMAND, IDOK, 0); }
  // Destroys the window but keeps the object, so its members can still be read. A test that opens
  // a second dialog calls this first, as OpenOn replaces the object.
  void Close() {
    if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
  }
  // Sends the dialog the slider's message directly; the slider itself is not moved.
  void Slide(int pos) {
    dialog->SendMessage(WM_BITMAP_SLIDER_MOVED, CPhotoRegDlg::IDC_ZOOM_SLIDER, pos);
  }
  // A directory is listed in no particular order, hence the sort. A folder that does not exist
  // counts as empty.
  std::vector<std::string> Saved() {
    std::vector<std::string> names;
    if (fs::exists(photos))
      for (auto& e : fs::directory_iterator(photos)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The mask drops the file type bits. A path that cannot be read gives 0, which matches none of
  // the expected modes.
  static unsigned Mode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
  }

  ULONG_PTR token = 0;
  std::string dir;
  fs::path photos;
  std::unique_ptr<CPhotoRegDlg> dialog;
};

TEST_F(PhotoDlgTest, AtStartThePictureIsFittedAndItsSizeAndDimensionsShown) {
  CString path = Picture("wide.bmp", 600, 400);
  ASSERT_TRUE(OpenOn(path));
  EXPECT_EQ(ResultOf(*dialog), -1);
  CViewMain* view = dialog->GetView();
  ASSERT_NE(view, nullptr);
  CRect wr;
  dialog->GetWindowRect(&wr);
  EXPECT_EQ(wr.Size(), CSize(698, 426));
  CRect vr = PlaceOf(*view);
  EXPECT_EQ(vr, CRect(12, 7, 12 + 448, 7 + 376));
  EXPECT_EQ(dialog->m_strDimension, u"600x400");
  CString size;
  // 54 bytes of BMP headers and 720000 of pixels are 720054 bytes, shown as 703.2KB.
  size.Format(u"%.1fKB", (54 + 1800.0 * 400) / 1024.0);  // rows of 1800 bytes
  EXPECT_EQ(dialog->m_strFileSize, size);
  EXPECT_EQ(dialog->GetScrollPosition(), 15);
  EXPECT_EQ(view->GetCropSize(), CSize(96, 96));
  // Fitted: the width limits, so the picture shrinks to the view's width.
  EXPECT_EQ(view->GetImage()->GetWidth(), 448u);
  // 400 * 448 / 600 is 298.67, cut to 298. The 78 rows left of the view's 376 are halved, which
  // gives the offset of 39 below. Fitting resizes the image itself, so the zoom stays 1.0.
  EXPECT_EQ(view->GetImage()->GetHeight(), 298u);
  EXPECT_EQ(view->GetPictureOffset(), CPoint(0, 39));
  EXPECT_FLOAT_EQ(view->GetZoom(), 1.0f);
  // The frame in the middle of the view, on white, with its grey outline.
  COLORREF outline = PixelAt(*view, 176, 140 + 40);
  EXPECT_EQ(outline, RGB(0x7F, 0x7F, 0x7F));
  // Row 20 lies above the picture, which starts at row 39. The next point is on the picture but
  // left of the frame, which starts at 176.
  EXPECT_EQ(PixelAt(*view, 100, 20), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(*view, 100, 150), kLeft);
}

TEST_F(PhotoDlgTest, AMissingPictureCancelsWithItsPath) {
  CString path = CString(tav::ToWindowsPath(fs::path(dir) / "gone.jpg").c_str());
  // Creation succeeds even so; the dialog has already ended itself with IDCANCEL.
  ASSERT_TRUE(OpenOn(path));
  EXPECT_EQ(ResultOf(*dialog), IDCANCEL);
  ASSERT_EQ(boxes.size(), 1u);
  CString want;
  want.Format(Str(404), static_cast<LPCTSTR>(path));
  EXPECT_EQ(boxes[0], want);
}

TEST_F(PhotoDlgTest, ZoomingBackToAStepRestoresItsOffsetUntilThePictureIsDragged) {
  ASSERT_TRUE(OpenOn(Picture("wide.bmp", 600, 400)));
  CViewMain* view = dialog->GetView();
  const CPoint start = view->GetPictureOffset();
  Slide(17);  // 1.6, scaled about the picture's centre
  EXPECT_NEAR(view->GetZoom(), 1.6f, 1e-5);
  const CPoint zoomed = view->GetPictureOffset();
  EXPECT_EQ(zoomed, CPoint(static_cast<int>(std::lround(224 - 448 * 1.6 / 2)),
                           static_cast<int>(std::lround(39 + 149 - 298 * 1.6 / 2))));
  // Going back must give exactly the starting offset. It is looked up by step, not worked out
  // again, so rounding cannot make the picture creep as the slider moves to and fro.
  Slide(15);
  EXPECT_EQ(view->GetPictureOffset(), start);
  Slide(17);
  EXPECT_EQ(view->GetPictureOffset(), zoomed);
  Slide(17);  // the same position: nothing
  EXPECT_EQ(view->GetZoomStep(), 3);
  // A drag moves the picture and forgets the remembered offsets.
  CPoint a(200, 200), b(230, 180);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
  EXPECT_EQ(view->GetPictureOffset(), zoomed + CSize(30, -20));
  Slide(15);
  EXPECT_NE(view->GetPictureOffset(), start);  // scaled from where it was dragged
}

TEST_F(PhotoDlgTest, TurningSwapsThePictureAndRestoreBringsTheFileBack) {
  ASSERT_TRUE(OpenOn(Picture("wide.bmp", 600, 400)));
  CViewMain* view = dialog->GetView();
  // The fitted image, 448 x 298, is turned as it is and not fitted again, so it is now taller than
  // the 376 rows of the view.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CPhotoRegDlg::IDC_ROTATE_LEFT, BN_CLICKED), 0);
  EXPECT_EQ(view->GetImage()->GetWidth(), 298u);
  EXPECT_EQ(view->GetImage()->GetHeight(), 448u);
  // Anticlockwise: the right half is on top now.
  EXPECT_EQ(tavtest::PixelOf(*view->GetImage(), 150, 10) & 0xFFFFFF, 0x1E1EDCu);
  EXPECT_EQ(tavtest::PixelOf(*view->GetImage(), 150, 440) & 0xFFFFFF, 0xDC1E1Eu);
  // The first turn undoes the one to the left, the second goes a quarter clockwise from upright
  // and brings the left half to the top.
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CPhotoRegDlg::IDC_ROTATE_RIGHT, BN_CLICKED), 0);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CPhotoRegDlg::IDC_ROTATE_RIGHT, BN_CLICKED), 0);
  EXPECT_EQ(tavtest::PixelOf(*view->GetImage(), 150, 10) & 0xFFFFFF, 0xDC1E1Eu);
  // Moves the zoom off 1.0 so that the restore has something to reset. It loads the file at full
  // size, without fitting, which is why IDC_FIT still has work to do afterwards.
  Slide(20);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CPhotoRegDlg::IDC_RESTORE, BN_CLICKED), 0);
  EXPECT_EQ(view->GetImage()->GetWidth(), 600u);
  EXPECT_EQ(view->GetImage()->GetHeight(), 400u);
  EXPECT_FLOAT_EQ(view->GetZoom(), 1.0f);
  EXPECT_EQ(dialog->GetScrollPosition(), 15);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CPhotoRegDlg::IDC_FIT, BN_CLICKED), 0);
  EXPECT_EQ(view->GetImage()->GetWidth(), 448u);
}

TEST_F(PhotoDlgTest, OkSavesTheCutUnderTheFrameForTheOwnerOnlyAndCountsWithinAMinute) {
  ASSERT_TRUE(OpenOn(Picture("wide.bmp", 600, 400)));
  Ok();
  ASSERT_EQ(ResultOf(*dialog), IDOK);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Saved(), (std::vector<std::string>{"PB41830-1.bmp"}));
  fs::path saved = tav::FromWindowsPath(std::u16string(dialog->m_strPhotoPath));
  EXPECT_EQ(saved, photos / "PB41830-1.bmp");
  EXPECT_EQ(Mode(photos), 0700u);
  EXPECT_EQ(Mode(saved), 0600u);
  {
    // The block ends the loaded image's life before the dialog is opened again.
    CGdiImage cut(dialog->m_strPhotoPath);
    ASSERT_EQ(cut.GetWidth(), 96u);
    ASSERT_EQ(cut.GetHeight(), 96u);
    // The frame stands on the middle of the picture: red left, blue right.
    EXPECT_EQ(tavtest::PixelOf(cut, 10, 48) & 0xFFFFFF, 0xDC1E1Eu);
    // The frame covers view columns 176 to 272 and the colours meet at 224, so the cut changes
    // colour at its column 48.
    EXPECT_EQ(tavtest::PixelOf(cut, 85, 48) & 0xFFFFFF, 0x1E1EDCu);
  }
  // A second save in the same minute takes the next counter.
  Close();
  ASSERT_TRUE(OpenOn(Picture("wide.bmp", 600, 400)));
  Ok();
  EXPECT_EQ(ResultOf(*dialog), IDOK);
  EXPECT_EQ(Saved(), (std::vector<std::string>{"PB41830-1.bmp", "PB41830-2.bmp"}));
}

TEST_F(PhotoDlgTest, JpegSourcesSaveJpegAndOtherTypesAreRefused) {
  struct Case {
    const char* name;
    bool jpeg;
    int result;
    const char* saved;
  } cases[] = {{"me.jpg", true, IDOK, "PB41830-1.jpg"},
               {"me.jpeg", true, IDOK, "PB41830-1.jpeg"},
               {"me.png", false, -1, nullptr},
               {"me.gif", false, -1, nullptr}};
  for (const Case& c : cases) {
    // An empty folder for each case keeps the counter at 1.
    fs::remove_all(photos);
    boxes.clear();
    ASSERT_TRUE(OpenOn(Picture(c.name, 600, 400, c.jpeg))) << c.name;
    Ok();
    EXPECT_EQ(ResultOf(*dialog), c.result) << c.name;
    if (c.saved) {
      EXPECT_EQ(Saved(), (std::vector<std::string>{c.saved})) << c.name;
      std::ifstream f(tav::FromWindowsPath(std::u16string(dialog->m_strPhotoPath)), std::ios::binary);
      unsigned char head[3] = {};
      f.read(reinterpret_cast<char*>(head), 3);
      EXPECT_EQ(head[0], 0xFF) << c.name;  // a JPEG stream
      EXPECT_EQ(head[1], 0xD8) << c.name;
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_TRUE(Saved().empty()) << c.name;
      ASSERT_EQ(boxes.size(), 1u) << c.name;
      EXPECT_EQ(boxes[0], Str(6130));
      // The path still names the source, because nothing was saved. Six characters are the whole
      // name "me.png" or "me.gif".
      EXPECT_EQ(dialog->m_strPhotoPath.Right(6), CString(c.name));
    }
    Close();
  }
}

TEST_F(PhotoDlgTest, AFrameBesideThePictureSavesNothingAndAPartlyCoveredOneSavesThePart) {
  ASSERT_TRUE(OpenOn(Picture("wide.bmp", 600, 400)));
  CViewMain* view = dialog->GetView();
  // Drag the picture far to the right: the frame is on white only.
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  // No move message is sent: releasing the button applies the distance as well. The offset becomes
  // 390, beyond the frame's right edge at 272.
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, 10));
  Ok();
  EXPECT_EQ(ResultOf(*dialog), -1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Str(411));
  EXPECT_TRUE(Saved().empty());
  // Back so that the picture's left edge runs through the frame (at 176 + 40).
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 10));
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(226, 10));
  ASSERT_EQ(view->GetPictureOffset().x, 216);
  Ok();
  ASSERT_EQ(ResultOf(*dialog), IDOK);
  // The picture now starts at 216 and the frame ends at 272, which leaves 56 columns. The rows are
  // not cut, as 140 to 236 lie within the picture's 39 to 337.
  CGdiImage cut(dialog->m_strPhotoPath);
  EXPECT_EQ(cut.GetWidth(), 56u);  // only the 56 columns on the picture
  EXPECT_EQ(cut.GetHeight(), 96u);
}

TEST_F(PhotoDlgTest, ACutLargerThanTheFrameShrinksAndASmallPictureIsNotEnlarged) {
  ASSERT_TRUE(OpenOn(Picture("wide.bmp", 600, 400)));
  Slide(10);  // 0.5: the frame covers 192 picture pixels
  EXPECT_EQ(dialog->GetView()->GetImageRectUnderFrame().Width(), 192);
  Ok();
  ASSERT_EQ(ResultOf(*dialog), IDOK);
  {
    CGdiImage cut(dialog->m_strPhotoPath);
    EXPECT_EQ(cut.GetWidth(), 96u);
    EXPECT_EQ(cut.GetHeight(), 96u);
  }
  Close();
  fs::remove_all(photos);
  // Zoomed in beyond the picture's pixels the cut keeps its own size.
  ASSERT_TRUE(OpenOn(Picture("wide.bmp", 600, 400)));
  Slide(25);  // 4.0: the frame covers about 24 picture pixels
  const CSize under = dialog->GetView()->GetImageRectUnderFrame().Size();
  // 96 / 4.0 is 24, but the edges need not fall on whole pixels, so one pixel either way is
  // accepted. The saved file is then compared with the size actually found.
  EXPECT_NEAR(under.cx, 24, 1);
  Ok();
  ASSERT_EQ(ResultOf(*dialog), IDOK);
  CGdiImage cut(dialog->m_strPhotoPath);
  EXPECT_EQ(cut.GetWidth(), static_cast<UINT>(under.cx));
  EXPECT_EQ(cut.GetHeight(), static_cast<UINT>(under.cy));
}

TEST_F(PhotoDlgTest, TheSizeComboSetsTheFrame) {
  ASSERT_TRUE(OpenOn(Picture("wide.bmp", 600, 400)));
  CComboBox* combo = static_cast<CComboBox*>(dialog->GetDlgItem(CPhotoRegDlg::IDC_SIZE_COMBO));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->GetCount(), 4);
  EXPECT_EQ(combo->GetCurSel(), 0);
  // SetCurSel sends no notification, so the CBN_SELCHANGE has to be sent by hand for the dialog to
  // notice.
  combo->SetCurSel(3);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CPhotoRegDlg::IDC_SIZE_COMBO, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
  // The frame is centred from row 28 to 348 and so covers all of the picture's rows, 39 to 337.
  EXPECT_EQ(dialog->GetView()->GetCropSize(), CSize(240, 320));
  // 240 x 320 in the 448 x 376 view: taller than the fitted picture.
  EXPECT_EQ(dialog->GetView()->GetImageRectUnderFrame().Size(), CSize(240, 298));
}

}  // namespace

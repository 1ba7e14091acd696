// What the SMS and phone-book windows share: the progress box's reports and
// close, the panes' framed face and the folder names read back from the
// tree's "name (NN) " texts.
#include <gtest/gtest.h>

#include "GlobalFunction.h"
#include "ImportCSVFileLoadingDlg.h"
#include "WindowParts.h"
#include "support/DialogFixture.h"

namespace {

using windowparts::kFrameColour;

class WindowParts : public dlgtest::DialogTest {};

TEST_F(WindowParts, ProgressReportsStartAStepAndSwitchTheMethodThenTheBoxCloses) {
  auto* box = new CImportCSVFileLoadingDlg(&owner, 1);
  ASSERT_TRUE(box->Create(CImportCSVFileLoadingDlg::IDD, &owner));
  box->SetMethodType(0);
  // The second argument is the range only when the step is 0, which starts a run. The 0 passed
  // with step 7 and with step 9, and the 5 passed with -1, must all leave the range at 40.
  windowparts::ApplyProgressStatus(box, 0, 40);
  EXPECT_EQ(box->GetProgressRange(), 40);
  CString want;
  want.Format(CGlobalFunction::GetStringFromResource(436), 0, 40);
  EXPECT_EQ(box->GetCounterText(), want) << "a new run starts at step 0";
  windowparts::ApplyProgressStatus(box, 7, 0);
  want.Format(CGlobalFunction::GetStringFromResource(436), 7, 40);
  EXPECT_EQ(box->GetCounterText(), want);
  // -1 switches the method: the next step is counted in its words.
  windowparts::ApplyProgressStatus(box, (WPARAM)-1, 5);
  windowparts::ApplyProgressStatus(box, 9, 0);
  // This text takes the step alone, while 436 takes step and range, so the number of arguments
  // changes with the method.
  want.Format(CGlobalFunction::GetStringFromResource(435), 9);
  EXPECT_EQ(box->GetCounterText(), want);
  EXPECT_EQ(box->GetProgressRange(), 40) << "a step keeps the range";

  // The handle is noted first because the box can't be asked for it once it is closed.
  // CloseProgressBox takes its pointer by reference and nulls it, hence the separate variable.
  const HWND shown = box->GetSafeHwnd();
  CImportCSVFileLoadingDlg* held = box;
  windowparts::CloseProgressBox(held);
  EXPECT_EQ(held, nullptr);
  EXPECT_FALSE(::IsWindow(shown));
  // Nothing open: both are no-ops.
  windowparts::CloseProgressBox(held);
  windowparts::ApplyProgressStatus(nullptr, 0, 10);
}

TEST_F(WindowParts, PanesAreFramedOnWhiteOrOverWhatIsThere) {
  for (bool fill : {true, false}) {
    SCOPED_TRACE(fill ? "filled" : "frame only");
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    // A new memory DC holds only a 1 by 1 monochrome bitmap, so it needs one with the size and
    // colour depth to be checked.
    ASSERT_TRUE(bmp.CreateBitmap(20, 10, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bmp);
    const CRect rc(0, 0, 20, 10);
    dc.FillSolidRect(&rc, RGB(10, 20, 30));
    windowparts::PaintFrame(dc, rc, fill);
    // The right and bottom edges of a CRect lie outside it, so for 20 by 10 the last frame pixels
    // are at 19 and 9.
    for (CPoint p : {CPoint(0, 0), CPoint(19, 0), CPoint(19, 9), CPoint(0, 9), CPoint(10, 0), CPoint(0, 5)})
      EXPECT_EQ(dc.GetPixel(p), kFrameColour) << p.x << "," << p.y;
    EXPECT_EQ(dc.GetPixel(10, 5), fill ? RGB(255, 255, 255) : RGB(10, 20, 30));
    // The bitmap is destroyed before the DC, and GDI can't delete one that is still selected.
    dc.SelectObject(old);
  }
}

// Only the last bracket is cut: "A (b) (4) " keeps its "(b)". A text without a count comes back
// whole, and "(3) " gives an empty name.
TEST(FolderNames, TheNameIsWhatStandsBeforeTheLastCount) {
  struct {
    const char16_t* shown;
    const char16_t* name;
  } cases[] = {
      {u"Work (12) ", u"Work"},       {u"Work", u"Work"},         {u"(3) ", u""},
      {u"A (b) (4) ", u"A (b)"},      {u"Αρχεία (0) ", u"Αρχεία"},
  };
  for (const auto& c : cases) EXPECT_EQ(windowparts::FolderNameOf(c.shown), CString(c.name));
}

}  // namespace

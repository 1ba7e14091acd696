// The facade in MBN mode (the Windows 7 path): the target window reaches
// both layers.
#include <gtest/gtest.h>
#include <tav/kernel.h>

#include "RoutelayAdapter.h"

namespace {

TEST(FacadeMbnMode, TheTargetWindowReachesBothLayers) {
  TavSetWindowsVersion(6, 1);  // before the mode is first asked for
  RoutelayAdapter facade;
  ASSERT_EQ(facade.EnableMBNMode(), 1);
  CWnd target;
  ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), _T("main"), WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
  facade.SetTargetWnd(&target);
  EXPECT_EQ(facade.GetTargetWndPtr(), &target);
  EXPECT_EQ(MBNConnectionAdapter::GetTargetWndForMBN(), &target);
  EXPECT_EQ(ATConnectionAdapter::GetTargetWndForAT(), &target);
}

}  // namespace

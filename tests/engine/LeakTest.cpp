/*
 * Opens and closes a dialog many times and compares the process's handles, GDI objects and other
 * counted resources before and after.
 */
#include "tests/engine/EngineDialog.h"
#include "tests/support/Stock.h"

namespace {

TEST(EngineLeaks, FiveHundredDialogsLeaveNothingBehind) {
  EngineDialog dialog(R"(<TitleBar text='窗口'/><Edit id='1' rect='9,50,99,30' hint='名称'/>
    <Check id='2' rect='9,90,99,30' text='选项' fontSize='15'/>)");
  const auto openAndClose = [&](int times) {
    while (times-- > 0) {
      dialog.Open();
      QueryAs<IplexaDropDown>(dialog.Add<IplexaCombo>(dialog.m_content.root, CLSID_plexaCombo,
                                                      nullptr, {9, 130, 99, 155}, 3));
      GetPlexaSkin()->AttachResource(dialog,
                                     CreatePlexaObject<IplexaResource>(CLSID_plexaResource));
      UpdateWindow(dialog);
      dialog.DestroyWindow();
    }
  };
  // Three rounds first, so that what is created once and then kept is already in the stock taken
  // next.
  openAndClose(3);
  const auto before = TakeWindowStock();
  openAndClose(500);
  EXPECT_EQ(TakeWindowStock(), before);

  // One handle and one brush are held on purpose: had the counts stayed the same, the equality
  // above would prove nothing.
  const UniqueHandle event = CreateAutoResetEvent();
  const UniqueGdi<HBRUSH> brush(CreateSolidBrush(kRed));
  EXPECT_EQ(CountKernelHandles(), before.at("handles") + 1) << "the counts can see a leak";
  EXPECT_EQ(CountGdiObjects(), before.at("GDI objects") + 1);
}

}  // namespace

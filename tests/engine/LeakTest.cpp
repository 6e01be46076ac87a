#include "tests/engine/EngineDialog.h"
#include "tests/support/Stock.h"

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  return ++*reinterpret_cast<int*>(count);
}

std::map<std::string, int> TakeStock() {
  int windows = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
  return {{"handles", CountKernelHandles()},
          {"GDI objects", CountGdiObjects()},
          {"windows", windows},
          {"engine objects", GetEngineExport<int()>("GetLiveObjectCount")()}};
}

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
  openAndClose(3);
  const auto before = TakeStock();
  openAndClose(500);
  EXPECT_EQ(TakeStock(), before);

  const UniqueHandle event = CreateAutoResetEvent();
  const UniqueGdi<HBRUSH> brush(CreateSolidBrush(kRed));
  EXPECT_EQ(CountKernelHandles(), before.at("handles") + 1) << "the counts can see a leak";
  EXPECT_EQ(CountGdiObjects(), before.at("GDI objects") + 1);
}

}  // namespace

// SormelUI.dll: stands where the antivirus engine's page would. It says that there is no engine,
// and scans nothing.
#include "platform/window/Boundary.h"
#include "platform/window/ComPtr.h"
#include "platform/window/Handles.h"
#include "sdk/ConfigPage.h"
#include "sdk/plexa/Engine.h"
#include "standins/common/Standin.h"

using namespace plexasUI;

namespace {

constexpr int kPageId = 4;

CComPtr<IplexaPage> LoadLayout(IplexaContainer* container) {
  CComPtr<IClassFactory> factory;
  CComPtr<IplexaLayout> layout;
  CComPtr<IplexaPage> page;
  if (auto* getFactory =
          GetExport<DllGetClassObjectFn>(GetModuleHandleW(kEngineModule), "DllGetClassObject")) {
    getFactory(CLSID_plexaLayout, IID_IClassFactory, factory.PutVoid());
  }
  if (factory) factory->CreateInstance(nullptr, __uuidof(IplexaLayout), layout.PutVoid());
  if (layout && container) {
    const CString file =
        GetInstalledPath(L"Config\\newui\\themes\\default\\Marvolt\\VirusPage.xml");
    layout->LoadElementFromXml(CComBSTR(file), container, page.Put());
  }
  return page;
}

class NoEnginePage final : public IConfigPage2 {
 public:
  explicit NoEnginePage(CComPtr<IplexaPage> root) : m_pRoot(std::move(root)) {
    m_pRoot->GetHostWindow(&m_hHost);
  }
  ~NoEnginePage() override { KillTimer(m_hHost, GetTimerId()); }

  int GetPageId() override { return kPageId; }

  void Show(BOOL show) override {
    m_pRoot->ModifyStyle(show ? kStyleVisible : 0, show ? 0 : kStyleVisible);
  }

  // A process that was started for this very task has nothing left to do. It is still creating its
  // window, so it ends once its message loop runs.
  int OnScanTask(int action, int taskId, int, int) override {
    const bool startedForIt =
        CString(GetCommandLineW()).Find(FormatText(L" /taskid=%d", taskId)) >= 0;
    if (action == kStartScan && startedForIt) SetTimer(m_hHost, GetTimerId(), 0, OnNothingToDo);
    return 0;
  }

 private:
  UINT_PTR GetTimerId() const { return reinterpret_cast<UINT_PTR>(this); }

  static void CALLBACK OnNothingToDo(HWND host, UINT, UINT_PTR id, DWORD) {
    KillTimer(host, id);
    CatchAll([&] { reinterpret_cast<NoEnginePage*>(id)->m_quitApp(0); });
  }

  const CComPtr<IplexaPage> m_pRoot;
  HWND m_hHost = nullptr;
};

}  // namespace

STANDIN_EXPORT IConfigPage* CreatePlexaUIPage(IplexaRoot*, IplexaContainer* container, int,
                                              ILocalDataMgr*) {
  return CatchAll<IConfigPage*>(nullptr, [&] {
    const auto root = LoadLayout(container);
    return root ? new NoEnginePage(root) : nullptr;
  });
}

// A view on the installed layout and engine, in a window of the test's own.
#pragma once

#include <mutex>
#include <set>

#include "logs/RealLogCtrl.h"
#include "standins/logdb/DataLogic.h"
#include "tests/support/QuietMainWindow.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/Test.h"
#include "ui/MainWindow.h"

using Texts = std::vector<CString>;

// The real log database, with its requests noted, and as slow or as broken as a test wants it.
class TestDatabase final : TARN::ITarnDataLogic5, TARN::ITarnDataCallBack {
 public:
  // The requests since the last call, each as "function key=value..." without the constant keys.
  Texts TakeRequests();

  LogDatabase database{*this};

  // Set these while no query runs. They are called on the querying thread; false fails the query.
  std::function<bool(const std::string& function)> beforeQuery;
  std::function<bool()> beforeRow;
  bool answersCounts = true;

 private:
  void Advise(TARN::ITarnDataCallBack* callback) override;
  void Unadvise(TARN::ITarnDataCallBack* callback) override;
  int GetVersion() override { return m_real.GetVersion(); }
  bool PushData(TARN::ITarnData* record) override { return m_real.PushData(record); }
  bool QueryData(TARN::ITarnData* request) override;
  TARN::ITarnData* CreateData() override { return m_real.CreateData(); }
  bool OnTarnData(int notifyId, const TARN::RowBlock* row, int reserved) override;

  DataLogic m_real;
  TARN::ITarnDataCallBack* m_pCallback = nullptr;
  std::atomic<bool> m_bBroken = false;
  std::mutex m_lock;
  Texts m_requests;
};

class ViewFixture : public testing::Test, protected QuietMainWindow {
 protected:
  static constexpr DWORD kEveryRole = 0x1F;

  // Starts with no records, and a user who may do everything.
  ViewFixture();
  ~ViewFixture() override;

  void SignIn(DWORD role);
  void Open(LogViewKind kind);

  // Picks the item in whichever combo box on show has it.
  void Choose(const CString& item);
  void Search(const CString& text);
  // The element, or that of a row of the list.
  CComPtr<IplexaElement> Find(int id, int row = -1) const;
  void Click(int id, int row = -1);

  CCommonList& GetList() const { return *view->GetCurrentSource()->GetList(); }
  Texts GetColumn(size_t column) const;
  [[nodiscard]] bool WaitForRows(int count) const;

  // Adds make(1) to make(count), the last being the newest.
  static void Add(const char* kind, int count, const std::function<TarnData::Values(int)>& make);
  // The operation records of that action, each as "result detail", oldest first.
  static Texts GetRecords(const CString& action);

  HWND GetHwnd() const override { return m_hWindow; }
  void AddChildWnd(HWND window) override { children.insert(window); }
  void RemoveChildWnd(HWND window) override { children.erase(window); }
  bool IsLockOverlayVisible() const override { return locked; }

  std::set<HWND> children;
  bool locked = false;
  const std::shared_ptr<TestDatabase> db = std::make_shared<TestDatabase>();
  std::optional<ScriptedMessageBoxes> boxes;
  std::unique_ptr<CRealLogCtrl> view;

 private:
  HWND m_hWindow = nullptr;
  PlexaWindowContent m_content;
  CComPtr<IplexaContainer> m_spHost;
};

/*
 * Hosts a real log view in a bare window and puts TestDatabase between it and the log engine. A
 * fetch passes through Advise and QueryData to the engine, and its rows return through OnTarnData
 * to the view's callback, so a test can note, delay or fail either way. Open builds the view on
 * the page that the constructor loaded; Choose, Search and Click then work it through its
 * elements. Requests are noted on the querying thread and taken on the test's, hence the lock.
 */
#include "tests/logs/ViewFixture.h"

#include "host/SignInState.h"
#include "tests/support/Input.h"
#include "tests/support/Toolkit.h"
#include "ui/controls/PageXmlRegistry.h"

namespace {

constexpr int kIdViewHost = 10019;
constexpr int kIdSearchButton = 10022;
constexpr int kIdSearchEdit = 10023;

struct TestUser final : ILogonUser {
  DWORD GetUserId() override { return 1; }
  const wchar_t* GetUserName() override { return L"tester"; }
  DWORD GetRole() override { return role; }

  std::atomic<DWORD> role = 0;
} g_user;

// Walks depth first, so matches come in the order of the tree. It does not look inside a match for
// further ones.
template <class Interface>
std::vector<CComPtr<Interface>> FindAll(IplexaElement* element) {
  if (const auto found = QueryAs<Interface>(element)) return {found};
  std::vector<CComPtr<Interface>> all;
  for (int index = 0; const auto child = GetChildElement(element, index); ++index) {
    std::ranges::move(FindAll<Interface>(child), std::back_inserter(all));
  }
  return all;
}

}  // namespace

Texts TestDatabase::TakeRequests() {
  const std::scoped_lock lock(m_lock);
  return std::exchange(m_requests, {});
}

void TestDatabase::Advise(TARN::ITarnDataCallBack* callback) {
  // There is one callback slot, so a second Advise before Unadvise fails the test. The engine is
  // given this object instead of the callback, which is how rows get to pass through OnTarnData.
  EXPECT_EQ(std::exchange(m_pCallback, callback), nullptr) << "two fetches at once";
  m_real.Advise(this);
}

void TestDatabase::Unadvise(TARN::ITarnDataCallBack*) {
  // The engine lets go first, since OnTarnData uses m_pCallback without checking it.
  m_real.Unadvise(this);
  m_pCallback = nullptr;
}

bool TestDatabase::QueryData(TARN::ITarnData* request) {
  const auto& values = *static_cast<TarnData*>(request);
  const std::string function = values.Get<std::string>("function");
  std::string line = function;
  // Absent keys are skipped, which gives lines such as "QueryAppCtrlLogCount type=2
  // time_limit=86400".
  for (const char* key : {"type", "catalog", "time_limit", "search_text", "page_no"}) {
    if (const int* number = values.Find<int>(key))
      line += ' ' + (key + ('=' + std::to_string(*number)));
    if (const auto* text = values.Find<std::string>(key)) line += ' ' + (key + ('=' + *text));
  }
  {
    const std::scoped_lock lock(m_lock);
    m_requests.push_back(FromUtf8(line));
  }
  // Comes after the request is noted, so a refused query still shows in TakeRequests.
  if (beforeQuery && !beforeQuery(function)) return false;
  // With answersCounts off, a count query reports success but never reaches the engine, so no
  // count arrives.
  if (function.ends_with("Count")) return !answersCounts || m_real.QueryData(request);
  // Fails the query if beforeRow refused its last row, whatever the engine answers, and clears the
  // flag for the next one.
  return m_real.QueryData(request) && !m_bBroken.exchange(false);
}

bool TestDatabase::OnTarnData(int notifyId, const TARN::RowBlock* row, int reserved) {
  m_bBroken = beforeRow && !beforeRow();
  return !m_bBroken && m_pCallback->OnTarnData(notifyId, row, reserved);
}

ViewFixture::ViewFixture() {
  StartToolkit();
  boxes.emplace();
  LogStore();
  Database(L"Logs.db", "DELETE FROM timelines; DELETE FROM records");
  SignIn(kEveryRole);

  const CString layout = WorkPath(L"Host.xml");
  WriteTestFile(layout, R"(<Layout><Window size="900,620"><Panel id="1" rect="0,112,900,480"/>
                           </Window></Layout>)");
  // A popup without border or caption has a client area as large as itself, which matches the 900
  // by 620 of the layout.
  m_hWindow = CreateWindowExW(0, L"#32770", L"", WS_POPUP | WS_VISIBLE, 0, 0, 900, 620, nullptr,
                              nullptr, nullptr, nullptr);
  EXPECT_TRUE(m_content.Load(layout, m_hWindow));
  m_content.Show(kShowOnly);
  m_spHost = GetElementById<IplexaContainer>(
      LoadElementFromXml(PageXmlRegistry::Instance()->alarmPageXml,
                         GetElementById<IplexaContainer>(m_content.root, 1)),
      kIdViewHost);
}

ViewFixture::~ViewFixture() {
  // The view goes first, while its host and window still exist. Messages already posted are then
  // dispatched before the window is destroyed.
  view.reset();
  PumpPendingMessages();
  DestroyWindow(m_hWindow);
  ClearOtpUser();
}

void ViewFixture::SignIn(DWORD role) {
  g_user.role = role;
  SetLogonUser(&g_user);
}

void ViewFixture::Open(LogViewKind kind) {
  view.reset();
  // The pointer leads to the database member but shares ownership of the whole TestDatabase, so
  // db.use_count() tells whether a view or fetch still holds it.
  view = std::make_unique<CRealLogCtrl>(kind, std::shared_ptr<LogDatabase>(db, &db->database));
  view->Create(m_spHost);
  view->m_pMainWindow = this;
  view->Show(TRUE);
}

void ViewFixture::Choose(const CString& item) {
  for (const auto& combo : FindAll<IplexaCombo>(m_spHost)) {
    if (!IsElementShown(combo)) continue;
    CComPtr<IplexaContainer> root;
    QueryAs<IplexaDropDown>(combo)->GetRootElement(root.Put());
    for (const auto& text : FindAll<Iplexa>(root)) {
      if (GetElementText(text) != item) continue;
      // Clearing the state first makes the next call a change even for the item already chosen.
      text->ModifyState(0, kStateSelected, FALSE);
      text->ModifyState(kStateSelected, 0, TRUE);
      return;
    }
  }
  ADD_FAILURE() << "no combo box offers " << item;
}

void ViewFixture::Search(const CString& text) {
  SetElementText(Find(kIdSearchEdit), text);
  Click(kIdSearchButton);
}

CComPtr<IplexaElement> ViewFixture::Find(int id, int row) const {
  if (row < 0) return GetElementById(m_spHost, id);
  // Rows repeat the same ids, so the row is picked first and searched on its own.
  return GetElementById(GetChildElement<IplexaContainer>(FindAll<IplexaList>(m_spHost).at(0), row),
                        id);
}

void ViewFixture::Click(int id, int row) {
  const auto element = Find(id, row);
  // Ends this function only; the test itself runs on after the failure.
  ASSERT_TRUE(element) << "no element " << id;
  ClickAt(m_hWindow, ElementInfo{.rect = GetElementRect(element), .text = {}}.Center());
}

Texts ViewFixture::GetColumn(size_t column) const {
  std::vector<ListRow> rows;
  GetList().GetAllRows(rows);
  Texts cells;
  for (const ListRow& row : rows)
    cells.push_back(row.at(column));
  return cells;
}

bool ViewFixture::WaitForRows(int count) const {
  return WaitUntil([&] { return GetList().CountRows(FALSE) == count; });
}

void ViewFixture::Add(const char* kind, int count,
                      const std::function<TarnData::Values(int)>& make) {
  LogStore().Add(GetRecordKind(kind), count, [&](int index) {
    NewRecord record{TarnData(make(index + 1))};
    // Overwrites any count that make gave. Without one, the row format would refuse the alarm.
    if (GetRecordKind(kind).changeEvent) record.values.SetInt("alarmCnt", 1);
    return record;
  });
}

Texts ViewFixture::GetRecords(const CString& action) {
  Texts records;
  for (const ActionRecord& record : LogStore().ListActions()) {
    if (record.action == action) records.push_back(record.result + L" " + record.detail);
  }
  return records;
}

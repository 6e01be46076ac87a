// Run by ExportTest.sh: from the log database through the views' export to the two readers.
#include "logs/LogExport.h"
#include "logs/RealLogCtrl.h"
#include "logs/sources/TableSources.h"
#include "standins/logdb/LogStore.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/Test.h"
#include "tests/support/Workbooks.h"

namespace {

class ExportedLog : public testing::Test {
 protected:
  // Adds a device record for each of these ids, whose result is the name of the test.
  void Add(const std::vector<CString>& ids) {
    LogStore().Add(m_kind, static_cast<int>(ids.size()), [&](int index) {
      return NewRecord{TarnData({{"InstanceId", ToUtf8(ids[index])}, {"Result", m_result}})};
    });
    m_ids.insert(m_ids.begin(), ids.rbegin(), ids.rend());
  }

  void AddUpTo(size_t count) {
    std::vector<CString> ids;
    for (size_t id = m_ids.size(); id < count; ++id)
      ids.push_back(FormatText(L"USB\\%d", int(id)));
    Add(ids);
  }

  // The header, and a row for each record added.
  SheetCells GetTable() {
    SheetCells rows = {{L"序号", L"时间", L"设备/USB移动存储ID", L"结果"}};
    for (TarnData& record : LogStore().List({.kind = m_kind, .searchText = m_result})) {
      rows.push_back({FormatText(L"%d", int(rows.size())), GetStringValue(record, "OccurTime"),
                      m_ids.at(rows.size() - 1), FromUtf8(m_result)});
    }
    EXPECT_EQ(rows.size(), m_ids.size() + 1);
    return rows;
  }

  // The path that the user is told.
  CString Export() {
    ScriptedMessageBoxes boxes;
    const std::shared_ptr<LogDatabase> database = LogDatabase::Load();
    CRealLogCtrl view(LogViewKind::kLogs, database);
    const CLogDevice source(view);
    const LogQuery query = source.MakeQuery(FromUtf8(m_result));
    ExportToFolder(source, WorkPath(L""), MakeQueryWriter(source, *database, query));
    CString message = boxes.Take().at(0);
    EXPECT_EQ(message.Replace(L"导出成功，路径: ", L""), 1) << message;
    return message;
  }

  const RecordKind& m_kind = GetRecordKind("device-log");
  const std::string m_result = testing::UnitTest::GetInstance()->current_test_info()->name();
  std::vector<CString> m_ids;  // Newest first.
};

TEST_F(ExportedLog, Sizes) {
  for (const size_t count : {1, 65535}) {
    AddUpTo(count);
    ExpectWorkbook(Export(), {GetTable()});
  }

  AddUpTo(70000);
  const SheetCells table = GetTable();
  const auto secondSheet = table.begin() + 65536;
  ExpectWorkbook(Export(), {{table.begin(), secondSheet}, {secondSheet, table.end()}});
}

TEST_F(ExportedLog, Texts) {
  CString pairs;
  while (pairs.GetLength() < 40000)
    pairs += L"\U00020BB7\U0001F512";
  Add({L"\U00020BB7盘", CString(std::wstring(32767, L'长')), pairs});
  m_ids.front() = pairs.Left(32766);
  ExpectWorkbook(Export(), {GetTable()});
}

}  // namespace

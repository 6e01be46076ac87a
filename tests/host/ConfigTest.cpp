#include "host/JsonConf.h"
#include "host/text/IniReader.h"
#include "platform/window/Thread.h"
#include "tests/support/Test.h"

namespace {

constexpr wchar_t kUDisk[] = L"data[0]/detail/dsec_newudisk";

class JsonConfTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteTestFile(path, R"({"data": [{"detail": {"dsec_newudisk": {"level": 2, "name": "盘"},
                                                 "safe_control_list": {"on": 1}}}]})");
    ASSERT_TRUE(conf.Load(path));
  }

  CString In(const wchar_t* member) const { return CString(kUDisk) + L"/" + member; }

  const CString path = WorkPath(L"conf.json");
  JsonConf conf;
};

TEST_F(JsonConfTest, ReadsByPathAndSaysWhatItCouldNotStore) {
  int kind = -1;
  EXPECT_EQ(conf.GetText(In(L"level"), &kind), L"2");
  EXPECT_EQ(kind, JsonConf::kInteger);
  EXPECT_EQ(conf.GetText(In(L"name"), &kind), L"盘");
  for (const wchar_t* nowhere :
       {L"", L"data[1]/x", L"data[-1]/x", L"data/x", L"absent/x", L"data[]/x"}) {
    EXPECT_EQ(conf.GetInt(nowhere, 9), 9) << ToUtf8(nowhere);
    EXPECT_FALSE(conf.SetText(nowhere, L"x")) << ToUtf8(nowhere);
    EXPECT_FALSE(conf.SetInt(nowhere, 1)) << ToUtf8(nowhere);
  }
  EXPECT_TRUE(conf.SetInt(In(L"list[1]"), 5));
  EXPECT_EQ(conf.GetInt(In(L"list[1]"), 0), 5);
}

TEST_F(JsonConfTest, StampsASectionWhenItChangedAndNotAgain) {
  conf.SetInt(In(L"level"), 3);
  ASSERT_TRUE(conf.Save(path));
  JsonConf saved;
  ASSERT_TRUE(saved.Load(path));
  EXPECT_EQ(saved.GetText(In(L"conf_ver_s"), nullptr).GetLength(), 11);
  EXPECT_EQ(saved.GetText(L"data[0]/detail/safe_control_list/conf_ver_s", nullptr), L"");

  // A second stamp would differ from the first once the clock's second has changed.
  const auto first = ReadWholeFile(path);
  const time_t stamped = time(nullptr);
  ASSERT_TRUE(WaitUntil([&] { return time(nullptr) > stamped; }));
  ASSERT_TRUE(conf.Save(path));
  EXPECT_EQ(ReadWholeFile(path), first);
}

TEST_F(JsonConfTest, ARefusedOrFailedSaveLeavesTheFileWhole) {
  const auto before = ReadWholeFile(path);
  conf.SetInt(In(L"level"), 3);
  {
    const UniqueHandle reader =
        OpenFileHandle(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_FALSE(conf.Save(path));
  }
  conf.SetInt(L"UserPinValid", 31);
  const UniqueHandle saving = StartThread([&] { EXPECT_FALSE(conf.Save(path)); });
  EXPECT_TRUE(WaitUntil([&] {
    if (const HWND box = FindWindowW(nullptr, L"错误")) PostMessageW(box, WM_CLOSE, 0, 0);
    return WaitForSingleObject(saving.get(), 0) == WAIT_OBJECT_0;
  }));
  EXPECT_EQ(ReadWholeFile(path), before);
}

TEST(IniReader, KeepsTheFirstValueOfEachWholePair) {
  CIniReader reader;
  EXPECT_FALSE(reader.Parse(L" \r\n"));
  EXPECT_TRUE(reader.Parse(L" a = 1 \r\nb=x=y\nb=2\nnone\n=v\nk=\nlast=9"));
  const std::map<CString, CString> expected = {{L"a ", L" 1"}, {L"b", L"x=y"}, {L"last", L"9"}};
  EXPECT_EQ(reader.GetValues(), expected);
}

}  // namespace

/*
 * Checks the string class and its conversions at their limits: positions outside the text, a text
 * formatted from itself, replacements that contain the pattern, and characters that a code page
 * lacks.
 */
#include "platform/window/String.h"

#include "tests/support/Test.h"

TEST(CString, PositionsOutOfRangeAreClamped) {
  const CString text = L"白名单";
  EXPECT_EQ(text.Left(-1), L"");
  EXPECT_EQ(text.Left(9), text);
  EXPECT_EQ(text.Mid(1, 9), L"名单");
  EXPECT_EQ(text.Mid(9), L"");
  EXPECT_EQ(text.Right(9), text);
  // A null pointer makes an empty string.
  EXPECT_EQ(CString(nullptr) + text.Right(1), L"单");
}

TEST(CString, FormatsWideTextsOfAnyLengthAlsoFromItself) {
  CString text(std::wstring(100000, L'长'));
  // The text is both target and argument, so it must be read in full before it is overwritten.
  text.Format(L"%s|%s|%02d|%I64d", text, L"宽", 7, 1LL << 40);
  // Skips 99999 of the 100000 characters; 1LL << 40 is 1099511627776.
  EXPECT_EQ(text.Mid(99999), L"长|宽|07|1099511627776");
}

TEST(CString, ReplaceDoesNotLookAtWhatItPutIn) {
  CString text = L"a\\b\\";
  // Two matches, each doubled; scanning the inserted backslashes again would never end.
  EXPECT_EQ(text.Replace(L"\\", L"\\\\"), 2);
  EXPECT_EQ(text, L"a\\\\b\\\\");
  EXPECT_EQ(CString(L" \t\r\n").Trim(), L"");
}

TEST(CString, ConvertsAtTheBoundaries) {
  EXPECT_EQ(ToUtf8(L"中😀"), "中😀");
  EXPECT_EQ(FromUtf8("中😀"), L"中😀");
  // Holds only where the thread's code page is a Chinese one such as 936.
  EXPECT_EQ(ToMultiByte(L"中", CP_THREAD_ACP), "\xD6\xD0");
}

TEST(CString, ConvertsExactlyOrNotAtAll) {
  const struct {
    const wchar_t* text;
    UINT codePage;
    std::optional<CStringA> bytes;
  } cases[] = {
      {L"", CP_THREAD_ACP, ""},
      {L"密码 ?%'", CP_THREAD_ACP, "\xC3\xDC\xC2\xEB ?%'"},
      {L"สวัสดีครับ", CP_THREAD_ACP, std::nullopt},
      {L"密😀", CP_THREAD_ACP, std::nullopt},
      {L"\x0100", 1252, std::nullopt},  // Its best fit there is "A".
      {L"caf\xE9", 1252, "caf\xE9"},
      {L"中😀", CP_UTF8, "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {L"\xD800", CP_UTF8, std::nullopt},
  };
  for (const auto& [text, codePage, bytes] : cases) {
    EXPECT_EQ(ToMultiByteExactly(text, codePage), bytes) << ToUtf8(text);
  }
}

TEST(CString, IsSortedByItsTextNotByItsAddress) {
  std::vector<CString> texts = {L"c", L"a", L"b"};
  std::ranges::sort(texts);
  EXPECT_EQ(texts, (std::vector<CString>{L"a", L"b", L"c"}));
}

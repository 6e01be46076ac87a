#include "standins/engine/plexas/draw/Font.h"
#include "standins/engine/plexas/draw/Picture.h"
#include "tests/support/Test.h"

namespace {

using namespace plexa;

void FindImages(const CString& folder, std::vector<CString>& images) {
  WIN32_FIND_DATAW found{};
  const Unique<HANDLE, &FindClose> search(FindFirstFileW(CombinePath(folder, L"*"), &found));
  do {
    const CString path = CombinePath(folder, found.cFileName);
    if (path.View().ends_with(L".png")) images.push_back(path);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != L'.') {
      FindImages(path, images);
    }
  } while (FindNextFileW(search.get(), &found));
}

TEST(EngineDrawing, EveryInstalledImageDecodesAsTheSystemDecodesIt) {
  std::vector<CString> images;
  FindImages(Installed(nullptr), images);
  for (const CString& file : images) {
    const auto ours = DecodePng(ReadWholeFile(file).value());
    const auto expected = DecodeWithSystem(file);
    ASSERT_TRUE(ours && expected) << file;
    EXPECT_EQ(ours->width, expected->width) << file;
    EXPECT_TRUE(ours->colors == expected->colors) << file;
  }
  EXPECT_GT(images.size(), 30u);
}

TEST(EngineDrawing, ADamagedImageIsRefusedOrWhole) {
  const std::string whole =
      ReadWholeFile(Installed(L"Config\\newui\\themes\\default\\Common\\Images\\lock.png")).value();
  for (size_t at = 0; at < whole.size(); ++at) {
    EXPECT_FALSE(DecodePng(whole.substr(0, at))) << at;
    for (const char flipped : {'\x01', '\x06', '\xFF'}) {
      std::string damaged = whole;
      damaged[at] ^= flipped;
      if (const auto pixels = DecodePng(damaged)) {
        EXPECT_EQ(std::ssize(pixels->colors), pixels->width * pixels->height) << at;
      }
    }
  }
}

TEST(EngineDrawing, TextsAreShortenedAndBrokenWhereAReaderExpects) {
  const Font& font = Font::Get({});
  const int four = font.Measure(L"一二三四");
  EXPECT_EQ(font.Shorten(L"一二三四", four), L"一二三四");
  EXPECT_EQ(font.Shorten(L"一二三四五", four), L"一二三…");
  EXPECT_EQ(font.Shorten(L"一\n二", four), L"一 二");
  EXPECT_TRUE(font.Shorten(std::wstring(1'000'000, L'i'), four).ends_with(L"i…"));

  using Lines = std::vector<std::wstring_view>;
  const std::pair<const wchar_t*, Lines> cases[] = {
      {L"一二三四五", {L"一二三四", L"五"}},          {L"一二三四，五", {L"一二三", L"四，五"}},
      {L"一二三word", {L"一二三", L"word"}},          {L"一\r\n\r\n二", {L"一", L"", L"二"}},
      {L"一\n二\n三\n四", {L"一", L"二", L"三\n四"}},
  };
  for (const auto& [text, lines] : cases) {
    EXPECT_TRUE(font.Wrap(text, four, 3) == lines) << CString(text);
  }
  EXPECT_EQ(font.Wrap(L"一二", 0, 9).size(), 2u) << "even without room each line takes something";
}

}  // namespace

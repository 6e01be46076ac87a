// The full-disk scan of a disk with many small programs, as the page shows it while it runs.
#include <set>

#include "tests/journeys/ScanJourney.h"

namespace {

constexpr int kFolders = 40;
constexpr int kFilesInFolder = 1000;
// Where the page's percent stands while the scan stores what it found.
constexpr int kStorePercent = 81;

int ParsePercent(const CString& text) {
  return _wtoi(CString(text).Trim().TrimRight(L"%"));
}

int ParseSeconds(const CString& text) {
  int hours = 0, minutes = 0, seconds = 0;
  return swscanf(text, L"%d:%d:%d", &hours, &minutes, &seconds) == 3
             ? (hours * 60 + minutes) * 60 + seconds
             : -1;
}

class LargeScan : public ScanJourney {
 protected:
  LargeScan() {
    for (int folder = 0; folder < kFolders; ++folder) {
      for (int file = 0; file < kFilesInFolder; ++file) {
        WriteTestFile(FormatText(L"C:\\plant\\many\\%d\\%d.bat", folder, file),
                      "echo " + std::to_string(folder * kFilesInFolder + file));
      }
    }
  }

  static constexpr int kPrograms = kFolders * kFilesInFolder + 2;
};

// What the page showed while the scan ran: every percent, and every elapsed time.
struct Samples {
  std::vector<int> percents;
  std::vector<CString> times;
  POINT cancelButton = {};
};

// Until the scan ends, or `stop` says so after a sample. One look at the page for each sample.
Samples SampleWhileScanning(HWND main, const std::function<bool(const Samples&)>& stop) {
  using enum CProgramWhiteListPage::ElementId;
  Samples samples;
  EXPECT_TRUE(WaitUntil([&] {
    std::optional<int> percent;
    CString time;
    bool isScanning = false;
    for (const ElementInfo& element : GetElements(main)) {
      if (!element.exposed) continue;
      if (element.id == kPercent) percent = ParsePercent(element.text);
      if (element.id == kDuration) time = element.text;
      if (element.id == kCancelButton) {
        isScanning = true;
        samples.cancelButton = element.Center();
      }
    }
    if (!isScanning || !percent) return !isScanning;
    samples.percents.push_back(*percent);
    if (samples.times.empty() || samples.times.back() != time) samples.times.push_back(time);
    return stop(samples);
  }));
  return samples;
}

TEST_F(LargeScan, ThePageFollowsTheWholeScanAndACancelWhileItStoresKeepsTheList) {
  Marvolt marvolt;
  const HWND main = marvolt.SignIn();
  ClickElement(main, kScanButton);
  ASSERT_TRUE(WaitForElement(main, kCancelButton));
  const Samples scan = SampleWhileScanning(main, [](const Samples&) { return false; });
  ASSERT_TRUE(records.WaitFor(L"扫描", L"成功", L"扫描结束"));
  EXPECT_EQ(GetElement(main, kCount).text, FormatText(L"%d", kPrograms));
  EXPECT_EQ(CountLibrary(), kPrograms);

  // The percent went up through the store, and the elapsed time went on to the end: the last time
  // seen while the scan ran is within a second or two of how long the page says it took.
  EXPECT_TRUE(std::ranges::is_sorted(scan.percents));
  EXPECT_TRUE(std::ranges::any_of(
      scan.percents, [](int percent) { return percent >= kStorePercent && percent < 100; }));
  ASSERT_GE(scan.times.size(), 3u);
  EXPECT_LE(ParseSeconds(GetElement(main, kDuration).text), ParseSeconds(scan.times.back()) + 2);
  SaveScreenshot(main, L"white-list-many-scanned");

  // A rescan that would find one more, cancelled once it is storing.
  WriteTestFile(L"C:\\plant\\new.bat", "new");
  ClickElement(main, kScanButton);
  ASSERT_TRUE(WaitForElement(main, kCancelButton));
  const Samples rescan = SampleWhileScanning(main, [&](const Samples& samples) {
    if (samples.percents.back() < kStorePercent) return false;
    ClickAt(main, samples.cancelButton);
    return true;
  });
  ASSERT_GE(rescan.percents.back(), kStorePercent) << "the scan ended before it could be cancelled";
  ASSERT_TRUE(records.WaitFor(L"扫描", L"成功", L"取消扫描"));
  EXPECT_FALSE(GetElement(main, kCancelButton).exposed);
  EXPECT_EQ(GetElement(main, kCount).text, FormatText(L"%d", kPrograms));
  EXPECT_EQ(CountLibrary(), kPrograms);
  EXPECT_EQ(marvolt.Exit(), 1);
}

}  // namespace

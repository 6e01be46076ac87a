// The vulnerability defence's tabs in the real main window, from the click to the painted list.
#include <commctrl.h>

#include <ctime>

#include "bench/Bench.h"
#include "tests/support/Journey.h"
#include "tests/support/LeakLogBytes.h"
#include "tests/support/MainWindowFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIdSearchButton = 10022;

// Every other record repeats a connection. Returns the file's megabytes.
double WriteLog(int count) {
  // CREATE_ALWAYS empties a log left by an earlier call, so the size returned at the end covers
  // this call's records alone.
  const UniqueHandle file =
      OpenFileHandle(Installed(L"ipc\\galaxy.dat"), GENERIC_WRITE, 0, CREATE_ALWAYS);
  EXPECT_TRUE(WriteAll(file.get(), LogHeader()));
  // Four records share a second, and the last falls just before now: 10,000 records start 2,500
  // seconds ago, and index 9,999 adds 2,499.
  const auto start = static_cast<uint32_t>(_time64(nullptr) - count / 4);
  for (int index = 0; index < count; ++index) {
    // With 10,000 records, index 0 and index 5,000 both get peer 0. With 100,001 the peers run to
    // 49,999, whose third octet is 199, so the address stays valid.
    const int peer = index % (count / 2);
    const CString ip = FormatText(L"10.20.%d.%d", peer / 250, peer % 250);
    WriteAll(file.get(),
             Bytes({.time = start + index / 4,
                    .description = Utf16(L"文件共享服务远程代码执行漏洞"),
                    .detail = Connection(L"192.168.1.10", L"445", ip.GetString(), L"49152")}));
  }
  return GetFileSize(file.get(), nullptr) / double(1 << 20);
}

constexpr LONGLONG kGapMb = 4608;

// Zeros, which the file system keeps off the disk, and which the format reads as a gap.
void AppendGap(LONGLONG megabytes) {
  const UniqueHandle file =
      OpenFileHandle(Installed(L"ipc\\galaxy.dat"), GENERIC_WRITE, 0, OPEN_EXISTING);
  LARGE_INTEGER end{};
  EXPECT_TRUE(GetFileSizeEx(file.get(), &end));
  // The shift needs 64 bits: 4,608 MB is 4.5 GB, beyond what a DWORD holds. SetEndOfFile cuts or
  // extends at the file pointer, so the pointer has to be moved first.
  end.QuadPart += megabytes << 20;
  EXPECT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.get()));
}

class LeakLogBench : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    Open();
    // The subclass needs the window that Open makes. The starting memory is read after that too,
    // so the growth reported later leaves out the cost of opening the window.
    SetWindowSubclass(*m_main, Stopwatch, 0, reinterpret_cast<DWORD_PTR>(this));
    m_startMb = GetMemoryMb().current;
  }

  void Measure(const std::string& name, int page, const wchar_t* firstTab, const wchar_t* tab) {
    const auto show = [&] {
      ClickElement(*m_main, page);
      ChooseInCombo(*m_main, firstTab, tab);
      EXPECT_TRUE(WaitUntil([&] { return ShowsText(*m_main, L"192.168.1.10"); }));
    };
    WriteLog(10000);
    show();
    const double small = MeasureSearchMs();

    // Leaves the measured tab before the file is replaced; show then chooses it again, now with
    // the larger log.
    ChooseInCombo(*m_main, tab, firstTab);
    const double fileMb = WriteLog(100001);
    show();
    // Ten times the records should cost about ten times as long, so 12 leaves some room above
    // linear growth.
    ReportRatio((name + " of 100,001 records / of 10,000").c_str(), MeasureSearchMs(), small, 12);
    const double peakMb = GetMemoryMb().peak - m_startMb;
    ReportRatio((name + ", growth of the peak memory / the file").c_str(), peakMb, fileMb, 8, "MB");

    // The reader passes through a file larger than a 32-bit address space a piece at a time.
    ChooseInCombo(*m_main, tab, firstTab);
    AppendGap(kGapMb);
    show();
    // The peak includes the earlier run without the gap, so this ratio cannot fall below 1; 1.1
    // allows a tenth more.
    ReportRatio((name + ", peak memory with a gap of 4.5 GB after the records / without").c_str(),
                GetMemoryMb().peak - m_startMb, peakMb, 1.1, "MB");
    ChooseInCombo(*m_main, tab, firstTab);
  }

 private:
  double MeasureSearchMs() {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
      // Emptied before the click, so that a time left by an earlier search cannot end the wait.
      m_shown.reset();
      ClickElement(*m_main, kIdSearchButton);
      EXPECT_TRUE(WaitUntil([&] { return m_shown.has_value(); }));
      times.push_back(std::chrono::duration<double, std::milli>(*m_shown - m_clicked).count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
  }

  static LRESULT CALLBACK Stopwatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR data) {
    auto& bench = *reinterpret_cast<LeakLogBench*>(data);
    // Taken before the message is passed on, so that the handling of the click counts as well. A
    // later click overwrites it.
    if (message == WM_LBUTTONUP) bench.m_clicked = Clock::now();
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    if (message == UM_LEAK_LOG_CHANGED && wParam == 0) {
      // Paints at once instead of waiting for WM_PAINT, so the time taken next includes the
      // painting.
      UpdateWindow(window);
      bench.m_shown = Clock::now();
    }
    return result;
  }

  double m_startMb = 0;
  Clock::time_point m_clicked;
  std::optional<Clock::time_point> m_shown;
};

// The peak only ever grows, so the tab that needs less comes first.
TEST_F(LeakLogBench, BothTabs) {
  Measure("Vulnerability alarms", kAlarmTab, L"白名单报警", L"漏洞防御报警");
  Measure("Vulnerability log", kLogTab, L"白名单日志", L"漏洞防御日志");
}

}  // namespace

/*
 * Tests the combo box and the progress bar as controls in the fixture's window, and the view
 * factory by itself. The combo tests choose items and script the owner's answer through react. The
 * progress tests let the bar paint into a bitmap and read its pixels, count timer messages, and
 * replace GDI+ imports to follow its images; some swap the bar's layout file for a scope to give
 * it missing or unusual images.
 */
#include <set>

#include "tests/support/ScopedImport.h"
#include "tests/ui/ListFixture.h"
#include "ui/controls/PageXmlRegistry.h"
#include "ui/controls/PlexaContext.h"
#include "ui/controls/ProgressControl.h"

namespace {

// Plays the combo box's owner: OnSelect notes each choice and returns what react answers.
class Combo : public ListFixture, public ISelectCallback {
 protected:
  CComPtr<IplexaElement> MakeCombo(int itemCount) {
    std::vector<CString> items;
    for (int item = 0; item < itemCount; ++item)
      items.push_back(FormatText(L"usb设备%d", item));
    // The assignment destroys the combo of an earlier call before the new one is created, so the
    // new element is child 0 again.
    combo = std::make_unique<CSimpleCombox>();
    const RECT rect{80, 125, 230, 150};
    EXPECT_TRUE(combo->Create(GetRoot(), &rect, items));
    combo->SetSelectCallback(this, 42);
    return GetChildElement(GetRoot(), 0);
  }

  int OnSelect(const CString& text, UINT_PTR cookie, CSimpleCombox* sender) override {
    EXPECT_EQ(cookie, 42u);
    EXPECT_EQ(sender, combo.get());
    // The sender is checked before this call, since react may destroy the combo.
    const HRESULT answer = react();
    chosen.push_back(text);
    return answer;
  }

  std::unique_ptr<CSimpleCombox> combo;
  std::vector<CString> chosen;
};

TEST_F(Combo, ShowsAChoiceUnlessTheOwnerRefusesIt) {
  const auto element = MakeCombo(3);
  const HWND dropDown = GetElementWindow(GetItem(element, 0));
  // The match ignores case, and the text is then shown as it was asked for. The owner is not
  // called: this choice is missing from the list of chosen texts below.
  EXPECT_TRUE(combo->SelectText(L"USB设备2"));
  EXPECT_FALSE(combo->SelectText(L"other"));
  EXPECT_EQ(GetElementText(element), L"USB设备2");

  Choose(element, 1);
  react = [&] {
    EXPECT_FALSE(IsWindowVisible(dropDown)) << "it would cover a message box";
    return E_FAIL;
  };
  // A refused item does not become the current one, so choosing it again asks the owner again:
  // usb设备0 is in the list twice, while usb设备1 stays on show.
  Choose(element, 0);
  Choose(element, 0);
  EXPECT_EQ(GetElementText(element), L"usb设备1");

  // The owner may destroy the combo from within its callback, and the element must then be gone
  // from the root.
  react = [&] {
    combo.reset();
    return S_OK;
  };
  Choose(element, 2);
  EXPECT_EQ(chosen, (std::vector<CString>{L"usb设备1", L"usb设备0", L"usb设备0", L"usb设备2"}));
  EXPECT_EQ(GetChildCount(GetRoot()), 0);
}

TEST_F(Combo, TheDropDownFitsItsItemsUpToALimit) {
  // Three items take 79 pixels; twenty stop at 204, far less than they would need at that rate.
  for (const auto& [items, height] : {std::pair{3, 79}, {20, 204}}) {
    const auto element = MakeCombo(items);
    combo->SelectText(L"usb设备1");
    Click(element);
    RECT rect{};
    GetWindowRect(GetElementWindow(GetItem(element, 0)), &rect);
    EXPECT_EQ(rect.bottom - rect.top, height);
    Hover(GetItem(element, 2));
    SaveScreenshot(m_hWnd, FormatText(L"combo-%d", items));
    Click(GetItem(element, 2));
  }
  // A combo whose Create failed has to put up with the other calls.
  CSimpleCombox failed;
  EXPECT_FALSE(failed.Create(nullptr, &kListRect, {L"a"}));
  EXPECT_FALSE(failed.SelectText(L"a"));
  failed.Show(TRUE);
  failed.SetRect(&kListRect);
}

class Progress : public ListFixture {
 protected:
  // The bar is kMaximum pixels wide, so a position is also a number of pixels from its left edge.
  static constexpr RECT kBar{60, 60, 60 + CProgressControl::kMaximum, 65};
  static constexpr COLORREF kTrack = RGB(0xE3, 0xE7, 0xED);

  // What the bar paints at each x now, in a row of its own.
  static std::vector<COLORREF> Paint(CProgressControl* bar, int y = 62) {
    const UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    // The bar paints at its place in the window, so the bitmap reaches from the origin to the
    // bar's far corner.
    const UniqueGdi<HBITMAP> bitmap(CreateBitmap(kBar.right, kBar.bottom, 1, 32, nullptr));
    const HGDIOBJ before = SelectObject(dc.get(), bitmap.get());
    bar->OnPaint(dc.get(), 0);
    std::vector<COLORREF> colors;
    for (int x = kBar.left; x < kBar.right; ++x)
      colors.push_back(GetPixel(dc.get(), x, y));
    // The bitmap is destroyed before the DC, and GDI does not delete one that is still selected.
    SelectObject(dc.get(), before);
    return colors;
  }

  static void ExpectFilledTo(const std::vector<COLORREF>& colors, int position) {
    for (int x = 0; x < std::ssize(colors); ++x) {
      // Checks both sides: at position 20, pixels 0 to 19 must differ from the track's colour and
      // pixel 20 onward must have it.
      ASSERT_EQ(colors[x] == kTrack, x >= position) << x << " at position " << position;
    }
  }

  // Whether a timer of the dispatcher fires within ten steps of the animation.
  static bool IsAnyTimerRunning() {
    PumpPendingMessages();
    bool waited = false;
    UiTimer patience;
    patience.Start(400, [&] { waited = true; });
    int ticks = 0;
    for (MSG message; !waited && GetMessageW(&message, nullptr, 0, 0); DispatchMessageW(&message)) {
      ticks += message.message == WM_TIMER;
    }
    // The patience timer accounts for one WM_TIMER itself, so it takes a second to prove that
    // another timer runs.
    return ticks > 1;
  }
};

TEST_F(Progress, FillsToItsPositionWhileTheSheenMoves) {
  CProgressControl* bar = CProgressControl::Create(GetRoot(), &kBar);
  ASSERT_TRUE(bar);
  // Positions are clamped: -5 becomes 0 and 1000 becomes 778, the maximum. At 776 just the last
  // two pixels show the track.
  for (const auto& [value, position] : {std::pair{-5, 0}, {20, 20}, {1000, 778}, {776, 776}}) {
    bar->SetPos(value);
    const auto first = Paint(bar);
    ExpectFilledTo(first, position);
    if (position == 0) continue;
    // The sheen changes the colours of the filled part between two paintings, while the position
    // stays.
    ASSERT_TRUE(WaitUntil([&] { return Paint(bar) != first; }));
    ExpectFilledTo(Paint(bar), position);
  }
  bar->SetPos(500);
  SaveScreenshot(m_hWnd, L"progress");
}

// The images that this program has GDI+ make from files or streams, for as long as it holds them.
class LiveImages {
 public:
  LiveImages() { s_pLive = this; }
  // The imports are restored after this body, when the members are destroyed. Until then the
  // substitutes can still be called, so they test the pointer.
  ~LiveImages() { s_pLive = nullptr; }

  int loaded = 0;
  std::set<Gdiplus::GpImage*> live;

 private:
  using FileFunction = decltype(Gdiplus::DllExports::GdipCreateBitmapFromFile);
  using StreamFunction = decltype(Gdiplus::DllExports::GdipCreateBitmapFromStream);
  using DisposeFunction = decltype(Gdiplus::DllExports::GdipDisposeImage);
  using FromFile = ScopedImport<FileFunction>;
  using FromStream = ScopedImport<StreamFunction>;
  using Dispose = ScopedImport<DisposeFunction>;

  template <class Function>
  static Function* Original(const char* name) {
    // ScopedImport finds its slot by the address that the loader put there, which is the one that
    // gdiplus.dll exports.
    return GetExport<Function>(GetModuleHandleW(L"gdiplus.dll"), name);
  }

  static Gdiplus::GpStatus Note(Gdiplus::GpStatus status, Gdiplus::GpBitmap** image) {
    // After a failed load there is no image to follow.
    if (status == Gdiplus::Ok && s_pLive) {
      ++s_pLive->loaded;
      s_pLive->live.insert(*image);
    }
    return status;
  }
  static Gdiplus::GpStatus WINGDIPAPI LoadFile(const WCHAR* name, Gdiplus::GpBitmap** image) {
    return Note(FromFile::real(name, image), image);
  }
  static Gdiplus::GpStatus WINGDIPAPI LoadStream(IStream* stream, Gdiplus::GpBitmap** image) {
    return Note(FromStream::real(stream, image), image);
  }
  static Gdiplus::GpStatus WINGDIPAPI Free(Gdiplus::GpImage* image) {
    // Erased before the real call, since GDI+ can give a freed address to a new image.
    if (s_pLive) s_pLive->live.erase(image);
    return Dispose::real(image);
  }

  static inline LiveImages* s_pLive = nullptr;
  // ScopedImport keeps one real function for each function type. These three signatures differ, so
  // none overwrites another's.
  const FromFile m_file{Original<FileFunction>("GdipCreateBitmapFromFile"), &LoadFile};
  const FromStream m_stream{Original<StreamFunction>("GdipCreateBitmapFromStream"), &LoadStream};
  const Dispose m_dispose{Original<DisposeFunction>("GdipDisposeImage"), &Free};
};

TEST_F(Progress, TheAnimationAndTheImagesEndWithTheBar) {
  // Made before the bar, so that the images loaded in Create are counted.
  LiveImages images;
  const int objects = CountLiveEngineObjects();
  CProgressControl* bar = CProgressControl::Create(GetRoot(), &kBar);
  // Removing the children comes last because it destroys the bar. It follows the hiding, so SetPos
  // must start the animation again on a hidden bar too.
  const std::function<void()> endings[] = {[&] { bar->SetPos(0); }, [&] { bar->Show(FALSE); },
                                           [&] { GetRoot()->RemoveAllChildren(); }};
  for (const auto& end : endings) {
    bar->SetPos(10);
    bar->SetPos(20);
    EXPECT_TRUE(WaitUntil(IsAnyTimerRunning));
    end();
    EXPECT_FALSE(IsAnyTimerRunning());
  }
  EXPECT_EQ(CountLiveEngineObjects(), objects);
  // Three in all: starting the animation again loads nothing anew.
  EXPECT_EQ(images.loaded, 3);
  EXPECT_TRUE(images.live.empty());
}

TEST_F(Progress, AMissingImageSkipsOnlyItsOwnStep) {
  EXPECT_FALSE(CProgressControl::Create(nullptr, &kBar));
  const ScopedFile file(PageXmlRegistry::Instance()->progressCtrlXml,
                        R"(<Layout><Resources><Image id="IDI_PROGRESS_RAY" file="Images/none.png"/>
         <Image id="IDI_PROGRESS_BACKGROUND" file="Images/progress_track.png"/></Resources></Layout>)");
  CProgressControl* bar = CProgressControl::Create(GetRoot(), &kBar);
  bar->SetPos(400);
  // The ray's file does not exist and the layout names just one other image, the track. At 400 the
  // bar therefore looks as it does at 0: track all along.
  ExpectFilledTo(Paint(bar), 0);
}

// A bitmap file of 16 columns, its top rows red and the rest blue.
std::string MakeTwoToneBitmap(int height, int redRows) {
  // A row takes 16 times 3, or 48 bytes. Bitmap rows must be a multiple of 4 bytes long, so no
  // padding is needed.
  constexpr int kWidth = 16;
  const BITMAPINFOHEADER info{sizeof info, kWidth, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  constexpr DWORD kOffset = sizeof(BITMAPFILEHEADER) + sizeof info;
  std::string pixels;
  for (int row = height - 1; row >= 0; --row) {  // Stored from the bottom up, as BGR.
    for (int x = 0; x < kWidth; ++x) {
      const char red[] = {0, 0, '\xFF'}, blue[] = {'\xFF', 0, 0};
      // The length is given because the colours contain zero bytes and have no terminator.
      pixels.append(row < redRows ? red : blue, 3);
    }
  }
  // The size is taken before the headers go in front: 10 rows give 480 bytes of pixels, and with
  // the offset of 14 + 40 the file has 534.
  const BITMAPFILEHEADER file{0x4D42, kOffset + static_cast<DWORD>(pixels.size()), 0, 0, kOffset};
  // Both headers are inserted at the front, so the one that comes first in the file goes in last.
  pixels.insert(0, reinterpret_cast<const char*>(&info), sizeof info);
  pixels.insert(0, reinterpret_cast<const char*>(&file), sizeof file);
  return pixels;
}

// An image taller than the bar gives its top rows, as they are.
TEST_F(Progress, ATallerImageIsCutToTheBarNotSqueezed) {
  const CString xml = PageXmlRegistry::Instance()->progressCtrlXml;
  // The bar is 5 pixels high, so the image has 5 red rows above 5 blue ones. Cut to the bar it
  // shows red alone; squeezed, it would bring blue into the lower rows.
  const ScopedFile image(CombinePath(GetParentPath(xml), L"Images\\two_tone.bmp"),
                         MakeTwoToneBitmap(2 * (kBar.bottom - kBar.top), kBar.bottom - kBar.top));
  const ScopedFile file(xml, R"(<Layout><Resources>
      <Image id="IDI_PROGRESS_BACKGROUND" file="Images/two_tone.bmp"/></Resources></Layout>)");
  CProgressControl* bar = CProgressControl::Create(GetRoot(), &kBar);
  ASSERT_TRUE(bar);
  for (int y = kBar.top; y < kBar.bottom; ++y) {
    const std::vector<COLORREF> colors = Paint(bar, y);
    EXPECT_EQ(std::set(colors.begin(), colors.end()), std::set{RGB(0xFF, 0, 0)}) << y;
  }
}

TEST(ControlFactory, MakesAViewByNameAndBuildsItOnce) {
  struct View : ICtrl {
    explicit View(int tag) { m_nTag = tag; }
    // Raises the tag, so that GetTag tells how often the view was built.
    void Create(CComPtr<IplexaContainer>) override { ++m_nTag; }
  };
  PlexaContext context;
  context.RegisterCtrl(L"Alarm", [] { return std::make_shared<View>(10); });
  context.RegisterCtrl(L"Log", [] { return std::make_shared<View>(20); });
  context.RegisterCtrl(L"Huge", []() -> std::shared_ptr<ICtrl> { throw std::bad_alloc(); });

  // The name matches whatever its case. The tag starts at 20 and one Create makes it 21; a second
  // would make it 22.
  EXPECT_EQ(context.CreatePageCtrl(L"lOG", nullptr)->GetTag(), 21);
  // An empty name, a mere beginning of "Log" and a factory that throws must all give no view, and
  // the exception must not get out.
  for (const wchar_t* name : {L"", L"Lo", L"Huge"}) {
    EXPECT_FALSE(context.CreatePageCtrl(name, nullptr));
  }
}

}  // namespace

// Layouts, resources, painting and what a window leaves behind.
#include "tests/engine/EngineDialog.h"
#include "tests/support/MessageRecorder.h"

namespace {

// The lines that go to the debugger while it lives.
class DebugLines {
 public:
  DebugLines() { s_lines.clear(); }
  // Hands over the lines and leaves the list empty, so the next check sees only what came after
  // this one.
  std::vector<std::string> Take() { return std::exchange(s_lines, {}); }

 private:
  // OutputDebugString works by raising an exception whose second parameter points to the text. A
  // vectored handler sees it on any thread of the process, before the frame handlers do.
  static LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    if (record.ExceptionCode == DBG_PRINTEXCEPTION_C) {
      s_lines.emplace_back(reinterpret_cast<const char*>(record.ExceptionInformation[1]));
    }
    // The exception is only read here; the search goes on so that OutputDebugString can finish as
    // usual.
    return EXCEPTION_CONTINUE_SEARCH;
  }

  static inline std::vector<std::string> s_lines;
  Unique<void*, &RemoveVectoredExceptionHandler> m_handler{
      AddVectoredExceptionHandler(TRUE, OnException)};
};

// A macro and not a function, because ASSERT_EQ returns from the function it stands in: here it
// has to end the test before lines[0] is read from an empty list. It takes the lines, so each use
// starts afresh.
#define EXPECT_ONE_LINE_NAMING(debug, file)                        \
  do {                                                             \
    const std::vector<std::string> lines = (debug).Take();         \
    ASSERT_EQ(lines.size(), 1u);                                   \
    EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0]; \
  } while (false)

// Counts the messages of a kind that this thread's queue gives out while it lives.
class MessageCount {
 public:
  MessageCount() { s_counts.clear(); }
  // A message that never came is entered with zero, which a const method may do because the map is
  // static.
  int Of(UINT message) const { return s_counts[message]; }

 private:
  static LRESULT CALLBACK OnMessage(int, WPARAM removed, LPARAM message) {
    // Peeking without removing would count the same message again when it is fetched. Messages
    // sent directly to a window procedure do not pass here.
    if (removed) ++s_counts[reinterpret_cast<MSG*>(message)->message];
    return 0;
  }

  static inline std::map<UINT, int> s_counts;
  Unique<HHOOK, &UnhookWindowsHookEx> m_hook{
      SetWindowsHookExW(WH_GETMESSAGE, OnMessage, nullptr, GetCurrentThreadId())};
};

// Paints itself red, and keeps what the engine tells it.
class RedElement : public CComObjectRoot, public Iplexa_outer {
 public:
  // The element has no host code of its own: a query for IplexaHost is answered by the aggregated
  // object, and both share one identity and one reference count.
  BEGIN_COM_MAP(RedElement)
    COM_INTERFACE_ENTRY(Iplexa_outer)
    COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IplexaHost), m_host)
  END_COM_MAP()

  HRESULT FinalConstruct() {
    // An aggregated object must be asked for IUnknown, as that inner pointer alone controls its
    // lifetime. Without a host, construction fails.
    m_host = CreatePlexaObject<IUnknown>(CLSID_plexaHost, this);
    return m_host ? S_OK : E_FAIL;
  }

  STDMETHODIMP OnPaint(HDC dc, UINT_PTR) override {
    // Far larger than the place the element gets, so red outside that place would show that the
    // engine did not clip the painting.
    const RECT everywhere{0, 0, 1000, 1000};
    FillRect(dc, &everywhere, UniqueGdi<HBRUSH>(CreateSolidBrush(kRed)).get());
    ++paints;
    return S_OK;
  }
  STDMETHODIMP OnMouse(UINT code, UINT_PTR, UINT_PTR, UINT_PTR) override {
    return Note(code == kMouseEntered ? "entered " : "left ");
  }
  STDMETHODIMP OnCreate(UINT_PTR) override { return Note("created "); }
  STDMETHODIMP OnStateChanged(UINT state, UINT, UINT_PTR) override {
    // Other state changes add an empty string, so only a selection leaves a trace.
    return Note(state & kStateSelected ? "clicked " : "");
  }
  // The interface needs a body for this and the methods below; they accept the call and record
  // nothing.
  STDMETHODIMP Method3(UINT_PTR, UINT_PTR) override { return S_OK; }
  STDMETHODIMP Method4(UINT_PTR, UINT_PTR) override { return S_OK; }
  STDMETHODIMP Method9(UINT_PTR) override { return S_OK; }
  STDMETHODIMP Method10() override { return S_OK; }
  STDMETHODIMP Method11(UINT_PTR, UINT_PTR) override { return S_OK; }
  STDMETHODIMP Method12(UINT_PTR, UINT_PTR) override { return S_OK; }

  int paints = 0;
  std::string events;

 private:
  // Each word ends in a space, so the record reads as one line in order of arrival.
  HRESULT Note(const char* event) {
    events += event;
    return S_OK;
  }

  CComPtr<IUnknown> m_host;
};

// An array instead of a RECT, because gtest can compare and print it.
std::array<LONG, 4> Edges(IplexaElement* element) {
  const RECT rect = GetElementRect(element);
  return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST(EngineLayout, PlacesFollowTheirParent) {
  EngineDialog dialog("<Panel id='1' rect='10,20,-10,200'/>");
  dialog.Open();
  WriteTestFile(WorkPath(L"Page.xml"), R"(<Layout><Page rect='5,5,100,100'>
    <Text id='2' rect='-30,-20,20,10' anchor='right bottom'/>
    <Text id='3' rect='10,0,-10,10' anchor='left right'/>
    <Text id='4' rect='0,50,1,20' autoSize='true'/></Page></Layout>)");
  const auto page = LoadElementFromXml(WorkPath(L"Page.xml"), dialog.Find<IplexaContainer>(1));
  // The page starts at 15,25, the panel's corner plus its own 5,5, and ends at 115,125. Thirty
  // back from the right and twenty back from the bottom give 85,105.
  EXPECT_EQ(Edges(dialog.Find(2)), (std::array<LONG, 4>{85, 105, 105, 115}));

  // Given as edges in window coordinates, not relative to the panel. The anchored text follows the
  // new right and bottom edges: 200 - 30 = 170 and 150 - 20 = 130. The text anchored on both sides
  // stretches to 190.
  SetElementRect(page, {0, 0, 200, 150});
  EXPECT_EQ(Edges(dialog.Find(2)), (std::array<LONG, 4>{170, 130, 190, 140}));
  EXPECT_EQ(Edges(dialog.Find(3)), (std::array<LONG, 4>{10, 0, 190, 10}));
  // With autoSize the declared width of 1 gives way to the measured width of the new text; left
  // edge and height stay.
  SetElementText(dialog.Find(4), L"版本 1.0");
  EXPECT_EQ(Edges(dialog.Find(4)),
            (std::array<LONG, 4>{0, 50, MeasureTextWidth(dialog.Find(4), L"版本 1.0"), 70}));

  EXPECT_FALSE(GetElementById(dialog.m_content.root, 2, false));
  // Element 1 is the panel that holds the page, so appending it would close a circle in the tree.
  EXPECT_EQ(page->AppendChild(dialog.Find(1)), E_INVALIDARG) << "no element may contain itself";
}

TEST(EngineLayout, AFileThatCannotBeUsedFailsAndIsNamedOnce) {
  const auto window = [](const std::string& content) {
    return "<Layout><Window size='99,99'>" + content + "</Window></Layout>";
  };
  std::string deep;
  for (int level = 0; level < 500; ++level) {
    deep = "<Panel>" + deep + "</Panel>";
  }
  // After the missing content come broken XML, a wrong root, a layout without a window, a zero
  // width and a file that includes itself. The rest are well-formed but unusable: an unknown
  // element, a rect with too few numbers or one beyond 32 bits, a child in a Text and 500 nested
  // panels.
  const std::optional<std::string> layouts[] = {
      std::nullopt,
      "",
      "<Layout><Window size='9,9'>",
      "<Other/>",
      "<Layout><Page/></Layout>",
      "<Layout><Window size='0,9'/></Layout>",
      "<Layout><Resources><Include file='Bad.xml'/></Resources><Window size='9,9'/></Layout>",
      window("<Marquee/>"),
      window("<Text rect='1,2,3'/>"),
      window("<Text rect='1,2,3,99999999999'/>"),
      window("<Text><Text/></Text>"),
      window(deep),
  };
  StartToolkit();
  const CString file = WorkPath(L"Bad.xml");
  const MessageRecorder host(L"Host");
  DebugLines debug;
  for (const auto& layout : layouts) {
    SCOPED_TRACE(&layout - layouts);
    const ScopedFile scoped(file, layout);
    EXPECT_FALSE(PlexaWindowContent().Load(file, host));
    // Exactly one line also for the file that includes itself, where the failure is met at an
    // inner level and again at the outer one.
    EXPECT_ONE_LINE_NAMING(debug, "Bad.xml");
  }

  // A theme that fails to load must not displace the one in use, which the accent colour of the
  // primary button shows below.
  const ScopedFile broken(file, "<Layout><Resources>");
  EXPECT_TRUE(FAILED(GetPlexaSkin()->LoadTheme(CComBSTR(file))));
  EXPECT_ONE_LINE_NAMING(debug, "Bad.xml");
  EngineDialog dialog("<Button rect='0,0,99,99' style='primary'/>");
  dialog.Open();
  EXPECT_TRUE(dialog.Shows({50, 50}, kAccent)) << "the theme in use stays";
}

TEST(EngineLayout, AnImageThatCannotBeUsedIsLeftOutAndNamedOnce) {
  // Has the signature of a PNG but no image data, so it can be opened and fails only when decoded.
  WriteTestFile(WorkPath(L"cut.png"), "\x89PNG\r\n\x1A\n and then nothing");
  for (const std::string name : {"absent.png", "cut.png"}) {
    EngineDialog dialog(
        "<Image image='IDI_X'/><Button id='1' rect='0,0,99,99' image='IDI_X' "
        "style='primary'/>",
        "<Image id='IDI_X' file='" + name + "'/>");
    // Created before Open, so it also hears the lines written while the layout is built.
    DebugLines debug;
    dialog.Open();
    EXPECT_TRUE(dialog.Shows({50, 50}, kAccent));
    CComPtr<IplexaResource> resources;
    dialog.Find(1)->GetResource(resources.Put());
    // Starts at -1 so that the 0 expected below must have been written by the failing call.
    ImageId image = -1;
    EXPECT_TRUE(FAILED(resources->GetImage(CComBSTR(L"IDI_X"), &image)));
    EXPECT_EQ(image, 0);
    // Two elements use the image and GetImage asks for it once more, yet the failure is reported a
    // single time.
    EXPECT_ONE_LINE_NAMING(debug, name);
  }
}

TEST(EngineLayout, TheStorageHoldsOnlyWhatResourcesName) {
  StartToolkit();
  CComBSTR name;
  CreatePlexaObject<IplexaResource>(CLSID_plexaResource)
      ->GetText(CComBSTR(L"IDI_CHECKBOX"), name.Put());
  const auto length = GetEngineExport<GetFileLengthFromStorageFn>("GetFileLengthFromStorage");
  const auto read = GetEngineExport<GetFileDataFromStorageFn>("GetFileDataFromStorage");
  std::string bytes(length(name), '\0');
  // A buffer one byte too short is refused as a whole, not filled in part.
  EXPECT_FALSE(read(name, bytes.data(), length(name) - 1));
  EXPECT_TRUE(read(name, bytes.data(), length(name)));
  EXPECT_EQ(bytes, ReadWholeFile(name));
  // This file is installed but named by no resource, so the storage must give no length for it.
  EXPECT_LT(length(Installed(L"plexas.dll")), 1);
}

// A dialog attaches its resources before its layout is built; a build that fails leaves no
// surface, and what was attached must still go with the window.
TEST(EngineLayout, ResourcesAttachedToAWindowGoWithItWithoutALayout) {
  StartToolkit();
  const auto liveObjects = GetEngineExport<int()>("GetLiveObjectCount");
  const int before = liveObjects();
  const auto attachToNewWindow = [] {
    // A plain system window, so no layout or surface exists that could release the resources.
    const HWND window =
        CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    GetPlexaSkin()->AttachResource(window, CreatePlexaObject<IplexaResource>(CLSID_plexaResource));
    return window;
  };
  DestroyWindow(attachToNewWindow());
  const HWND later = attachToNewWindow();
  // Counted while the second window lives: one object more than before means that the first
  // window's resources have gone and only the second's remain.
  EXPECT_EQ(liveObjects(), before + 1);
  DestroyWindow(later);
}

TEST(EngineLayout, CustomizationComesFromItsFile) {
  StartToolkit();
  IOrvCustomizine& items =
      *GetExport<GetOrvCustomizineFn>(GetModuleHandleW(kProxyModule), "GetOrvCustomizine")();
  const CString file = WorkPath(L"Reseller.xml");
  WriteTestFile(file, R"(<Customize><Item key='title' text='卫士' show='false'/>
                         <Item key='logo' file='logo.ico'/></Customize>)");
  ASSERT_TRUE(items.Load(file));
  wchar_t text[MAX_PATH];
  EXPECT_TRUE(items.GetFilePath(L"logo", text, MAX_PATH, 0));
  // A relative file name is resolved against the folder of the customization file.
  EXPECT_EQ(WorkPath(L"logo.ico"), text);
  // The text has two characters and needs three with its terminator.
  EXPECT_FALSE(items.FindItem(L"title")->GetText(text, 2)) << "no room for the terminator";
  EXPECT_TRUE(items.FindItem(L"title")->GetText(text, 3));
  EXPECT_STREQ(text, L"卫士");
  EXPECT_FALSE(items.FindItem(L"title")->IsShown());

  // Unlike a theme, a customization file that fails to load switches off what was loaded before.
  WriteTestFile(file, "<Customize><Item key='title'/><");
  EXPECT_FALSE(items.Load(file));
  EXPECT_FALSE(items.IsActive());
}

int g_outerMessages = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
  ++g_outerMessages;
  return DefSubclassProc(window, message, wParam, lParam);
}

// The engine stands in front of the window's own procedure; whatever subclasses the window after
// it stays in front of it, also when new content replaces the old, and the new content works.
TEST(EnginePainting, NewContentUnderALaterSubclassPaintsAndTheSubclassStays) {
  EngineDialog dialog("<Panel rect='0,0,400,300' fill='#FF0000'/>");
  dialog.Open();
  ASSERT_TRUE(dialog.Shows({50, 50}, kRed));
  ASSERT_TRUE(SetWindowSubclass(dialog, CountingProc, 1, 0));

  const CString other = WorkPath(L"Other.xml");
  WriteTestFile(other,
                "<Layout><Window size='400,300'><Panel rect='0,0,400,300' fill='#1F6FD6'/>"
                "</Window></Layout>");
  PlexaWindowContent replaced;
  ASSERT_TRUE(replaced.Load(other, dialog));
  replaced.Show(kShowAndFocus);
  EXPECT_TRUE(dialog.Shows({50, 50}, kAccent));
  // Reset right before a synchronous redraw, so a count above zero can only come from messages
  // that still pass through the later subclass.
  g_outerMessages = 0;
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_GT(g_outerMessages, 0);

  // Succeeds only if the subclass is still installed after the content was replaced.
  EXPECT_TRUE(RemoveWindowSubclass(dialog, CountingProc, 1));
  // Hiding the new root must change the screen, which shows that the new content is live and not
  // just a picture left behind.
  SetElementVisible(replaced.root, FALSE);
  UpdateWindow(dialog);
  EXPECT_FALSE(dialog.Shows({50, 50}, kAccent));
}

TEST(EnginePainting, APanelFadesWithItsContent) {
  EngineDialog dialog("<Panel id='1' rect='10,10,99,99'><Panel fill='#000000'/></Panel>");
  dialog.Open();
  dialog.Find<IplexaPanel>(1)->SetAlpha(51);
  // Alpha 51 of 255 is a fifth, so the black inner panel over white gives 255 * 4 / 5 = 204,
  // although the inner panel has no alpha of its own.
  EXPECT_TRUE(dialog.Shows({50, 50}, RGB(204, 204, 204)));
}

TEST(EnginePainting, AHostPaintsWithinItsRectangleAndOnlyWhenThatIsDirty) {
  const auto setScale = GetEngineExport<SetDpiStrategyFn>("set_dpi_strategy");
  setScale(50, 50, TRUE);
  // Declared before the dialog, so the scale is restored only after the dialog has gone.
  const ScopeExit restore([&] { setScale(0, 0, FALSE); });
  EngineDialog dialog("<Text id='1' rect='200,200,99,20'/>");
  dialog.Open();
  MovePointer(dialog, {190, 10});
  const auto outer = CComObject<RedElement>::Create();
  const auto host = QueryAs<IplexaHost>(outer);
  dialog.m_content.root->AppendChild(host);
  SetElementRect(host, {20, 20, 100, 100});
  // At half size the host's 20 to 100 becomes 10 to 50 on screen, the right and bottom edges
  // excluded: pixel 49 is the last red one and 50 is already white.
  EXPECT_TRUE(dialog.Shows({49, 49}, kRed));
  EXPECT_TRUE(dialog.Shows({50, 49}, kWhite));

  const int paints = outer->paints;
  SetElementText(dialog.Find(1), L"别处");
  UpdateWindow(dialog);
  // The changed text lies away from the host, so its repaint must not call OnPaint; a redraw of
  // the host itself calls it exactly once.
  EXPECT_EQ(outer->paints, paints);
  RedrawElement(host, TRUE);
  EXPECT_EQ(outer->paints, paints + 1);

  ClickAt(dialog, {30, 30});
  MovePointer(dialog, {190, 10});
  EXPECT_EQ(outer->events, "created entered clicked left ");
}

TEST(EnginePainting, AnIdleWindowDoesNothingAndAnAnimationRunsOnlyInSight) {
  EngineDialog dialog(R"(<TitleBar text='空闲'/><Edit id='1' rect='10,50,200,30' hint='名称'/>
    <Button id='2' rect='10,90,99,30' text='确定'/>
    <Panel id='3' rect='200,200,48,48' visible='false'><Image id='4' image='IDI_LOGO_48'/></Panel>)");
  dialog.Open();
  HoverElement(dialog, 2);
  VARIANT frames{};
  frames.vt = VT_ARRAY | VT_UI4;
  // Sixty frames, all zero, as SafeArrayCreateVector clears the memory.
  frames.parray = SafeArrayCreateVector(VT_UI4, 0, 60);
  dialog.Find<IplexaImage>(4)->SetupAnimation(25, 0, frames);
  dialog.Find<IplexaImage>(4)->PlayAnimation(TRUE, 0);
  VariantClear(&frames);

  // Outstanding paints are handled before counting starts, so that only what the idle window
  // causes itself is counted. The condition never comes true, so the wait runs its full 700 ms.
  const auto countWhileIdle = [] {
    PumpPendingMessages();
    const MessageCount count;
    (void)WaitUntil([] { return false; }, 700);
    return count.Of(WM_PAINT) + count.Of(WM_TIMER);
  };
  // The animation has been started, but its panel is hidden, so not even a timer may run.
  EXPECT_EQ(countWhileIdle(), 0);

  // The corners of the shield come round.
  SetElementVisible(dialog.Find(3), TRUE);
  // Each colour is waited for in turn at the same pixel, so the picture has to change and come
  // back.
  for (const COLORREF color : {kWhite, kAccent, kWhite}) {
    EXPECT_TRUE(dialog.Shows({239, 239}, color));
  }
  SetElementVisible(dialog.Find(3), FALSE);
  EXPECT_LE(countWhileIdle(), 1) << "the frame that was due";
}

}  // namespace

/*
 * Drives the window, message loop, event sink, COM and device context helpers through small
 * probes, mostly by sending a message or making a call and checking the value that comes back. The
 * window probe runs whatever function a test has put into it, so one class serves for throwing,
 * deleting itself, counting and answering. Lifetime is the common theme: objects go away while
 * their handler runs, before the control they are attached to, or after the reference that created
 * them, and the tests check what must survive.
 */
#include "platform/window/Window.h"

#include <stdexcept>

#include "platform/window/EventSink.h"
#include "platform/window/Module.h"
#include "tests/support/StoppedExceptions.h"
#include "tests/support/Test.h"

namespace {

class CProbeWnd : public CWindowImpl<CProbeWnd> {
 public:
  DECLARE_WND_CLASS_EX(L"ProbeWnd", 0, -1)

  BEGIN_MSG_MAP(CProbeWnd)
    MESSAGE_HANDLER(WM_APP, OnApp)
    MESSAGE_HANDLER(OCM_COMMAND, OnApp)
    REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  std::function<LRESULT()> action;

 private:
  // Calls a copy of the action, because the action may delete this object and with it the member
  // that would otherwise be running.
  LRESULT OnApp(UINT, WPARAM, LPARAM, BOOL&) { return std::function(action)(); }
};

TEST(Window, SurvivesAHandlerThatThrowsOrDeletesItsObject) {
  auto probe = std::make_unique<CProbeWnd>();
  const HWND window = probe->Create(nullptr);
  probe->action = []() -> LRESULT { throw std::runtime_error("stop me"); };
  {
    // Here the stopped exception is expected and counted; without this it would fail the test, as
    // the disabled test below shows.
    const ExpectStoppedExceptions expected;
    EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 0);
    EXPECT_EQ(expected.GetCount(), 1);
  }

  // Destroys the probe from inside its own message handler. The 7 must still reach the sender, so
  // nothing after the handler may touch the object.
  probe->action = [&] {
    probe.reset();
    return 7;
  };
  EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 7);
  EXPECT_FALSE(IsWindow(window));
}

// Run only as the child of the next test: it must fail although none of its own checks does.
TEST(Window, DISABLED_AHandlerThatThrowsFailsTheRunningTest) {
  CProbeWnd probe;
  const HWND window = probe.Create(nullptr);
  probe.action = []() -> LRESULT { throw std::runtime_error("stop me"); };
  EXPECT_EQ(SendMessageW(window, WM_APP, 0, 0), 0);
  DestroyWindow(window);
}

// Starts this same program again with a filter for the disabled test alone, and reads the failure
// from its exit code and output.
TEST(Window, AnExceptionStoppedAtABoundaryFailsItsTest) {
  ChildProcess child(GetModulePath(nullptr),
                     L"--gtest_also_run_disabled_tests "
                     L"--gtest_filter=Window.DISABLED_AHandlerThatThrowsFailsTheRunningTest");
  EXPECT_NE(child.Wait(), 0) << child.GetOutput();
  const CString output = child.GetOutput();
  EXPECT_GE(output.Find(L"stopped at a boundary, the first at Window.cpp:"), 0) << output;
  EXPECT_GE(output.Find(L"stop me"), 0) << output;
}

TEST(Window, ASubclassedControlHearsItsOwnNotificationsAndOutlivesTheObject) {
  CProbeWnd parent;
  parent.Create(nullptr);
  const HWND edit =
      CreateWindowW(L"EDIT", L"", WS_CHILD, 0, 0, 99, 20, parent, nullptr, nullptr, nullptr);
  {
    CProbeWnd control;
    control.action = [] { return 9; };
    ASSERT_TRUE(control.SubclassWindow(edit));
    // The command goes to the parent, which reflects it to the control as OCM_COMMAND; the 9 comes
    // from the control's action.
    EXPECT_EQ(SendMessageW(parent, WM_COMMAND, 0, reinterpret_cast<LPARAM>(edit)), 9);
  }
  // The object is gone but the edit is not, so its messages must by now go to its original
  // procedure.
  SetWindowTextW(edit, L"still here");
  EXPECT_EQ(CWindow(edit).GetText(), L"still here");
}

TEST(MessageLoop, FiltersSwallowAndIdleHandlersRunWhenTheQueueIsEmpty) {
  struct Hooks final : CMessageFilter, CIdleHandler {
    // TRUE swallows the message, so the one posted with wParam 1 is never dispatched.
    BOOL PreTranslateMessage(MSG* message) override { return message->wParam == 1; }
    BOOL OnIdle() override {
      // Ends the loop once the queue is empty; the 5 becomes the result of Run.
      PostQuitMessage(5);
      return FALSE;
    }
  } hooks;
  CProbeWnd probe;
  int delivered = 0;
  probe.action = [&] { return ++delivered; };
  PostMessageW(probe.Create(nullptr), WM_APP, 1, 0);
  PostMessageW(probe, WM_APP, 2, 0);

  CMessageLoop loop;
  loop.AddMessageFilter(&hooks);
  loop.AddIdleHandler(&hooks);
  EXPECT_EQ(loop.Run(), 5);
  EXPECT_EQ(delivered, 1);
}

class CProbeSink final : public IDispEventSimpleImpl<1, CProbeSink, &IID_IPersist> {
 public:
  BEGIN_SINK_MAP(CProbeSink)
    SINK_ENTRY_EX(1, IID_IPersist, 2, OnEvent)
  END_SINK_MAP()

  LONG OnEvent(UINT first, LPARAM second, IDispatch* sender) {
    // A difference shows the order of the arguments: 10 - 3 is 7, swapped it would be -7, and a
    // wrong sender gives 0.
    return sender == this ? first - second : 0;
  }
};

TEST(EventSink, UnpacksArgumentsInOrderAndRefusesWrongOnes) {
  CProbeSink sink;
  // DISPPARAMS holds its arguments last to first, so args[2] is the handler's first parameter and
  // args[0] its sender.
  VARIANT args[3] = {};
  args[0].vt = VT_DISPATCH;
  args[0].pdispVal = &sink;
  args[1].vt = VT_UI8;
  args[1].ullVal = 3;
  args[2].vt = VT_UI4;
  args[2].ulVal = 10;
  DISPPARAMS params{args, nullptr, 3, 0};
  VARIANT result{};
  const auto invoke = [&] {
    return sink.Invoke(2, IID_NULL, 0, 0, &params, &result, nullptr, nullptr);
  };
  EXPECT_EQ(invoke(), S_OK);
  EXPECT_EQ(result.lVal, 7);
  args[0].vt = VT_UI4;
  EXPECT_EQ(invoke(), DISP_E_TYPEMISMATCH);
  // The sender still has the wrong type, so this also shows that the count is checked before the
  // types.
  params.cArgs = 2;
  EXPECT_EQ(invoke(), DISP_E_BADPARAMCOUNT);
}

TEST(ComObject, AnAggregateHasOneIdentityAndOneLife) {
  struct Inner : CComObjectRoot, IPersist {
    BEGIN_COM_MAP(Inner)
      COM_INTERFACE_ENTRY(IPersist)
    END_COM_MAP()
    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    std::shared_ptr<int> life;
  };
  struct Outer : CComObjectRoot, IUnknown {
    BEGIN_COM_MAP(Outer)
      COM_INTERFACE_ENTRY(IUnknown)
      COM_INTERFACE_ENTRY_AGGREGATE(IID_IPersist, inner)
    END_COM_MAP()
    CComPtr<IUnknown> inner;
  };
  auto outer = CComObject<Outer>::Create();
  // The inner object gets the outer one as its controlling unknown, so both share one reference
  // count and one identity.
  outer->inner = CComAggObject<Inner>::Create(outer);
  auto persist = QueryAs<IPersist>(outer);
  ASSERT_TRUE(persist);
  EXPECT_TRUE(IsSameObject(persist, outer));

  // The inner object holds the only strong reference, so the weak one expires exactly when that
  // object is destroyed.
  const std::weak_ptr life = static_cast<Inner*>(persist.Get())->life = std::make_shared<int>();
  // The interface of the inner object now keeps the whole aggregate alive.
  outer.Release();
  EXPECT_FALSE(life.expired());
  persist.Release();
  EXPECT_TRUE(life.expired());
}

}  // namespace

TEST(DeviceContext, ASelectionPutsBackWhatItReplacedAndANullOneSelectsNothing) {
  const CClientDC screen(nullptr);
  ASSERT_TRUE(screen);
  const UniqueMemoryDC dc(CreateCompatibleDC(screen.get()));
  const UniqueGdi<HBRUSH> first(CreateSolidBrush(RGB(1, 2, 3)));
  const UniqueGdi<HBRUSH> second(CreateSolidBrush(RGB(4, 5, 6)));
  SelectObject(dc.get(), first.get());
  {
    const CSelectedObject selected(dc.get(), second.get());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), second.get());
    // Leaves scope before the selection above it, and must not disturb what that one puts back.
    const CSelectedObject none(dc.get(), nullptr);
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), second.get());
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), first.get());
  // A brush cannot be deleted while it is selected into a device context, and the brushes are
  // destroyed before the context is.
  SelectObject(dc.get(), GetStockObject(WHITE_BRUSH));
}

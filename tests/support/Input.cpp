#include "tests/support/Input.h"

#include <cstring>

#include "platform/window/Thread.h"
#include "platform/window/Window.h"
#include "standins/engine/Automation.h"

namespace {

constexpr DWORD kPollMs = 20;

void Send(std::vector<INPUT> events) {
  EXPECT_EQ(SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT)),
            events.size());
  PumpPendingMessages();
}

INPUT MouseEvent(DWORD flags, int data = 0) {
  INPUT event{};
  event.type = INPUT_MOUSE;
  event.mi.dwFlags = flags;
  event.mi.mouseData = static_cast<DWORD>(data);
  return event;
}

// When a window goes from under the pointer, the display reports that old position once more, at
// any time. A button event that carries its own position is not misled by it.
INPUT MouseEventAt(DWORD flags, POINT screen) {
  constexpr int kHalfRange = 0x8000;
  INPUT event = MouseEvent(flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
  event.mi.dx = MulDiv(2 * screen.x + 1, kHalfRange, GetSystemMetrics(SM_CXSCREEN));
  event.mi.dy = MulDiv(2 * screen.y + 1, kHalfRange, GetSystemMetrics(SM_CYSCREEN));
  return event;
}

INPUT KeyEvent(WORD key, WORD scan, DWORD flags) {
  INPUT event{};
  event.type = INPUT_KEYBOARD;
  event.ki = {key, scan, flags, 0, 0};
  return event;
}

void MoveOnScreen(POINT point) {
  SetCursorPos(point.x, point.y);
  Send({MouseEvent(MOUSEEVENTF_MOVE)});
}

POINT ToScreen(HWND window, POINT point) {
  ClientToScreen(window, &point);
  return point;
}

class DescriptionReceiver : public CWindowImpl<DescriptionReceiver> {
 public:
  DECLARE_WND_CLASS_EX(L"DescriptionReceiver", 0, -1)

  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) override {
    if (message != WM_COPYDATA) return FALSE;
    const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const char* next = static_cast<const char*>(data.lpData);
    for (const char* end = next + data.cbData; next < end;) {
      plexa::ElementRecord record;
      std::memcpy(&record, next, sizeof record);
      next += sizeof record;
      elements.push_back({record.id, record.depth, record.rect, record.visible, record.enabled,
                          record.exposed, record.focused, record.check,
                          CString(reinterpret_cast<const wchar_t*>(next), record.textLength)});
      next += record.textLength * sizeof(wchar_t);
    }
    return TRUE;
  }

  std::vector<ElementInfo> elements;
};

// The middle of the match with that index among the exposed elements.
std::optional<POINT> WaitForElement(HWND window, const std::function<bool(ElementInfo&)>& matches,
                                    int index = 0) {
  std::optional<POINT> point;
  (void)WaitUntil([&] {
    if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return !IsWindow(window);
    int skipped = 0;
    for (ElementInfo& element : GetElements(window)) {
      if (element.exposed && matches(element) && skipped++ == index) point = element.Center();
    }
    return point.has_value();
  });
  return point;
}

std::optional<POINT> WaitForId(HWND window, int id, int index) {
  const auto point = WaitForElement(
      window, [&](ElementInfo& e) { return e.id == id; }, index);
  EXPECT_TRUE(point) << "the window does not show element " << id;
  return point;
}

HWND FindVisibleWindow(const wchar_t* className) {
  HWND window = nullptr;
  do {
    window = FindWindowExW(nullptr, window, className, nullptr);
  } while (window && !IsWindowVisible(window));
  return window;
}

// 32 bits for each pixel, from the bottom.
std::string CaptureScreen(const RECT& area, BITMAPINFOHEADER& header) {
  const LONG width = area.right - area.left;
  const LONG height = area.bottom - area.top;
  BITMAPINFO info{};
  header = info.bmiHeader = {sizeof header, width, height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const UniqueGdi<HBITMAP> bitmap(
      CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return {};
  const UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
  SelectObject(dc.get(), bitmap.get());
  const HDC screen = GetDC(nullptr);
  BitBlt(dc.get(), 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  std::string pixels(static_cast<const char*>(bits), static_cast<size_t>(width) * height * 4);
  for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
    pixels[alpha] = '\xFF';
  }
  return pixels;
}

}  // namespace

void MovePointer(HWND window, POINT point) {
  MoveOnScreen(ToScreen(window, point));
}

void ClickAt(HWND window, POINT point) {
  MovePointer(window, point);
  const POINT screen = ToScreen(window, point);
  Send({MouseEventAt(MOUSEEVENTF_LEFTDOWN, screen), MouseEventAt(MOUSEEVENTF_LEFTUP, screen)});
}

void QueueClicks(HWND window, const std::vector<POINT>& points) {
  std::vector<INPUT> events;
  for (const POINT point : points) {
    const POINT screen = ToScreen(window, point);
    events.push_back(MouseEventAt(MOUSEEVENTF_LEFTDOWN, screen));
    events.push_back(MouseEventAt(MOUSEEVENTF_LEFTUP, screen));
  }
  EXPECT_EQ(SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT)),
            events.size());
}

void Drag(HWND window, POINT from, POINT to) {
  const POINT end = ToScreen(window, to);
  MovePointer(window, from);
  Send({MouseEvent(MOUSEEVENTF_LEFTDOWN)});
  MoveOnScreen(end);
  Send({MouseEvent(MOUSEEVENTF_LEFTUP)});
}

void TurnWheel(HWND window, POINT point, int notches) {
  MovePointer(window, point);
  Send({MouseEvent(MOUSEEVENTF_WHEEL, notches * WHEEL_DELTA)});
}

void TypeText(const CString& text) {
  for (const wchar_t character : text.View()) {
    Send({KeyEvent(0, character, KEYEVENTF_UNICODE),
          KeyEvent(0, character, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)});
  }
}

void PressKey(WORD key, WORD modifier) {
  const auto event = [](WORD pressed, DWORD flags) {
    return KeyEvent(pressed, static_cast<WORD>(MapVirtualKeyW(pressed, MAPVK_VK_TO_VSC)), flags);
  };
  if (!modifier) return Send({event(key, 0), event(key, KEYEVENTF_KEYUP)});
  Send({event(modifier, 0), event(key, 0), event(key, KEYEVENTF_KEYUP),
        event(modifier, KEYEVENTF_KEYUP)});
}

std::vector<ElementInfo> GetElements(HWND window) {
  DescriptionReceiver receiver;
  receiver.Create(HWND_MESSAGE);
  SendMessageTimeoutW(window, RegisterWindowMessageW(plexa::kDescribeMessage),
                      reinterpret_cast<WPARAM>(receiver.m_hWnd), 0, SMTO_NORMAL, kPatienceMs,
                      nullptr);
  return receiver.elements;
}

ElementInfo GetElement(HWND window, int id) {
  std::vector<ElementInfo> found = GetElements(window);
  std::erase_if(found, [&](const ElementInfo& element) { return element.id != id; });
  std::ranges::stable_partition(found, &ElementInfo::visible);
  return found.empty() ? ElementInfo() : found.front();
}

bool ShowsText(HWND window, const CString& text) {
  return std::ranges::count(GetElements(window), text, &ElementInfo::text) > 0;
}

bool ShowsWholeText(HWND window, const CString& text, int fontSize, int inset) {
  const UniqueGdi<HFONT> font(CreateFontW(-fontSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                          GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                          CLEARTYPE_QUALITY, DEFAULT_PITCH, L"微软雅黑"));
  const UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
  SelectObject(dc.get(), font.get());
  SIZE size{};
  GetTextExtentPoint32W(dc.get(), text, text.GetLength(), &size);
  return std::ranges::any_of(GetElements(window), [&](const ElementInfo& element) {
    return element.exposed && element.text == text &&
           size.cx <= element.rect.right - element.rect.left - 2 * inset;
  });
}

void ClickElement(HWND window, int id, int index) {
  if (const auto point = WaitForId(window, id, index)) ClickAt(window, *point);
}

void ClickText(HWND window, const CString& text) {
  const auto point = WaitForElement(window, [&](ElementInfo& e) { return e.text == text; });
  ASSERT_TRUE(point) << "the window does not show " << text;
  ClickAt(window, *point);
}

void HoverElement(HWND window, int id, int index) {
  if (const auto point = WaitForId(window, id, index)) MovePointer(window, *point);
}

void TypeInto(HWND window, int id, const CString& text) {
  ClickElement(window, id);
  ASSERT_TRUE(WaitUntil([&] { return GetElement(window, id).focused; })) << id;
  PressKey('A', VK_CONTROL);
  PressKey(VK_BACK);
  TypeText(text);
}

void ChooseInCombo(HWND window, const CString& current, const CString& item) {
  ClickText(window, current);
  HWND dropDown = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (dropDown = FindPopup()) && ShowsText(dropDown, item); }))
      << "no drop-down with " << item;
  // Scrolls until the item can be seen, if need be.
  for (const int notches : {0, 20, -2, -2, -2, -2, -2}) {
    if (notches) TurnWheel(dropDown, {10, 10}, notches);
    if (WaitUntil(
            [&] {
              return std::ranges::any_of(GetElements(dropDown), [&](const ElementInfo& element) {
                return element.exposed && element.text == item;
              });
            },
            notches ? 1000 : 0)) {
      break;
    }
  }
  ClickText(dropDown, item);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dropDown); }));
}

HWND FindPopup() {
  return FindVisibleWindow(plexa::kPopupClass);
}

CString GetPopupText() {
  for (const ElementInfo& element : GetElements(FindPopup())) {
    if (!element.text.IsEmpty()) return element.text;
  }
  return {};
}

HWND FindMessageBox() {
  return FindVisibleWindow(plexa::kMessageBoxClass);
}

CString AnswerMessageBox(int answer) {
  HWND box = nullptr;
  if (!WaitUntil([&] { return (box = FindMessageBox()) != nullptr; })) {
    ADD_FAILURE() << "no message box came";
    return {};
  }
  const CString text = GetElement(box, plexa::kMessageTextId).text;
  ClickElement(box, answer);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << text;
  return text;
}

MessageBoxAnswerer::MessageBoxAnswerer(int answer) : m_answer(answer) {
  m_thread = StartThread([this] {
    while (WaitForSingleObject(m_stop.get(), kPollMs) == WAIT_TIMEOUT) {
      const HWND box = FindMessageBox();
      if (!box) continue;
      const CString text = GetElement(box, plexa::kMessageTextId).text;
      {
        const std::scoped_lock lock(m_lock);
        m_texts.push_back(text);
      }
      if (GetElement(box, m_answer).visible) {
        ClickElement(box, m_answer);
      } else {
        PostMessageW(box, WM_CLOSE, 0, 0);
      }
      EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << text;
    }
  });
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  SetEvent(m_stop.get());
  WaitAnsweringSentMessages(m_thread.get(), INFINITE);
}

std::vector<CString> MessageBoxAnswerer::TakeTexts() {
  const std::scoped_lock lock(m_lock);
  return std::exchange(m_texts, {});
}

COLORREF GetScreenPixel(HWND window, POINT point) {
  const std::vector<COLORREF> pixel =
      GetScreenPixels(window, {point.x, point.y, point.x + 1, point.y + 1});
  return pixel.empty() ? CLR_INVALID : pixel[0];
}

std::vector<COLORREF> GetScreenPixels(HWND window, const RECT& area) {
  const auto [left, top] = ToScreen(window, {area.left, area.top});
  const LONG width = area.right - area.left;
  const LONG height = area.bottom - area.top;
  BITMAPINFOHEADER header;
  const std::string bottomUp = CaptureScreen({left, top, left + width, top + height}, header);
  std::vector<COLORREF> pixels;
  if (bottomUp.empty()) return pixels;
  pixels.reserve(static_cast<size_t>(width) * height);
  for (LONG y = height; y-- > 0;) {
    const auto* row = reinterpret_cast<const BYTE*>(bottomUp.data()) + y * width * 4;
    for (LONG x = 0; x < width; ++x) {
      pixels.push_back(RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]));
    }
  }
  return pixels;
}

void SaveScreenshot(HWND window, const CString& name) {
  constexpr DWORD kSettledMs = 250;
  constexpr DWORD kLongestMs = 2000;  // An animation never settles.
  RECT area{};
  ASSERT_TRUE(GetWindowRect(window, &area)) << name;
  BITMAPINFOHEADER header{};
  std::string pixels;
  DWORD changed = 0;
  (void)WaitUntil(
      [&] {
        std::string now = CaptureScreen(area, header);
        if (now != pixels) changed = GetTickCount();
        pixels = std::move(now);
        return GetTickCount() - changed >= kSettledMs;
      },
      kLongestMs);

  constexpr DWORD kOffset = sizeof(BITMAPFILEHEADER) + sizeof header;
  const BITMAPFILEHEADER file{0x4D42, kOffset + static_cast<DWORD>(pixels.size()), 0, 0, kOffset};
  pixels.insert(0, reinterpret_cast<const char*>(&header), sizeof header);
  pixels.insert(0, reinterpret_cast<const char*>(&file), sizeof file);
  WriteTestFile(WorkPath(name + L".bmp"), pixels);
}

// A person at the screen: real mouse and keyboard input, and what there is to see. All of it works
// on the windows of this process and of others alike.
//
// Input dispatches this thread's messages before it returns, so a window of this thread has had it
// by then. Another process takes its own time: wait for the effect with WaitUntil.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>

#include "tests/support/Test.h"

// Points are in the window's client pixels.
void MovePointer(HWND window, POINT point);
void ClickAt(HWND window, POINT point);
// Clicks at each point in turn, and returns before any window has had the input: as a quick user
// does it while the program is busy.
void QueueClicks(HWND window, const std::vector<POINT>& points);
void Drag(HWND window, POINT from, POINT to);
// Negative notches scroll towards the end.
void TurnWheel(HWND window, POINT point, int notches);

// To the window that has the focus. `modifier` is a key to hold meanwhile.
void TypeText(const CString& text);
void PressKey(WORD key, WORD modifier = 0);

struct ElementInfo {
  POINT Center() const { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

  int id = 0;
  int depth = 0;  // The root's is 0.
  RECT rect{};    // In client pixels.
  bool visible = false;
  bool enabled = false;
  bool exposed = false;  // Visible, not covered and not scrolled away.
  bool focused = false;
  int check = 0;
  CString text;  // Empty when it is hidden or covered. A password reads as dots.
};

// All elements in document order; none when the engine does not draw the window.
std::vector<ElementInfo> GetElements(HWND window);

// The first with that id that is visible, else the first with it, else a blank one.
ElementInfo GetElement(HWND window, int id);

// Whether a visible, uncovered element has exactly that text.
bool ShowsText(HWND window, const CString& text);

// Whether such an element also has room for all of it on one line, in the theme's face at
// `fontSize` pixels and `inset` pixels in from either side, so that nothing is cut off.
bool ShowsWholeText(HWND window, const CString& text, int fontSize, int inset);

// These wait until the window is enabled and the element exposed, and fail the test when that never
// happens. `index` counts the exposed elements with that id. The title bar's buttons have the ids
// SC_CLOSE and SC_MINIMIZE.
void ClickElement(HWND window, int id, int index = 0);
void ClickText(HWND window, const CString& text);
void HoverElement(HWND window, int id, int index = 0);
// Replaces the text of an edit.
void TypeInto(HWND window, int id, const CString& text);
// Opens the combo box that shows `current`, and clicks `item` in its drop-down.
void ChooseInCombo(HWND window, const CString& current, const CString& item);

// The open drop-down or tool tip, or null; and the first text in it.
HWND FindPopup();
CString GetPopupText();

// The topmost open message box, or null.
HWND FindMessageBox();

// Waits for a message box of another process or thread, clicks the button with that result (IDOK,
// IDYES...) and returns the text that the box had.
CString AnswerMessageBox(int answer = IDOK);

// Answers every message box while it lives, from a thread of its own: for code under test that
// shows one on the test's thread. A box without the wanted button is closed.
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(int answer = IDOK);
  ~MessageBoxAnswerer();

  void SetAnswer(int answer) { m_answer = answer; }
  // The texts of the boxes since the last call.
  std::vector<CString> TakeTexts();

 private:
  std::atomic<int> m_answer;
  std::mutex m_lock;
  std::vector<CString> m_texts;
  UniqueHandle m_stop = CreateManualResetEvent();
  UniqueHandle m_thread;
};

// What the screen shows at a point of the window, and in an area of it, row by row from the top.
COLORREF GetScreenPixel(HWND window, POINT point);
std::vector<COLORREF> GetScreenPixels(HWND window, const RECT& area);

// The window as the screen shows it once it has settled, as C:\work\<name>.bmp.
void SaveScreenshot(HWND window, const CString& name);

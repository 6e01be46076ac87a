// Message maps. A handler's `handled` starts as TRUE; one that sets it to FALSE passes the message
// on to the later entries and, in the end, to the default processing.
#pragma once

#include <windows.h>

#include <olectl.h>

class CMessageMap {
 public:
  // TRUE when the message was handled, with its answer in `result`.
  virtual BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT& result) = 0;

 protected:
  ~CMessageMap() = default;
};

#define BEGIN_MSG_MAP(Class)                                                           \
  BOOL ProcessWindowMessage([[maybe_unused]] HWND window, UINT message, WPARAM wParam, \
                            LPARAM lParam, LRESULT& result) override {
#define MSG_MAP_ENTRY(condition, call) \
  if (condition) {                     \
    BOOL handled = TRUE;               \
    result = call;                     \
    if (handled) return TRUE;          \
  }

// LRESULT handler(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled)
#define MESSAGE_HANDLER(id, handler) \
  MSG_MAP_ENTRY(message == (id), handler(message, wParam, lParam, handled))

// LRESULT handler(WORD code, WORD id, HWND control, BOOL& handled)
#define COMMAND_ID_HANDLER(id, handler)                          \
  MSG_MAP_ENTRY(message == WM_COMMAND && LOWORD(wParam) == (id), \
                handler(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), handled))

#define CHAIN_MSG_MAP(Base) \
  if (Base::ProcessWindowMessage(window, message, wParam, lParam, result)) return TRUE;

// In a parent: sends the notifications of its controls back to them, as OCM_ messages.
#define REFLECT_NOTIFICATIONS() \
  if (ReflectNotification(window, message, wParam, lParam, result)) return TRUE;

// In a control: gives the reflected messages that it has no handler for their default treatment.
#define DEFAULT_REFLECTION_HANDLER() \
  if (HandleReflectionByDefault(window, message, wParam, lParam, result)) return TRUE;

#define END_MSG_MAP() \
  return FALSE;       \
  }

bool ReflectNotification(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
bool HandleReflectionByDefault(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT& result);

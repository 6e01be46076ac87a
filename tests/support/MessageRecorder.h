/*
 * A popup window, created without being shown, whose message handler appends each private message
 * to a public list in the order of arrival.
 */
#pragma once

#include <tuple>
#include <vector>

#include "platform/window/Window.h"

// Plays another program's window, and keeps the private messages that it gets.
class MessageRecorder : public CWindowImplBase {
 public:
  using Message = std::tuple<UINT, WPARAM, LPARAM>;

  explicit MessageRecorder(const wchar_t* className, const wchar_t* title = nullptr) {
    WNDCLASSEXW windowClass{};
    windowClass.lpszClassName = className;
    const RECT rect{0, 0, 100, 100};
    CreateOfClass(windowClass, nullptr, &rect, title, WS_POPUP, 0);
  }

  BOOL ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) override {
    // WM_USER (0x400) up to 0xBFFF passes, WM_APP messages included; registered messages, which
    // begin at MAXINTATOM (0xC000), do not.
    if (message >= WM_USER && message < MAXINTATOM) received.emplace_back(message, wParam, lParam);
    // Even a message that was kept is reported as unhandled.
    return FALSE;
  }

  std::vector<Message> received;
};

#pragma once

#include <atomic>

#include "host/system/SafeMutex.h"
#include "host/text/CommandParser.h"
#include "platform/window/Window.h"
#include "sdk/plexa/MainThreadClub.h"
#include "ui/engine/Plexa.h"

// The UI engine's start-up and surroundings. Init runs once on the UI thread; after it any thread
// may ask.
class UiEngineContext {
 public:
  static UiEngineContext& Instance();

  // FALSE when the engine is missing or refused: the program cannot run.
  BOOL Init();

  HWND GetMainHwnd() const { return m_hMainWnd; }
  void SetMainHwnd(HWND window) { m_hMainWnd = window; }

  // Each may be null.
  IOrvCustomizine* GetCustomization() const { return m_pCustomization; }
  IMainThreadClub* GetMainThreadClub() const { return m_pMainThreadClub; }

  const CString& GetInstallDir() const { return m_strInstallDir; }

  // For a layout such as "Marvolt\XML\StatusBar.xml".
  CString GetUiFilePath(const wchar_t* relative) const;

  // Unlike IsModuleVisible it does not ask which system this is. The empty name is enabled.
  BOOL IsModuleEnabled(const CString& moduleName) const;

  // The key of an image in the interface's language, which is read once.
  CString GetLocalizedName(const CString& name) const;
  CString ReadLanguage() const;

  // For a host that goes on after the interface has ended.
  void ReleaseEngine();
  void UninitMainThreadClub();

  // Kept for the interface: nothing in the program calls these.
  const CString& GetUiConfigDir() const { return m_strUiConfigDir; }
  CCommandParser& GetCommandParser() { return m_cmdParser; }
  CSafeMutex& GetSafeMutex() { return m_safeMutex; }
  // A window object that is not owned; null, and so its handle, unless one is set.
  CWindow* GetMainDlg() const { return m_pMainDlg; }
  void SetMainDlg(CWindow* window) { m_pMainDlg = window; }
  HWND GetMainDlgHwnd() const { return m_pMainDlg ? m_pMainDlg->m_hWnd : nullptr; }
  // For engines that call them; here they have no effect.
  static BOOL AnswerYes() { return TRUE; }
  static BOOL AnswerNo() { return FALSE; }
  static void IgnoreFirst() {}
  static void IgnoreSecond() {}

  static bool IsSmallScreen(int width, int height);
  static CString ChooseUiConfigDir(const CString& installDir);

 private:
  bool StartEngine();
  void TakeEngineObjects();

  IPlexaSmartInitializer* m_pInitializer = nullptr;
  IPlexaUIProxy* m_pUiProxy = nullptr;
  IOrvCustomizine* m_pCustomization = nullptr;
  IMainThreadClub* m_pMainThreadClub = nullptr;
  CString m_strInstallDir;
  CString m_strUiConfigDir;
  CCommandParser m_cmdParser;
  CSafeMutex m_safeMutex;
  CWindow* m_pMainDlg = nullptr;
  std::atomic<HWND> m_hMainWnd = nullptr;
};

// A path within a theme may be in the engine's storage, and so counts as existing.
BOOL IsThemePathOrExists(const wchar_t* path);

// What fits the engine's text buffers: at most 1027 characters of the text, which may be null.
CString CopyEngineText(const wchar_t* text);
CString UpperCaseEngineText(const wchar_t* text);

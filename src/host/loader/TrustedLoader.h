// The only way in which the client's other components are loaded or started: after the verifier
// has approved the file. Any thread. A refusal and a missing verifier look the same.
#pragma once

#include <windows.h>

#include "sdk/TrustedLoading.h"

// The objects of VuravoraDI.dll, which the launcher has loaded. Each may be null. They are made
// once, whatever the outcome, and never released: the library may go before we do.
class TrustedLoader {
 public:
  static const TrustedLoader& Instance();

  ITrustPolicy* m_pTrustPolicy = nullptr;
  IModuleLoader* m_pModuleLoader = nullptr;
  IProcessLauncher* m_pLaunchHelper = nullptr;
  IFileTrustChecker* m_pFileChecker = nullptr;

 private:
  TrustedLoader();
};

// The single steps. They answer FALSE or null when their object is missing.
BOOL IsTrustCheckWaived();
BOOL IsFileApproved(const wchar_t* path);

// Hand the file to the verifier's loader and check nothing themselves: the loader refuses a file
// that it does not trust, but takes any library of the system's. Only for a system library named
// by its full path and for the family libraries; every other library goes through
// TrustedLoadLibrary.
HMODULE LoadThroughModuleLoader(const wchar_t* path);
HMODULE LoadThroughModuleLoaderEx(const wchar_t* path, HANDLE reserved = nullptr, DWORD flags = 0);

// For the installation's folders: approved, unless the host's policy waives the check.
BOOL VerifyTrustedFile(const wchar_t* path);

// Verifies, then loads. The library stays loaded unless the caller frees it.
HMODULE TrustedLoadLibrary(const wchar_t* path);

// Starts the program through the verifier's launcher, which holds the file that it approved until
// the program runs from it. With `waitIdleMs`, waits for at most that long until it takes input.
BOOL TrustedShellExecute(const wchar_t* program, const wchar_t* parameters, DWORD waitIdleMs = 0);

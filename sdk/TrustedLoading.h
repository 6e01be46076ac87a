// VuravoraDI.dll, which the launcher loads: it decides which files may be loaded and started.
// Its objects may be called on any thread.
#pragma once

#include <unknwn.h>

#include "sdk/Sdk.h"

struct IFileTrustChecker : IUnknown {
  STDMETHOD_(BOOL, VerifyFile)(const wchar_t* path) = 0;
};

// Null means refused or failed.
struct IModuleLoader : IUnknown {
  STDMETHOD_(HMODULE, LoadModuleEx)(const wchar_t* path, HANDLE reserved, DWORD flags) = 0;
  SDK_UNUSED_SLOTS(4, 2)
  STDMETHOD_(HMODULE, LoadModule)(const wchar_t* path) = 0;
};

// Starts a program that the verifier approves, holding the file that it checked until the program
// has started from it: no other file can take its place in between. When `waitIdleMs` is not 0 it
// then waits, for at most that long, until the program takes input.
struct IProcessLauncher : IUnknown {
  STDMETHOD_(BOOL, Launch)
  (const wchar_t* program, const wchar_t* parameters, DWORD reserved, DWORD waitIdleMs) = 0;
};

struct ITrustPolicy : IUnknown {
  SDK_UNUSED_SLOTS(3, 4)
  // Nonzero when the host's policy waives the check of the installation's folders.
  STDMETHOD_(BOOL, IsCheckWaived)() = 0;
};

inline constexpr CLSID CLSID_FileTrustChecker = {
    0x1CCC1F75, 0xADC8, 0x4D5B, {0x8A, 0x55, 0x33, 0x3D, 0xD5, 0x4D, 0x5B, 0x5A}};
inline constexpr CLSID CLSID_ModuleLoader = {
    0xC1D1F668, 0x01DB, 0x40EC, {0xA5, 0x97, 0xEF, 0x92, 0xF6, 0x7F, 0xAF, 0x1B}};
inline constexpr CLSID CLSID_ProcessLauncher = {
    0x1674470D, 0x6D07, 0x4FF5, {0x9D, 0xFE, 0xFA, 0x86, 0xB1, 0x8A, 0xEC, 0xBA}};
inline constexpr CLSID CLSID_TrustPolicy = {
    0x00A3151A, 0x4C49, 0x4939, {0x8C, 0xD3, 0x64, 0xC0, 0xC0, 0xB1, 0x8A, 0x84}};

// Export "CreateObject", here and in the family libraries.
using CreateObjectFn = HRESULT(REFCLSID classId, void** out);

// The entries and objects of the family libraries beyond those that start-up needs. Any thread.
// What a library lacks answers its default.
#pragma once

#include <optional>

#include "host/loader/OrvPublicDLLHelper.h"
#include "sdk/FamilyObjects.h"

// The configuration library, which is never loaded here.
class COrvConfExportFuncs : public COrvPublicDLLHelper {
 public:
  static COrvConfExportFuncs& Instance();
};

// An entry whose arguments are all of a pointer's size.
struct ExportForwarder {
  COrvPublicDLLHelper& (*library)();
  UINT index;
  int unavailable;
  std::optional<UINT> fallbackIndex = std::nullopt;

  template <class... Args>
  int operator()(Args... args) const {
    auto* entry = library().GetEntry<int(Args...)>(index);
    if (!entry && fallbackIndex) entry = library().GetEntry<int(Args...)>(*fallbackIndex);
    return entry ? entry(args...) : unavailable;
  }
};

template <class Library>
COrvPublicDLLHelper& LibraryOf() {
  return Library::Instance();
}

inline constexpr ExportForwarder ExportForwarder0A{LibraryOf<COrvBaseExportFuncs>, 0, 0};
inline constexpr ExportForwarder ExportForwarder0B{LibraryOf<COrvUtilExportFuncs>, 0, 0};
inline constexpr ExportForwarder ExportForwarder1{LibraryOf<COrvConfExportFuncs>, 1, -6};
inline constexpr ExportForwarder ExportForwarder2{LibraryOf<COrvBaseExportFuncs>, 2, 0};
inline constexpr ExportForwarder ExportForwarder3{LibraryOf<COrvBaseExportFuncs>, 3, 0};
inline constexpr ExportForwarder ExportForwarder4{LibraryOf<COrvBaseExportFuncs>, 4, 0};
inline constexpr ExportForwarder ExportForwarder5A{LibraryOf<COrvBaseExportFuncs>, 5, E_NOTIMPL};
inline constexpr ExportForwarder ExportForwarder5B{LibraryOf<COrvUtilExportFuncs>, 5, 0};
inline constexpr ExportForwarder ExportForwarder7{LibraryOf<COrvBaseExportFuncs>, 7, 0, 3};
inline constexpr ExportForwarder ExportForwarder8{LibraryOf<COrvBaseExportFuncs>, 8, 0, 4};
inline constexpr ExportForwarder ExportForwarder11{LibraryOf<COrvBaseExportFuncs>, 11, 0};

HRESULT CreateBaseObject(void** out);
HRESULT CreateUtilObject(void** out);

// The kind that the object's bit fields spell out for the name; FALSE, and -1, when they spell
// none. Takes over the caller's reference of the object, which may be null.
BOOL TakeKind(IOrvBaseObject* created, const wchar_t* name, int* out);

// Asks the utility object; `pair` gets the answer's low and high word.
HRESULT QueryUtilValue(DWORD low, DWORD high, DWORD pair[2]);

// The UI engine's export of that name; null without it.
void* GetPerformanceEvaluation(HMODULE engine);

#include "host/family/FamilyExports.h"

#include "platform/window/ComPtr.h"

namespace {

std::optional<int> ReadKind(IOrvBaseObject& object, const wchar_t* name) {
  // Item n has its field in the n-th group of four bits, counted from 1.
  const auto field = [&](int item) {
    DWORD value = 0;
    object.GetItem(item, &value);
    return (value >> (4 * (item - 1))) & 0xF;
  };
  if (!object.Open(name, 0)) return std::nullopt;
  if (const DWORD first = field(4); first == 2 || first == 3) return 1;
  if (field(5) == 3) return 4;
  if (field(3) == 3) return 3;
  return std::nullopt;
}

}  // namespace

COrvConfExportFuncs& COrvConfExportFuncs::Instance() {
  static COrvConfExportFuncs instance;
  return instance;
}

HRESULT CreateBaseObject(void** out) {
  return COrvBaseExportFuncs::Instance().CreateObject(CLSID_OrvBaseObject, out);
}

HRESULT CreateUtilObject(void** out) {
  return COrvUtilExportFuncs::Instance().CreateObject(CLSID_OrvUtilObject, out);
}

BOOL TakeKind(IOrvBaseObject* created, const wchar_t* name, int* out) {
  CComPtr<IOrvBaseObject> object;
  object.Attach(created);
  const auto kind = object ? ReadKind(*object, name) : std::nullopt;
  if (out) *out = kind.value_or(-1);
  return kind.has_value();
}

BOOL COrvBaseExportFuncs::QueryKind(const wchar_t* name, int* out) const {
  constexpr UINT kQueryKind = 10;
  if (auto* entry = GetEntry<BOOL(const wchar_t*, int*)>(kQueryKind)) return entry(name, out);

  void* object = nullptr;
  CreateObject(CLSID_OrvBaseObject, &object);
  return TakeKind(static_cast<IOrvBaseObject*>(object), name, out);
}

HRESULT COrvUtilExportFuncs::QueryState(DWORD low, DWORD high, DWORD pair[2]) const {
  if (!pair) return E_INVALIDARG;
  CComPtr<IOrvUtilObject> object;
  const HRESULT created = CreateObject(CLSID_OrvUtilObject, object.PutVoid());
  if (!object) return FAILED(created) ? created : E_NOINTERFACE;

  VARIANT value{};
  value.vt = VT_UI8;
  value.ullVal = ULONGLONG{high} << 32 | low;
  const HRESULT result = object->Query(1, &value);
  if (result == S_OK) {
    pair[0] = static_cast<DWORD>(value.ullVal);
    pair[1] = static_cast<DWORD>(value.ullVal >> 32);
  }
  return result;
}

HRESULT COrvUtilExportFuncs::IsStateFlagClear(const wchar_t* libraryPath) {
  constexpr DWORD kFlag = 0x10;
  if (!IsLoaded() && !(libraryPath && LoadOnce(libraryPath))) return E_FAIL;
  DWORD pair[2] = {};
  if (QueryState(kFlag, 0, pair) != S_OK) return E_FAIL;
  return (pair[0] & kFlag) == 0;
}

HRESULT QueryUtilValue(DWORD low, DWORD high, DWORD pair[2]) {
  return COrvUtilExportFuncs::Instance().QueryState(low, high, pair);
}

void* GetPerformanceEvaluation(HMODULE engine) {
  auto* get = GetExport<void*(HMODULE)>(engine, "GetPerformanceEvaluation");
  return get ? get(engine) : nullptr;
}

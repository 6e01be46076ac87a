#include "host/family/BAPIHelper.h"

namespace {

constexpr size_t kShutDownEntries[] = {1, 3};
constexpr size_t kOpenKey = 49;
constexpr size_t kDeleteValue = 59;
constexpr size_t kSetValue = 69;
constexpr size_t kCloseKey = 70;

}  // namespace

CBAPIHelper& CBAPIHelper::Instance() {
  static CBAPIHelper instance;
  return instance;
}

void CBAPIHelper::Attach(UniqueModule module, const Table& table) {
  Unload();
  m_hModule = std::move(module);
  m_table = table;
}

void CBAPIHelper::Unload() {
  for (const size_t index : kShutDownEntries) {
    if (const FARPROC shutDown = GetFunc(index)) shutDown();
  }
  m_hModule.reset();
}

FARPROC CBAPIHelper::GetFunc(size_t index) const {
  return m_hModule && index < m_table.size() ? m_table[index] : nullptr;
}

template <class Function>
Function* CBAPIHelper::Choose(size_t index, Function* system) const {
  const FARPROC entry = GetFunc(index);
  return entry ? reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(entry)) : system;
}

template <class Action>
LSTATUS CBAPIHelper::WithKey(HKEY root, const wchar_t* subkey, Action action) const {
  HKEY key = nullptr;
  const LSTATUS opened = Choose(kOpenKey, RegOpenKeyW)(root, subkey, &key);
  if (opened != ERROR_SUCCESS) return opened;
  const ScopeExit close([&] { Choose(kCloseKey, RegCloseKey)(key); });
  return action(key);
}

LSTATUS CBAPIHelper::DeleteRegValue(HKEY root, const wchar_t* subkey, const wchar_t* name) const {
  return WithKey(root, subkey,
                 [&](HKEY key) { return Choose(kDeleteValue, RegDeleteValueW)(key, name); });
}

LSTATUS CBAPIHelper::SetRegValue(HKEY root, const wchar_t* subkey, const wchar_t* name, DWORD type,
                                 const void* data, DWORD length) const {
  return WithKey(root, subkey, [&](HKEY key) {
    return Choose(kSetValue, RegSetValueExW)(key, name, 0, type, static_cast<const BYTE*>(data),
                                             length);
  });
}

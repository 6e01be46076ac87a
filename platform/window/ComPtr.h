#pragma once

#include <windows.h>

#include <oleauto.h>

#include <concepts>
#include <utility>

#include "platform/window/String.h"

// Holds one reference of a COM object.
template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(T* object) : m_object(object) {
    if (m_object) m_object->AddRef();
  }
  template <std::derived_from<T> U>
  CComPtr(const CComPtr<U>& other) : CComPtr(other.Get()) {}
  CComPtr(const CComPtr& other) : CComPtr(other.m_object) {}
  CComPtr(CComPtr&& other) noexcept : m_object(other.Detach()) {}
  ~CComPtr() { Release(); }

  CComPtr& operator=(CComPtr other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }

  T* Get() const { return m_object; }
  operator T*() const { return m_object; }
  T* operator->() const { return m_object; }

  // Release what is held and give the address for an out parameter.
  T** Put() {
    Release();
    return &m_object;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  void Release() {
    if (T* object = Detach()) object->Release();
  }

  // Take over and hand over a reference without counting.
  void Attach(T* object) { *Put() = object; }
  [[nodiscard]] T* Detach() { return std::exchange(m_object, nullptr); }

  // Gives `out` a reference of its own.
  template <class U>
  HRESULT CopyTo(U** out) const {
    if (!out) return E_POINTER;
    *out = CComPtr(*this).Detach();
    return S_OK;
  }

 private:
  T* m_object = nullptr;
};

// The object's interface T; null when there is no object or it has no such interface.
template <class T>
CComPtr<T> QueryAs(IUnknown* object) {
  CComPtr<T> result;
  if (object) object->QueryInterface(__uuidof(T), result.PutVoid());
  return result;
}

// Whether two interface pointers belong to one object.
inline bool IsSameObject(IUnknown* left, IUnknown* right) {
  return QueryAs<IUnknown>(left).Get() == QueryAs<IUnknown>(right).Get();
}

// Owns a BSTR.
class CComBSTR {
 public:
  CComBSTR() = default;
  explicit CComBSTR(const wchar_t* text) : m_text(SysAllocString(text)) {}
  CComBSTR(const CComBSTR&) = delete;
  CComBSTR& operator=(const CComBSTR&) = delete;
  ~CComBSTR() { SysFreeString(m_text); }

  operator BSTR() const { return m_text; }
  CString ToString() const { return m_text; }

  BSTR* Put() {
    SysFreeString(Detach());
    return &m_text;
  }
  [[nodiscard]] BSTR Detach() { return std::exchange(m_text, nullptr); }

 private:
  BSTR m_text = nullptr;
};

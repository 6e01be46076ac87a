// Implementing COM objects. A class derives from CComObjectRoot and its interfaces, lists them
// between BEGIN_COM_MAP and END_COM_MAP, and is instantiated as a CComObject, a CComAggObject or
// a CComObjectGlobal.
#pragma once

#include <windows.h>

#include <new>
#include <type_traits>
#include <utility>

#include "platform/window/Boundary.h"
#include "platform/window/ComPtr.h"

class CComObjectRoot {
 public:
  // Hidden by classes that have more to do once they are whole, or before they stop being so.
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}
};

// The first entry is also the object's IUnknown.
#define BEGIN_COM_MAP(Class) HRESULT InternalQueryInterface(REFIID iid, void** out) {
#define COM_INTERFACE_ENTRY(Interface)                     \
  if (iid == __uuidof(Interface) || iid == IID_IUnknown) { \
    return CComPtr<Interface>(this).CopyTo(out);           \
  }

// An interface that the aggregated object `inner` (its own IUnknown) answers.
#define COM_INTERFACE_ENTRY_AGGREGATE(interfaceId, inner) \
  if (iid == (interfaceId) && (inner)) return (inner)->QueryInterface(iid, out);

#define END_COM_MAP()   \
  *out = nullptr;       \
  return E_NOINTERFACE; \
  }

namespace com_detail {

// The count of an object that is being destroyed: references taken and dropped by its own
// clean-up must not bring it to zero a second time.
constexpr LONG kDying = LONG_MAX / 2;

}  // namespace com_detail

// An object on the heap that its last Release deletes.
template <class Base>
class CComObject final : public Base {
 public:
  // Null when the construction fails.
  template <class... Args>
  static CComPtr<CComObject> Create(Args&&... args) {
    CComPtr<CComObject> object;
    CatchAll([&] {
      CComPtr<CComObject> created(new CComObject(std::forward<Args>(args)...));
      if (SUCCEEDED(created->FinalConstruct())) object = created;
    });
    return object;
  }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    return out ? this->InternalQueryInterface(iid, out) : E_POINTER;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_references); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0) Destroy();
    return left;
  }

 private:
  template <class... Args>
  explicit CComObject(Args&&... args) : Base(std::forward<Args>(args)...) {}

  [[gnu::noinline]] void Destroy() {
    m_references = com_detail::kDying;
    this->FinalRelease();
    delete this;
  }

  LONG m_references = 0;
};

// An object aggregated into an outer one. This is the IUnknown that the outer object holds; the
// interfaces of Base count and answer queries through the outer object.
template <class Base>
class CComAggObject final : public IUnknown {
 public:
  // Null when the construction fails.
  template <class... Args>
  static CComPtr<CComAggObject> Create(IUnknown* outer, Args&&... args) {
    CComPtr<CComAggObject> object;
    CatchAll([&] {
      CComPtr<CComAggObject> created(new CComAggObject(outer, std::forward<Args>(args)...));
      if (SUCCEEDED(created->m_contained.FinalConstruct())) object = created;
    });
    return object;
  }

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown) return CComPtr<IUnknown>(this).CopyTo(out);
    return m_contained.InternalQueryInterface(iid, out);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_references); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0) Destroy();
    return left;
  }

 private:
  class Contained final : public Base {
   public:
    template <class... Args>
    explicit Contained(IUnknown* outer, Args&&... args)
        : Base(std::forward<Args>(args)...), m_outer(outer) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
      return m_outer->QueryInterface(iid, out);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return m_outer->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_outer->Release(); }

   private:
    IUnknown* m_outer;  // Owns this object.
  };

  template <class... Args>
  explicit CComAggObject(Args&&... args) : m_contained(std::forward<Args>(args)...) {}

  [[gnu::noinline]] void Destroy() {
    m_references = com_detail::kDying;
    m_contained.FinalRelease();
    delete this;
  }

  Contained m_contained;
  LONG m_references = 0;
};

// An object that lives as a static or a member, and so counts nothing.
template <class Base>
class CComObjectGlobal final : public Base {
 public:
  using Base::Base;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    return out ? this->InternalQueryInterface(iid, out) : E_POINTER;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
};

// The operations of IDispatch, for an interface that derives from it but is only called directly.
template <class Interface>
class IDispatchImpl : public Interface {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    return E_NOTIMPL;
  }
};

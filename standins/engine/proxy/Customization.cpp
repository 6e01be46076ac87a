#include "standins/engine/proxy/Customization.h"

#include <pugixml.hpp>

#include "platform/window/File.h"
#include "standins/common/Standin.h"

namespace plexa_proxy {

STDMETHODIMP_(BOOL) Customization::Load(const wchar_t* file) {
  m_items.clear();
  if (!file) return TRUE;
  return CatchAll(false, [&] {
    const std::string bytes = ReadWholeFile(file).value_or("");
    pugi::xml_document document;
    if (!document.load_buffer(bytes.data(), bytes.size())) {
      OutputDebugStringW(FormatText(L"PlexaUIProxy: %s: is missing or malformed\n", file));
      return false;
    }
    for (const pugi::xml_node node : document.child("Customize").children("Item")) {
      Item& item = m_items[FromUtf8(node.attribute("key").value()).GetString()];
      item.shown = node.attribute("show").as_bool(true);
      item.number = node.attribute("number").as_int();
      item.text = FromUtf8(node.attribute("text").value());
      if (const CString relative = FromUtf8(node.attribute("file").value()); !relative.IsEmpty()) {
        item.file = CombinePath(GetParentPath(file), relative);
      }
    }
    return true;
  });
}

STDMETHODIMP_(BOOL) Customization::GetFilePath(const wchar_t* key, wchar_t* path, int size, int) {
  const Item* item = Find(key);
  return item && !item->file.IsEmpty() && CopyToBuffer(item->file, path, size);
}

Customization::Item* Customization::Find(const wchar_t* key) {
  const auto found = m_items.find(std::wstring_view(key ? key : L""));
  return found == m_items.end() ? nullptr : &found->second;
}

STDMETHODIMP_(BOOL) Customization::Item::GetText(wchar_t* buffer, int size) {
  return CopyToBuffer(text, buffer, size);
}

}  // namespace plexa_proxy

#include "standins/engine/plexas/skin/Resources.h"

#include "standins/engine/plexas/skin/Style.h"
#include "standins/engine/plexas/skin/Xml.h"

namespace plexa {
namespace {

constexpr int kMaxIncludeDepth = 8;

// What is attached to a window is marked on it, and so goes with it whether or not a layout, and
// with it a surface, was ever made for it: a later window with the same handle has no mark.
constexpr wchar_t kAttachedMark[] = L"plexa.resources";

struct Attachment {
  CComPtr<Resources> resources;
  HANDLE mark = nullptr;
};

bool StandsForAll(HWND window) {
  return !window || window == GetDesktopWindow();
}

bool IsStillMarked(HWND window, const Attachment& attachment) {
  return StandsForAll(window) || GetPropW(window, kAttachedMark) == attachment.mark;
}

struct Shared {
  std::map<HWND, Attachment> attached;
  UINT_PTR marks = 0;
  CComPtr<Resources> theme;
  CString themeFile;
  FILETIME themeWritten{};
};

CString PathFrom(const CString& file, pugi::xml_node node) {
  CString relative = TextOf(node, "file");
  relative.Replace(L"/", L"\\");
  return CombinePath(GetParentPath(file), relative);
}

}  // namespace

bool Resources::LoadTheme(const CString& file) {
  auto& shared = Immortal<Shared>();
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (GetFileAttributesExW(file, GetFileExInfoStandard, &data) && file == shared.themeFile &&
      CompareFileTime(&data.ftLastWriteTime, &shared.themeWritten) == 0) {
    return true;
  }
  const auto theme = CComObject<Resources>::Create();
  if (!theme || FAILED(theme->Load(0, CComBSTR(file)))) return false;
  shared.theme = theme;
  shared.themeFile = file;
  shared.themeWritten = data.ftLastWriteTime;
  return true;
}

void Resources::Attach(HWND window, Resources* resources) {
  auto& shared = Immortal<Shared>();
  std::erase_if(shared.attached,
                [](const auto& entry) { return !IsStillMarked(entry.first, entry.second); });
  const auto mark = reinterpret_cast<HANDLE>(++shared.marks);
  if (!StandsForAll(window) && !SetPropW(window, kAttachedMark, mark)) return;
  shared.attached[window] = {resources, mark};
}

void Resources::Detach(HWND window) {
  auto& shared = Immortal<Shared>();
  if (shared.attached.erase(window) && !StandsForAll(window)) RemovePropW(window, kAttachedMark);
}

STDMETHODIMP Resources::GetText(BSTR key, BSTR* text) {
  const Entry* entry = Find(key);
  return entry ? GiveText(text, entry->text) : GiveText(text, {});
}

STDMETHODIMP Resources::Load(int, BSTR file) {
  return CatchAll(E_OUTOFMEMORY, [&] {
    m_entries.clear();
    pugi::xml_document document;
    return Read(LoadLayoutFile(file, document), file) ? S_OK : E_FAIL;
  });
}

STDMETHODIMP Resources::GetImage(BSTR key, ImageId* image) {
  const Entry* entry = Find(key);
  const bool usable = entry && CatchAll(false, [&] { return Picture::Get(entry->image); });
  const HRESULT given = Give(image, usable ? entry->image : 0);
  return entry && !usable ? E_FAIL : given;
}

const Resources::Entry* Resources::Find(const wchar_t* key) const {
  const auto& shared = Immortal<Shared>();
  const auto attachedTo = [&](HWND window) -> const Resources* {
    const auto found = shared.attached.find(window);
    const bool kept = found != shared.attached.end() && IsStillMarked(window, found->second);
    return kept ? found->second.resources.Get() : nullptr;
  };
  const Resources* const places[] = {this, attachedTo(m_window), attachedTo(nullptr),
                                     attachedTo(GetDesktopWindow()), shared.theme};
  for (const Resources* place : places) {
    if (!place || !key) continue;
    const auto found = place->m_entries.find(std::wstring_view(key));
    if (found != place->m_entries.end()) return &found->second;
  }
  return nullptr;
}

bool Resources::Read(pugi::xml_node layout, const CString& file, int depth) {
  for (const pugi::xml_node node : layout.child("Resources").children()) {
    const std::string_view kind = node.name();
    if (kind == "String") {
      m_entries[TextOf(node, "id").GetString()] = {FromUtf8(node.child_value())};
    } else if (kind == "Image") {
      const PictureSpec spec{PathFrom(file, node), std::max(node.attribute("states").as_int(), 1),
                             std::max(node.attribute("checks").as_int(), 1),
                             std::max(node.attribute("slice").as_int(), 0),
                             node.attribute("tint").as_bool()};
      m_entries[TextOf(node, "id").GetString()] = {spec.file, Picture::Register(spec)};
    } else if (kind == "Color") {
      Theme::DefineColor(node, file);
    } else if (kind == "Style") {
      Theme::Define(node, file);
    } else if (kind == "Include" && depth < kMaxIncludeDepth) {
      const CString included = PathFrom(file, node);
      pugi::xml_document document;
      if (!Read(LoadLayoutFile(included, document), included, depth + 1)) return false;
    } else {
      ReportFault(file, FormatText(L"cannot use <%s> among the resources", FromUtf8(kind)));
      return false;
    }
  }
  return !layout.empty();
}

}  // namespace plexa

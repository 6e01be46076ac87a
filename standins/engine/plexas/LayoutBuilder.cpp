/*
 * Reads a layout file into a tree of elements and hands it to a window or to a container. One
 * Build serves one load: its Run reads the file and the resources, makes the root panel and
 * descends through the XML, placing each child against the rectangle of the panel above it, so a
 * panel must have its place before its children are made. A breach of the format throws Malformed,
 * which Run reports and turns into null. Unknown keys and styles are only reported, and the
 * descent goes on.
 */
#include "standins/engine/plexas/LayoutBuilder.h"

#include "standins/engine/plexas/elements/Edit.h"
#include "standins/engine/plexas/elements/Image.h"
#include "standins/engine/plexas/elements/Label.h"
#include "standins/engine/plexas/elements/Panel.h"
#include "standins/engine/plexas/skin/Xml.h"

namespace plexa {
namespace {

constexpr int kMaxDepth = 64;
constexpr LONG kTitleBarHeight = 40;
constexpr LONG kTitleMargin = 16;
constexpr LONG kTitleButtonMargin = 6;
constexpr SIZE kTitleButton{32, 28};

// Thrown from within the descent and caught in Run alone, so a single fault ends the whole build.
struct Malformed {
  CString fault;
};

// Looks for the words anywhere in the text, so their order and what separates them do not matter:
// "right, left" gives kAnchorLeft and kAnchorRight. Text without any of the four words gives 0.
DWORD ParseAnchors(std::string_view text) {
  const auto flag = [&](const char* edge, DWORD anchor) {
    return text.find(edge) == std::string_view::npos ? 0 : anchor;
  };
  return flag("left", kAnchorLeft) | flag("top", kAnchorTop) | flag("right", kAnchorRight) |
         flag("bottom", kAnchorBottom);
}

// A negative x or y counts from the parent's right or bottom edge, and a width or height of 0 or
// less ends that far before the parent's far edge. In a parent of {0, 0, 400, 300}, the numbers
// -110, 10, 100, 0 give left 290, top 10, right 390 and bottom 300. Without the attribute the
// element fills its parent.
RECT ParseRect(pugi::xml_node node, const RECT& parent) {
  const pugi::xml_attribute attribute = node.attribute("rect");
  if (!attribute) return parent;
  const auto numbers = ParseNumbers<4>(attribute.value());
  if (!numbers) throw Malformed{L"bad rect " + TextOf(node, "rect")};
  const auto [x, y, width, height] = *numbers;
  const LONG left = x + (x < 0 ? parent.right : parent.left);
  const LONG top = y + (y < 0 ? parent.bottom : parent.top);
  return {left, top, width + (width > 0 ? left : parent.right),
          height + (height > 0 ? top : parent.bottom)};
}

// One file on its way to becoming elements.
class Build {
 public:
  // Creating the resources may yield null here, which Run checks before it uses them.
  Build(const CString& file, HWND window)
      : m_file(file), m_resources(CComObject<Resources>::Create(window)) {}

  // Null after a report. A <Window> has its own size, and a <Page> is placed within `parent`.
  CComPtr<Panel> Run(const char* rootName, const RECT& parent) {
    // The node points into m_document, so the document is a member and not a local of Run.
    const pugi::xml_node layout = LoadLayoutFile(m_file, m_document);
    // The entries must be read before the first element is made, as texts and images are looked up
    // in them by key.
    if (!m_resources || !m_resources->Read(layout, m_file)) return nullptr;
    try {
      m_root = layout.child(rootName);
      if (!m_root) throw Malformed{FormatText(L"has no <%hs>", rootName)};
      const bool isWindow = rootName == std::string_view("Window");
      const auto root =
          Make<Panel>(m_root, isWindow ? WindowRect() : parent, isWindow ? L"window" : L"default");
      // The Build ends with the load, so the tree has to carry the resources itself.
      root->traits.resources = m_resources;
      FillPanel(*root, m_root, 0);
      return root;
    } catch (const Malformed& malformed) {
      // Other exceptions, such as a failed allocation, pass through to the CatchAll of the entry
      // points.
      ReportFault(m_file, malformed.fault);
      return nullptr;
    }
  }

  // Of use only after Run has found the root. The view points into m_document and must not outlive
  // the Build. A missing attribute gives an empty view.
  std::string_view RootAttribute(const char* name) const { return m_root.attribute(name).value(); }

 private:
  // The window's rectangle starts at 0, 0, so a size of 480 by 320 gives {0, 0, 480, 320}. Both
  // numbers must be at least 1.
  RECT WindowRect() const {
    const auto size = ParseNumbers<2>(RootAttribute("size"));
    if (!size || (*size)[0] < 1 || (*size)[1] < 1) throw Malformed{L"bad size of the window"};
    return {0, 0, (*size)[0], (*size)[1]};
  }

  // Null after a report. Callers then go on with an empty text or with image 0.
  const Resources::Entry* FindEntry(const CString& key) const {
    const Resources::Entry* entry = m_resources->Find(key);
    if (!entry) ReportFault(m_file, L"unknown key " + key);
    return entry;
  }

  // A value that starts with IDS_ is a key and anything else is the text itself. An unknown key
  // gives an empty text, not the key's name.
  CString TextFor(pugi::xml_node node, const char* attribute) const {
    const CString value = TextOf(node, attribute);
    if (!value.View().starts_with(L"IDS_")) return value;
    const Resources::Entry* entry = FindEntry(value);
    return entry ? entry->text : CString();
  }

  // The fallback counts only when the attribute is absent: image="" gives a check box no image and
  // reports nothing.
  ImageId ImageFor(pugi::xml_node node, const char* fallback = "") const {
    const CString key = FromUtf8(node.attribute("image").as_string(fallback));
    const Resources::Entry* entry = key.IsEmpty() ? nullptr : FindEntry(key);
    return entry ? entry->image : 0;
  }

  // With the attributes that every element has.
  template <class Kind>
  CComPtr<Kind> Make(pugi::xml_node node, const RECT& parent, const wchar_t* defaultStyle) {
    const CString styleName = TextOf(node, "style");
    if (!styleName.IsEmpty() && !Theme::Find(styleName)) {
      ReportFault(m_file, L"unknown style " + styleName);
    }
    const auto element = MakeElement<Kind>(styleName, defaultStyle);
    // The attributes are read into a separate Style, which the element takes on only if
    // ReadAttributes returns true.
    if (Style own = element->OwnStyle(); own.ReadAttributes(node, m_file)) {
      element->UseOwnStyle(own);
    }
    element->Place(ParseRect(node, parent));
    // Absent attributes count as true and pass 0 for both arguments, which leaves the element as
    // it was made.
    element->ChangeStyle(node.attribute("enabled").as_bool(true) ? 0 : kStyleDisabled,
                         node.attribute("visible").as_bool(true) ? 0 : kStyleVisible);
    Element::Traits& traits = element->traits;
    traits.id = node.attribute("id").as_int();
    traits.tabOrder = node.attribute("tabOrder").as_int();
    traits.tabStop = node.attribute("tabStop").as_bool();
    traits.anchors = ParseAnchors(node.attribute("anchor").value());
    traits.toolTip = TextFor(node, "tip");
    return element;
  }

  // Serves the root, at depth 0, as well as the panels nested in it.
  void FillPanel(Panel& panel, pugi::xml_node node, int depth) {
    panel.SetImage(ImageFor(node));
    panel.traits.clipsChildren = node.attribute("clip").as_bool();
    panel.traits.dragsWindow = node.attribute("drag").as_bool();
    AddChildren(panel, node, depth);
  }

  void AddChildren(Panel& panel, pugi::xml_node node, int depth) {
    // Bounds the recursion through MakeChild. The root is at depth 0, so 64 panels may be nested
    // below it, and the next one fails even when it is empty.
    if (depth > kMaxDepth) throw Malformed{L"is nested too deeply"};
    for (const pugi::xml_node child : node.children()) {
      // Rectangles share one coordinate system instead of starting at 0 in each panel: x = 10 in a
      // panel whose left is 100 gives 110.
      panel.Append(*MakeChild(child, panel.Rect(), depth + 1));
    }
  }

  ElementPtr MakeChild(pugi::xml_node node, const RECT& parent, int depth) {
    const std::string_view kind = node.name();
    if (kind == "Panel") {
      const auto panel = Make<Panel>(node, parent, L"default");
      FillPanel(*panel, node, depth);
      return panel;
    }
    if (kind == "TitleBar") return MakeTitleBar(node, parent, depth);
    // The kinds below are leaves. The check comes before their names are compared, so an unknown
    // element with content is reported for its content.
    if (node.first_child()) throw Malformed{FormatText(L"<%s> takes no content", FromUtf8(kind))};
    if (kind == "Text") return MakeText(node, parent);
    if (kind == "Button") return MakeButton(node, parent, kPushButton, "");
    if (kind == "Check") return MakeButton(node, parent, kCheckBox, "IDI_CHECKBOX");
    if (kind == "Radio") return MakeButton(node, parent, kRadioButton, "IDI_RADIO");
    if (kind == "Edit") return MakeEdit(node, parent);
    if (kind == "Image") {
      const auto image = Make<Image>(node, parent, L"default");
      image->SetImage(ImageFor(node));
      return image;
    }
    if (kind == "Progress") {
      const auto progress = Make<Progress>(node, parent, L"progress");
      progress->SetPosition(node.attribute("value").as_int());
      return progress;
    }
    throw Malformed{FormatText(L"unknown element <%s>", FromUtf8(kind))};
  }

  ElementPtr MakeText(pugi::xml_node node, const RECT& parent) {
    const auto text = Make<Text>(node, parent, L"body");
    text->SetLabel({TextFor(node, "text"), ImageFor(node)});
    text->SetNotify(node.attribute("autoSize").as_bool());
    if (node.attribute("picture").as_bool()) text->ShowTextsAsPictures();
    return text;
  }

  // A check box and a radio button bring the key of a default image, which must be among the
  // resources or it is reported. The empty key of a push button is not looked up.
  ElementPtr MakeButton(pugi::xml_node node, const RECT& parent, int kind, const char* image) {
    const auto button = Make<Button>(node, parent, kind == kPushButton ? L"secondary" : L"choice");
    button->SetKind(kind);
    button->SetText(CComBSTR(TextFor(node, "text")));
    button->SetImage(ImageFor(node, image));
    button->SetCheck(node.attribute("checked").as_bool());
    // Another command is neither reported nor carried out by the button itself.
    const std::string_view command = node.attribute("command").value();
    if (command == "close") button->SetSystemCommand(SC_CLOSE);
    if (command == "minimize") button->SetSystemCommand(SC_MINIMIZE);
    return button;
  }

  ElementPtr MakeEdit(pugi::xml_node node, const RECT& parent) {
    const auto edit = Make<Edit>(node, parent, L"edit");
    edit->SetText(CComBSTR(TextFor(node, "text")));
    edit->SetMaxLength(node.attribute("maxLength").as_int());
    edit->ModifyStyleEx((node.attribute("password").as_bool() ? kEditPassword : 0) |
                            (node.attribute("number").as_bool() ? kEditNumber : 0),
                        0);
    edit->hint = TextFor(node, "hint");
    edit->icon = ImageFor(node);
    edit->readOnly = node.attribute("readOnly").as_bool();
    return edit;
  }

  // The bar is by default a strip across the top of its parent. Its own parts come first and the
  // node's children after them.
  ElementPtr MakeTitleBar(pugi::xml_node node, const RECT& parent, int depth) {
    const auto bar = Make<Panel>(
        node, {parent.left, parent.top, parent.right, parent.top + kTitleBarHeight}, L"title_bar");
    // Set after Make, so these anchors replace what the node's `anchor` asked for.
    bar->traits.dragsWindow = true;
    bar->traits.anchors = kAnchorLeft | kAnchorTop | kAnchorRight;
    const CString style = FromUtf8(node.attribute("style").as_string("title_bar"));
    const RECT rect = bar->Rect();

    // The free right end, which moves left with each button. In a bar from 0 to 400 it starts at
    // 394, the close button takes 362 to 394, the minimize button 330 to 362, and the title gets
    // 16 to 330.
    LONG right = rect.right - kTitleButtonMargin;
    const auto addButton = [&](const wchar_t* part, UINT command, Button::Glyph glyph, int id) {
      // With the style "blue" the first choice is "blue_close", and "title_bar_close" is the
      // default.
      const auto button = MakeElement<Button>(style + part, CString(L"title_bar") + part);
      right -= kTitleButton.cx;
      button->Place(RectAt(right, rect.top + kTitleButtonMargin, kTitleButton.cx, kTitleButton.cy));
      button->SetSystemCommand(command, glyph);
      button->traits.id = id;
      button->traits.anchors = kAnchorRight;
      bar->Append(*button);
    };
    if (node.attribute("close").as_bool(true)) {
      addButton(L"_close", SC_CLOSE, Button::Glyph::kClose,
                node.attribute("closeId").as_int(SC_CLOSE));
    }
    if (node.attribute("minimize").as_bool()) {
      addButton(L"_button", SC_MINIMIZE, Button::Glyph::kMinimize, SC_MINIMIZE);
    }

    const auto title = MakeElement<Text>(style + L"_text", L"title_bar_text");
    title->Place({rect.left + kTitleMargin, rect.top, right, rect.top + kTitleBarHeight});
    title->SetLabel({TextFor(node, "text"), ImageFor(node)});
    title->traits.id = node.attribute("textId").as_int();
    bar->Append(*title);
    AddChildren(*bar, node, depth);
    return bar;
  }

  const CString m_file;
  const CComPtr<Resources> m_resources;
  // Owns what m_root and the nodes passed between the methods point into.
  pugi::xml_document m_document;
  pugi::xml_node m_root;
};

}  // namespace

STDMETHODIMP LayoutBuilder::LoadWindowFromXml(BSTR file, HWND window, int, IplexaWindow** top) {
  if (FAILED(Give(top, nullptr))) return E_POINTER;
  // The window must belong to the calling thread. A handle that is no window has thread 0 and
  // fails here too.
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return E_INVALIDARG;
  return CatchAll(E_OUTOFMEMORY, [&] {
    Build build(file, window);
    const CComPtr<Panel> root = build.Run("Window", {});
    const CComPtr<Surface> surface = root ? Surface::Attach(window, *root) : nullptr;
    if (!surface) return E_FAIL;
    const std::string_view escape = build.RootAttribute("escape");
    // Without the attribute, only a window of the system's dialog class closes on Escape. Any
    // value but "close" turns it off, for dialogs too.
    surface->closesOnEscape = escape.empty()
                                  ? MAKEINTATOM(GetClassWord(window, GCW_ATOM)) == WC_DIALOG
                                  : escape == "close";
    return GiveObject(top, surface);
  });
}

STDMETHODIMP LayoutBuilder::LoadElementFromXml(BSTR file, IplexaContainer* parent,
                                               IplexaPage** root) {
  if (FAILED(Give(root, nullptr))) return E_POINTER;
  Element* container = Element::From(parent);
  if (!container) return E_INVALIDARG;
  return CatchAll(E_OUTOFMEMORY, [&] {
    const Surface* surface = container->GetSurface();
    // A container that is not yet in a window has no surface, and the resources are then made for
    // a null window. The Build is gone after this statement, as nothing more is read from the
    // layout.
    const CComPtr<Panel> page =
        Build(file, surface ? surface->Window() : nullptr).Run("Page", container->Rect());
    // The caller gets the page only if the container has accepted it.
    return page && container->Append(*page) ? GiveObject(root, page) : E_FAIL;
  });
}

}  // namespace plexa

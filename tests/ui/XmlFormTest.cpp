#include "ui/form/XmlForm.h"

#include "tests/support/Test.h"
#include "tests/support/Toolkit.h"
#include "ui/controls/PlexaContext.h"

namespace {

class XmlFormTest : public testing::Test {
 protected:
  void SetUp() override {
    StartToolkit();
    parent = CreatePlexaElement<IplexaPanel>(CLSID_plexaPanel, L"default");
    GetPlexaContext()->m_pReferenceElement = parent;
    WriteTestFile(WorkPath(L"form.json"), R"({"on": 1, "mode": "b"})");
    ASSERT_TRUE(conf.Load(WorkPath(L"form.json")));
  }
  void TearDown() override { GetPlexaContext()->m_pReferenceElement.Release(); }

  template <class Control>
  std::shared_ptr<Control> Make(const wchar_t* attributes, const wchar_t* path = L"") {
    CLSID documentClass;
    CComPtr<IXMLDOMDocument> document;
    CLSIDFromProgID(L"Msxml2.DOMDocument", &documentClass);
    CoCreateInstance(documentClass, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                     document.PutVoid());
    VARIANT_BOOL loaded = VARIANT_FALSE;
    CComPtr<IXMLDOMElement> ctrl;
    document->loadXML(CComBSTR(FormatText(L"<Ctrl %s><Ctrl/></Ctrl>", attributes)), &loaded);
    document->get_documentElement(ctrl.Put());

    const auto control = std::make_shared<Control>();
    EXPECT_TRUE(control->Create(ctrl, parent));
    control->Bind(path, JsonConf::kText);
    return control;
  }

  JsonConf& conf = JsonConf::Instance();
  CComPtr<IplexaPanel> parent;
};

TEST_F(XmlFormTest, ControlsLoadAndSaveInTheKindThatIsStored) {
  const auto check = Make<CXmlFormCheck>(L"SelValue='1' UnSelValue='0' ID='7'", L"on");
  const auto first = Make<CXmlFormRadio>(L"SelValue='a'", L"mode");
  const auto second = Make<CXmlFormRadio>(L"SelValue='b'", L"mode");
  const auto frame = Make<CXmlFormFrame>(L"Bound='10,20,310,140' Text='组'");
  EXPECT_TRUE(frame->m_children.empty());
  EXPECT_EQ(GetElementText(GetElementById(parent, 34486)), L" 组 ");
  frame->m_children = {check, second, first};

  frame->Load();
  const auto box = GetElementById<IplexaButton>(parent, 7);
  EXPECT_TRUE(IsElementChecked(box));
  SetElementChecked(box, false);
  frame->Save();
  EXPECT_EQ(conf.GetInt(L"on", -1), 0);
  EXPECT_EQ(conf.GetText(L"mode", nullptr), L"b");
}

TEST_F(XmlFormTest, InputForAValueThatWasMissingIsSaved) {
  const auto edit = Make<CXmlFormEdit>(L"MaxLength='5'", L"name");
  edit->Load();
  SetElementText(edit->GetElement(), L"新");
  edit->Save();
  EXPECT_EQ(conf.GetText(L"name", nullptr), L"新");
}

TEST(XmlForm, ABoundIsExactlyFourNumbers) {
  EXPECT_EQ(CXmlForm::ParseBound(L"10,20,110,40").bottom, 40);
  for (const wchar_t* text : {L"10,20,110", L"10,20,110,40,5", L"", L"a,b,c,d"}) {
    EXPECT_EQ(CXmlForm::ParseBound(text).left, 0) << ToUtf8(text);
  }
}

}  // namespace
